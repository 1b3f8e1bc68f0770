#include "usererror.h"

#include <cstring>
#include <exception>
#include <new>

namespace platform {

UserError::UserError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

UserError UserError::cannotOpen(const QString& path, const QString& cause)
{
    return UserError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, cause));
}

UserError UserError::cannotCreate(const QString& path, const QString& cause)
{
    return UserError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, cause));
}

UserError UserError::streamWrite()
{
    return UserError(QStringLiteral("Stream write error"));
}

UserError UserError::memoCapacity()
{
    return UserError(QStringLiteral("Text exceeds memo capacity"));
}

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

QString systemCause(int errorNumber)
{
    QString cause = QString::fromLocal8Bit(std::strerror(errorNumber));
    while (!cause.isEmpty() && (cause.back() == u' ' || cause.back() == u'.'))
        cause.chop(1);
    return cause;
}

QString boxText(const QString& text)
{
    return text.endsWith(u'.') ? text : text + u'.';
}

}  // namespace platform
