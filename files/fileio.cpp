#include "files/fileio.h"

#include "files/encodedload.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/usererror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

namespace files {
namespace {

QString causeOf(const QFileDevice& file)
{
    return platform::causeText(file.errorString());
}

// A device that took fewer bytes without a system error says only that.
platform::UserError writeError(const QString& path, const QFileDevice& file)
{
    return platform::UserError::cannotWrite(
        path, file.error() == QFileDevice::NoError ? QStringLiteral("Stream write error") : causeOf(file));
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
    QIODevice& device = front ? *front : file;
    // A short write is asked for the rest once more: the second tells the system's cause.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 wrote = device.write(bytes.constData() + done, bytes.size() - done);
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

}  // namespace files
