#include "files/fileio.h"

#include "files/encodedload.h"
#include "platform/codepage.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/usererror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {
namespace {

QString causeOf(const QFileDevice& file)
{
    return platform::causeText(file.errorString());
}

// A device that took fewer bytes without a system error says only that.
QString writeCause(const QFileDevice& file)
{
    return file.error() == QFileDevice::NoError ? QStringLiteral("Stream write error") : causeOf(file);
}

platform::UserError writeError(const QString& path, const QFileDevice& file)
{
    return platform::UserError::cannotWrite(path, writeCause(file));
}

// The permission bits, not access(): a file nobody may write is read-only, for root too.
bool isReadOnly(const QFileInfo& info)
{
    constexpr auto kWritable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !(info.permissions() & kWritable);
}

// Reads into one buffer sized from the file; a pipe or a file that grows meanwhile still
// stops at the capacity.
QByteArray readUpTo(QFile& file, const QString& path, qsizetype capacity)
{
    if (!file.isSequential() && file.size() > capacity)
        throw platform::UserError::memoCapacity();
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray raw(file.isSequential() ? kPiece : file.size() + 1, Qt::Uninitialized);
    platform::preferLargePages(raw.data(), std::size_t(raw.size()));
    qsizetype filled = 0;
    for (;;) {
        if (filled == raw.size()) {
            if (filled > capacity)
                throw platform::UserError::memoCapacity();
            raw.resize(std::min(raw.size() * 2, capacity + 1));
        }
        const qint64 got = file.read(raw.data() + filled, raw.size() - filled);
        if (got < 0)
            throw platform::UserError::cannotOpen(path, causeOf(file));
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > capacity)
        throw platform::UserError::memoCapacity();
    raw.resize(filled);
    return raw;
}

// True when every byte reached the device (through the test's device, if there is one).
bool writeAll(QFileDevice& file, const QByteArray& bytes, const WriteThrough& through)
{
    const std::unique_ptr<QIODevice> front = through ? through(file) : nullptr;
    if (front)
        return front->write(bytes) == bytes.size();
    // A file that took part of the bytes is asked for the rest: the refusal tells the cause.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0)
            return false;
        done += qsizetype(wrote);
    }
    return true;
}

void writeDirectly(const QString& path, const QByteArray& bytes, const WriteThrough& through)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::UserError::cannotCreate(path, causeOf(file));
    if (!writeAll(file, bytes, through) || !file.flush())
        throw writeError(path, file);
}

}  // namespace

QByteArray readRaw(const QString& path, qsizetype capacity)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError::cannotOpen(path, causeOf(file));
    return readUpTo(file, path, capacity);
}

QByteArray loadText(const QString& path, qsizetype capacity)
{
    return loadTextAs(path, capacity, quill::Encoding::Cp949).text;
}

void writeFile(const QString& path, const QByteArray& bytes, const WriteThrough& through)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        writeDirectly(path, bytes, through);
        return;
    }
    // Replacing the file through a new one would bypass its permissions.
    if (info.exists() && (isReadOnly(info) || !info.isWritable()))
        throw platform::UserError::cannotCreate(path, platform::causeText(qt_error_string(EACCES)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The folder takes no temporary file, but the target itself may still be written:
        // in place, no longer atomic, and a failed write leaves the part written.
        if (info.exists()) {
            writeDirectly(path, bytes, through);
            return;
        }
        throw platform::UserError::cannotCreate(path, causeOf(file));
    }
    if (!writeAll(file, bytes, through)) {
        const platform::UserError error = writeError(path, file);
        file.cancelWriting();
        throw error;
    }
    if (!file.commit()) {
        if (file.error() == QFileDevice::WriteError)
            throw writeError(path, file);
        throw platform::UserError::cannotCreate(path, causeOf(file));
    }
}

QString simpleSaveTarget(const QString& sourcePath)
{
    return platform::folderOf(sourcePath) + QStringLiteral("[S]") + platform::fileNameOf(sourcePath);
}

bool deleteFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || isReadOnly(info))
        return false;
    return QFile::remove(path);
}

bool isExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool isTextPath(const QByteArray& path)
{
    return QFile::encodeName(QFile::decodeName(path)) == path;
}

QString shownPath(const QByteArray& path)
{
    if (isTextPath(path))
        return QFile::decodeName(path);
    // Each component on its own: a UTF-8 folder may hold a name copied from a Windows archive.
    QStringList shown;
    for (const QByteArray& part : path.split('/')) {
        const QString cp949 = platform::fromCodePage(part);
        // Windows maps a few undefined bytes to private-use characters, which show as nothing.
        const bool readsAsCp949 = !isTextPath(part) && platform::toCodePage(cp949) == part
                                  && std::none_of(cp949.begin(), cp949.end(), [](QChar c) {
                                         return c.category() == QChar::Other_PrivateUse;
                                     });
        shown << (readsAsCp949 ? cp949 : QString::fromUtf8(part));
    }
    return shown.join(u'/');
}

QByteArray simpleSaveTargetBytes(const QByteArray& sourcePath)
{
    const qsizetype slash = sourcePath.lastIndexOf('/') + 1;
    return sourcePath.left(slash) + "[S]" + sourcePath.mid(slash);
}

#ifdef _WIN32

QByteArray readRawBytes(const QByteArray& path, qsizetype capacity)
{
    return readRaw(QFile::decodeName(path), capacity);
}

void writeFileBytes(const QByteArray& path, const QByteArray& bytes, const WriteThrough& through)
{
    writeFile(QFile::decodeName(path), bytes, through);
}

#else

namespace {

QString systemCause(int error)
{
    return platform::causeText(qt_error_string(error));
}

// Writes through a QFile on the descriptor, so a test's device can stand in front of it.
bool writeDescriptor(int fd, const QByteArray& bytes, const WriteThrough& through, QString& cause)
{
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        cause = causeOf(file);
        return false;
    }
    if (!writeAll(file, bytes, through) || !file.flush()) {
        cause = writeCause(file);
        return false;
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        cause = systemCause(errno);
        return false;
    }
    return true;
}

void writeBytesDirectly(const QByteArray& path, const QByteArray& bytes, const WriteThrough& through)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw platform::UserError::cannotCreate(shownPath(path), systemCause(errno));
    QString cause;
    const bool written = writeDescriptor(fd, bytes, through, cause);
    ::close(fd);
    if (!written)
        throw platform::UserError::cannotWrite(shownPath(path), cause);
}

}  // namespace

QByteArray readRawBytes(const QByteArray& path, qsizetype capacity)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw platform::UserError::cannotOpen(shownPath(path), systemCause(errno));
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        throw platform::UserError::cannotOpen(shownPath(path), systemCause(EISDIR));
    return readUpTo(file, shownPath(path), capacity);
}

// As writeFile: a temporary file beside the target replaces it only when complete.
void writeFileBytes(const QByteArray& path, const QByteArray& bytes, const WriteThrough& through)
{
    struct stat info;
    const bool exists = ::stat(path.constData(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode))
            throw platform::UserError::cannotCreate(shownPath(path), systemCause(EISDIR));
        writeBytesDirectly(path, bytes, through);
        return;
    }
    if (exists && ((info.st_mode & 0222) == 0 || ::access(path.constData(), W_OK) != 0))
        throw platform::UserError::cannotCreate(shownPath(path), systemCause(EACCES));
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        if (exists) {
            writeBytesDirectly(path, bytes, through);
            return;
        }
        // Why the target itself cannot be made, rather than its temporary file.
        const int made = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int error = made < 0 ? errno : EACCES;
        if (made >= 0) {
            ::close(made);
            ::unlink(path.constData());
        }
        throw platform::UserError::cannotCreate(shownPath(path), systemCause(error));
    }
    // The permissions a new file gets, or those of the file it replaces.
    mode_t mode = info.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    QString cause;
    const bool written = writeDescriptor(fd, bytes, through, cause);
    ::close(fd);
    if (!written) {
        ::unlink(temporary.constData());
        throw platform::UserError::cannotWrite(shownPath(path), cause);
    }
    if (::rename(temporary.constData(), path.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        throw platform::UserError::cannotCreate(shownPath(path), systemCause(error));
    }
}

#endif

}  // namespace files
