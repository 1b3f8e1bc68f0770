#include "files/fileio.h"

#include "files/encodedload.h"
#include "platform/codepage.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/usererror.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <utility>

#ifndef _WIN32
#include <climits>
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

#ifdef _WIN32
platform::UserError writeError(const QString& path, const QFileDevice& file)
{
    return platform::UserError::cannotWrite(path, writeCause(file));
}
#endif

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

// The file a save writes, named as the caller named the target (also while it is a temporary
// file), so a test's device in front of it can tell which save it is.
class TargetFile final : public QFile {
public:
    explicit TargetFile(QString shown) : shown_(std::move(shown)) {}
    QString fileName() const override { return shown_; }

private:
    QString shown_;
};

QString systemCause(int error)
{
    return platform::causeText(qt_error_string(error));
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

// Whatever the file buffered written out and on the disk; `cause` says why not.
bool flushAndSync(QFile& file, QString& cause)
{
    if (!file.flush()) {
        cause = writeCause(file);
        return false;
    }
#ifndef _WIN32
    if (::fsync(file.handle()) != 0 && errno != EINVAL) {
        cause = systemCause(errno);
        return false;
    }
#endif
    return true;
}

bool writeWhole(QFile& file, const QByteArray& bytes, const WriteThrough& through, QString& cause)
{
    if (!writeAll(file, bytes, through)) {
        cause = writeCause(file);
        return false;
    }
    return flushAndSync(file, cause);
}

// Room for `length` bytes set aside before a byte of the file changes, so a full disk refuses
// the save while the old file is still whole. 0 when reserved or when the file system cannot
// reserve (the kept old bytes answer for that), else the system's error.
int reserve(QFile& file, qint64 length)
{
#ifdef __linux__
    // The file keeps its length meanwhile: the reservation changes none of its bytes.
    if (length == 0 || ::fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, 0, length) == 0)
        return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
#else
    Q_UNUSED(file);
    Q_UNUSED(length);
    return 0;
#endif
}

// Where no new file can be made beside the target, the target is rewritten in place: its new
// length reserved first, then the bytes written and the file cut to their length. The old
// bytes are kept, so a write that fails anyway (a device failing part-way, a file system that
// reserves nothing) puts them back: a failed save leaves the old file as it was. `file` is
// open for reading and writing, unbuffered.
void rewriteInPlace(QFile& file, const QString& shown, const QByteArray& bytes, const WriteThrough& through)
{
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::UserError::cannotWrite(shown, causeOf(file));
    if (const int error = reserve(file, bytes.size())) {
        // Gives back what part of the room was set aside past the end.
        file.resize(old.size());
        throw platform::UserError::cannotWrite(shown, systemCause(error));
    }
    const auto putBack = [&] {
        if (file.seek(0) && writeAll(file, old, {}))
            file.resize(old.size());
        QString ignored;
        flushAndSync(file, ignored);
    };
    QString cause;
    try {
        if (file.seek(0) && writeAll(file, bytes, through) && file.resize(bytes.size())) {
            if (flushAndSync(file, cause))
                return;
        } else {
            cause = writeCause(file);
        }
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
    throw platform::UserError::cannotWrite(shown, cause);
}

#ifdef _WIN32

void writeDirectly(const QString& path, const QByteArray& bytes, const WriteThrough& through)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::UserError::cannotCreate(path, causeOf(file));
    if (!writeAll(file, bytes, through) || !file.flush())
        throw writeError(path, file);
}

#else

// The folder a path names its file in, and the file's name.
std::pair<QByteArray, QByteArray> folderAndName(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArray("."), path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

// A linked target is written where the link leads, so the link stays a link.
QByteArray followLinks(QByteArray path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), std::size_t(target.size()));
        if (length < 0 || length >= target.size())
            break;
        target.truncate(length);
        path = target.startsWith('/') ? target : path.left(path.lastIndexOf('/') + 1) + target;
    }
    return path;
}

// A new file beside the target that takes the target's place once complete. On Linux it has
// no name until then (O_TMPFILE), so a killed process leaves nothing behind. Where the file
// system refuses that, it is named ".<target's name>.quillmend-XXXXXX" (the name cut to fit
// the longest name a folder takes), so a leftover of a killed process shows whose it is; it is
// removed on every other way out.
class Temporary {
public:
    // `mode`: its permissions, exactly when `exact`, else as the umask leaves them.
    Temporary(const QByteArray& target, mode_t mode, bool exact)
    {
        const auto [folder, name] = folderAndName(target);
        prefix_ = target.left(target.size() - name.size()) + '.' + name.left(NAME_MAX - kSuffixLength - 1)
                  + ".quillmend-";
#ifdef O_TMPFILE
        fd_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#endif
        if (fd_ < 0)
            fd_ = makeNamed(mode);
        if (fd_ >= 0 && exact)
            ::fchmod(fd_, mode);
    }
    ~Temporary()
    {
        if (!named_.isEmpty())
            ::unlink(named_.constData());
        if (fd_ >= 0)
            ::close(fd_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // Below 0 when the folder takes no new file.
    int fd() const { return fd_; }

    // 0 once the file stands under the target's name, else the system's error.
    int replace(const QByteArray& target)
    {
        if (named_.isEmpty()) {
            if (const int error = linkIn())
                return error;
        }
        if (::rename(named_.constData(), target.constData()) != 0)
            return errno;
        named_.clear();
        return 0;
    }

private:
    static constexpr qsizetype kSuffixLength = sizeof(".quillmend-XXXXXX") - 1;

    QByteArray freshName() const
    {
        static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        QByteArray name = prefix_;
        for (int i = 0; i < 6; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        return name;
    }

    int makeNamed(mode_t mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = freshName();
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0) {
                named_ = name;
                return fd;
            }
            if (errno != EEXIST)
                return -1;
        }
        return -1;
    }

    // The unnamed file gets its temporary name, from which a rename replaces the target in one
    // step as the temporary name beside it does.
    int linkIn()
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = freshName();
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0
                || (errno == ENOENT && ::linkat(fd_, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)) {
                named_ = name;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    QByteArray prefix_;
    QByteArray named_;  // while it has a name of its own
    int fd_ = -1;
};

// Why the target itself cannot be made, rather than its temporary file.
int whyNoNewFile(const QByteArray& path)
{
    const int made = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made < 0)
        return errno;
    ::close(made);
    ::unlink(path.constData());
    return EACCES;
}

// An existing target that is no regular file (a device, a pipe) is written as it is.
void writeDirectly(const QByteArray& path, const QString& shown, const QByteArray& bytes, const WriteThrough& through)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw platform::UserError::cannotCreate(shown, systemCause(errno));
    TargetFile file(shown);
    file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    QString cause;
    if (!writeWhole(file, bytes, through, cause))
        throw platform::UserError::cannotWrite(shown, cause);
}

// The one writer of both path forms: `shown` is the path as messages (and a test's device in
// front of the file) name it.
void writeTarget(const QByteArray& given, const QString& shown, const QByteArray& bytes, const WriteThrough& through)
{
    if (given.isEmpty())
        throw platform::UserError::cannotCreate(shown, systemCause(ENOENT));
    const QByteArray path = followLinks(given);
    struct stat info;
    const bool exists = ::stat(path.constData(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode))
            throw platform::UserError::cannotCreate(shown, systemCause(EISDIR));
        writeDirectly(path, shown, bytes, through);
        return;
    }
    // Replacing the file through a new one would bypass its permissions.
    if (exists && ((info.st_mode & 0222) == 0 || ::access(path.constData(), W_OK) != 0))
        throw platform::UserError::cannotCreate(shown, systemCause(EACCES));
    // A replaced file keeps its permissions; a new one gets those the umask leaves.
    Temporary temporary(path, exists ? info.st_mode & 07777 : 0666, exists);
    if (temporary.fd() < 0) {
        if (!exists)
            throw platform::UserError::cannotCreate(shown, systemCause(whyNoNewFile(path)));
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            throw platform::UserError::cannotCreate(shown, systemCause(errno));
        TargetFile file(shown);
        file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
        rewriteInPlace(file, shown, bytes, through);
        return;
    }
    {
        TargetFile file(shown);
        file.open(temporary.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
        QString cause;
        if (!writeWhole(file, bytes, through, cause))
            throw platform::UserError::cannotWrite(shown, cause);
    }
    if (const int error = temporary.replace(path))
        throw platform::UserError::cannotCreate(shown, systemCause(error));
}

#endif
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

#ifdef _WIN32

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
        if (info.exists()) {
            TargetFile target(path);
            target.setFileName(path);
            if (!target.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
                throw platform::UserError::cannotCreate(path, causeOf(target));
            rewriteInPlace(target, path, bytes, through);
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

#else

void writeFile(const QString& path, const QByteArray& bytes, const WriteThrough& through)
{
    writeTarget(QFile::encodeName(path), path, bytes, through);
}

#endif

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

void writeFileBytes(const QByteArray& path, const QByteArray& bytes, const WriteThrough& through)
{
    writeTarget(path, shownPath(path), bytes, through);
}

#endif

}  // namespace files
