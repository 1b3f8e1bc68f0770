#include "platform/usererror.h"

#include <exception>
#include <new>

namespace platform {

UserError::UserError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

UserError::UserError(Kind kind, const QString& text, const QString& path, const QString& cause)
    : UserError(text)
{
    kind_ = kind;
    path_ = path;
    cause_ = cause;
}

UserError UserError::cannotOpen(const QString& path, const QString& cause)
{
    return UserError(Kind::CannotOpen, QStringLiteral("Cannot open file \"%1\". %2").arg(path, cause), path, cause);
}

UserError UserError::cannotCreate(const QString& path, const QString& cause)
{
    return UserError(Kind::CannotCreate, QStringLiteral("Cannot create file \"%1\". %2").arg(path, cause), path, cause);
}

UserError UserError::cannotWrite(const QString& path, const QString& cause)
{
    return UserError(Kind::CannotWrite, QStringLiteral("Cannot write file \"%1\". %2").arg(path, cause), path, cause);
}

UserError UserError::memoCapacity()
{
    return UserError(Kind::MemoCapacity, QStringLiteral("Text exceeds memo capacity"));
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

QString causeText(QString description)
{
    while (!description.isEmpty() && (description.back() == u' ' || description.back() == u'.'))
        description.chop(1);
    return description;
}

QString boxText(const QString& text)
{
    return text.endsWith(u'.') ? text : text + u'.';
}

}  // namespace platform
