#include "guard.h"

#include <exception>
#include <new>

namespace platform {

QString currentErrorText()
{
    try {
        throw;
    } catch (const UserError& e) {
        return e.text();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace platform
