// Reading and writing real files in a temporary folder.
#include "tests/support/faildevice.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/refusedcalls.h"
#include "tests/support/smalldisk.h"
#include "tests/support/testfiles.h"
#include "files/fileio.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include "tests/support/printqstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::entries;
using testsupport::FailDevice;
using testsupport::readBytes;
using testsupport::writeBytes;

template <class F>
QString errorText(F&& f)
{
    try {
        f();
    } catch (const platform::UserError& e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

struct LoadCase {
    const char* label;
    QByteArray raw;
    QByteArray shown;
};

class LoadRules : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadRules, FileReachesThePaneAsTheRulesSay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    writeBytes(path, GetParam().raw);
    EXPECT_EQ(files::loadText(path, 1 << 20), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadRules,
    testing::Values(
        LoadCase{"lf", QByteArray("a\nb\n"), QByteArray("a\r\nb\r\n")},
        LoadCase{"cr", QByteArray("a\rb\r"), QByteArray("a\r\nb\r\n")},
        LoadCase{"crlf", QByteArray("a\r\nb"), QByteArray("a\r\nb")},
        LoadCase{"lfcr", QByteArray("a\n\rb"), QByteArray("a\r\n\r\nb")},
        LoadCase{"nul", QByteArray("ab\0\ncd", 6), QByteArray("ab")},
        LoadCase{"utf16", QByteArray("\xFF\xFE" "a\0b\0", 6), QByteArray("\xFF\xFE" "a")},
        LoadCase{"leadBeforeLf", QByteArray("\xB0\na\n"), QByteArray("\xB0\na\r\n")},
        LoadCase{"leadBeforeCr", QByteArray("\xB0\r\n"), QByteArray("\xB0\r\r\n")},
        LoadCase{"bomKept", QByteArray("\xEF\xBB\xBFx\n"), QByteArray("\xEF\xBB\xBFx\r\n")},
        LoadCase{"empty", QByteArray(), QByteArray()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LoadText, MissingFileNamesPathAndSystemCause)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("없는 파일.txt"));
    EXPECT_EQ(errorText([&] { files::loadText(path, 100); }),
              QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path));
}

TEST(LoadText, TextBeyondCapacityIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    writeBytes(path, "a\nb\n");
    const QString capacity = QStringLiteral("Text exceeds memo capacity");
    EXPECT_EQ(errorText([&] { files::loadText(path, 3); }), capacity);
    // Four bytes on disk, six once every LF is a CR LF.
    EXPECT_EQ(errorText([&] { files::loadText(path, 5); }), capacity);
    EXPECT_EQ(files::loadText(path, 6), QByteArray("a\r\nb\r\n"));
}

TEST(WriteFile, CreatesAndReplacesWithExactBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("[S]a.txt"));
    const QByteArray text("\xB0\xA1 one\r\n\r\ntwo \r\n");
    files::writeFile(path, text);
    EXPECT_EQ(readBytes(path), text);
    files::writeFile(path, "short\r\n");
    EXPECT_EQ(readBytes(path), QByteArray("short\r\n"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("[S]a.txt")});
}

TEST(WriteFile, LinkedTargetWritesTheLinkedFile)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("[S]a.txt"));
    writeBytes(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    files::writeFile(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(real), QByteArray("new"));
}

TEST(WriteFile, UncreatableTargetNamesPathAndSystemCause)
{
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath(QStringLiteral("nowhere/a.txt"));
    EXPECT_EQ(errorText([&] { files::writeFile(missingFolder, "x"); }),
              QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(missingFolder));

    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    EXPECT_EQ(errorText([&] { files::writeFile(folder, "x"); }),
              QStringLiteral("Cannot create file \"%1\". Is a directory").arg(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// Root may write any file, but a file without a write permission bit is read-only to the
// saves as well as to the deletion: it is refused, for every user alike.
TEST(WriteFile, ReadOnlyTargetIsRefusedAndKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("[S]a.txt"));
    writeBytes(path, "old result\r\n");
    for (const auto permissions : {QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
                                   QFileDevice::Permissions(QFileDevice::ReadOwner)}) {
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
        EXPECT_EQ(errorText([&] { files::writeFile(path, "new result\r\n"); }),
                  QStringLiteral("Cannot create file \"%1\". Permission denied").arg(path));
        EXPECT_EQ(readBytes(path), QByteArray("old result\r\n"));
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("[S]a.txt")});
    }
}

// A device in front of the file that lets `limit` bytes through.
files::WriteThrough failingAfter(qint64 limit)
{
    return [limit](QFileDevice& file) { return std::make_unique<FailDevice>(file, limit); };
}

TEST(FailingWrite, ShortWriteLeavesOldTargetAndNoPartialFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("[S]a.txt"));
    writeBytes(path, "old result\r\n");
    EXPECT_EQ(errorText([&] { files::writeFile(path, QByteArray(4096, 'x'), failingAfter(2048)); }),
              QStringLiteral("Cannot write file \"%1\". Stream write error").arg(path));
    EXPECT_EQ(readBytes(path), QByteArray("old result\r\n"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("[S]a.txt")});

    const QString fresh = dir.filePath(QStringLiteral("[S]b.txt"));
    EXPECT_EQ(errorText([&] { files::writeFile(fresh, "abc", failingAfter(0)); }),
              QStringLiteral("Cannot write file \"%1\". Stream write error").arg(fresh));
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // Exactly as many bytes as the device lets through: the save is whole.
    files::writeFile(path, "abc", failingAfter(3));
    EXPECT_EQ(readBytes(path), QByteArray("abc"));
}

// The temporary file cannot be made beside the target, but the target may be written: it is
// replaced in place. A target not there yet cannot be created.
TEST(WriteFile, TargetInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString folder = dir.filePath(QStringLiteral("locked"));
    const QString target = folder + QStringLiteral("/[S]a.txt");
    const QString fresh = folder + QStringLiteral("/[S]b.txt");
    writeBytes(target, "old result\r\n");
    const testsupport::LockedFolder locked(folder, {target});
    if (!locked.ready())
        GTEST_SKIP() << locked.why();

    files::writeFile(target, "new result\r\n");
    EXPECT_EQ(readBytes(target), QByteArray("new result\r\n"));
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("[S]a.txt")});

    const QString refused = errorText([&] { files::writeFile(fresh, "x"); });
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(fresh))) << refused.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // A write that fails part-way in place puts the old bytes back.
    EXPECT_EQ(errorText([&] { files::writeFile(target, QByteArray(4096, 'x'), failingAfter(100)); }),
              QStringLiteral("Cannot write file \"%1\". Stream write error").arg(target));
    EXPECT_EQ(readBytes(target), QByteArray("new result\r\n"));
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("[S]a.txt")});
}

// A full disk for real: needs the right to mount, which CI's root has and a container may not.
TEST(FullDisk, LeavesOldTargetAndNoPartialFile)
{
    QTemporaryDir dir;
    const testsupport::SmallDisk disk(dir.path(), "64k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.error();

    const QString path = dir.filePath(QStringLiteral("[S]a.txt"));
    writeBytes(path, "old result\r\n");
    // The file is named and the system says why, so a batch tells which file failed.
    EXPECT_EQ(errorText([&] { files::writeFile(path, QByteArray(256 * 1024, 'x')); }),
              QStringLiteral("Cannot write file \"%1\". No space left on device").arg(path));
    EXPECT_EQ(readBytes(path), QByteArray("old result\r\n"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("[S]a.txt")});
}

TEST(WriteFile, PipeTargetIsWrittenNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe"));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
    // The reader is open first, so opening for writing does not block.
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    files::writeFile(path, "through the pipe");
    char buf[64] = {};
    const ssize_t n = ::read(reader, buf, sizeof buf);
    ::close(reader);
    EXPECT_EQ(QByteArray(buf, n > 0 ? n : 0), QByteArray("through the pipe"));
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(SimpleSaveTarget, SameFolderWithPrefixedName)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/novels/a.txt"), QStringLiteral("/novels/[S]a.txt")},
        {QStringLiteral("/novels/[S]a.txt"), QStringLiteral("/novels/[S][S]a.txt")},
        {QStringLiteral("a.txt"), QStringLiteral("[S]a.txt")},
        {QStringLiteral("/소설/가나.txt"), QStringLiteral("/소설/[S]가나.txt")},
#ifndef Q_OS_WIN
        // Backslashes and colons belong to a Linux file name.
        {QStringLiteral("/n/c:\\x\\b.txt"), QStringLiteral("/n/[S]c:\\x\\b.txt")},
#else
        {QStringLiteral("C:\\novels\\a.txt"), QStringLiteral("C:\\novels\\[S]a.txt")},
        {QStringLiteral("C:a.txt"), QStringLiteral("C:[S]a.txt")},
#endif
    };
    for (const auto& [source, target] : cases)
        EXPECT_EQ(files::simpleSaveTarget(source), target) << source.toStdString();
}

TEST(DeleteFile, DeletesOnlyAWritableExistingFile)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("a.txt"));
    const QString readOnly = dir.filePath(QStringLiteral("b.txt"));
    writeBytes(plain, "a");
    writeBytes(readOnly, "b");
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    EXPECT_TRUE(files::deleteFile(plain));
    EXPECT_FALSE(QFileInfo::exists(plain));
    EXPECT_FALSE(files::deleteFile(plain));
    EXPECT_FALSE(files::deleteFile(readOnly));
    EXPECT_TRUE(QFileInfo::exists(readOnly));
    EXPECT_FALSE(files::deleteFile(dir.path()));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST(IsExistingFile, OnlyExistingNonFolderPaths)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    writeBytes(file, "");
    EXPECT_TRUE(files::isExistingFile(file));
    EXPECT_FALSE(files::isExistingFile(dir.path()));
    EXPECT_FALSE(files::isExistingFile(dir.filePath(QStringLiteral("gone.txt"))));
    EXPECT_FALSE(files::isExistingFile(QString()));
    EXPECT_FALSE(files::isExistingFile(QStringLiteral("http://example.com/a.txt")));
}

}  // namespace

namespace {

// The byte forms, on a name in code page 949 bytes that no QString can carry.
class ByteNames : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override
    {
        // QTemporaryDir does not see names that are no UTF-8.
        for (const QByteArray& name : made)
            ::unlink(name.constData());
    }
    QByteArray named(const QByteArray& name)
    {
        made << QFile::encodeName(dir.path()) + "/" + name;
        return made.back();
    }
    static int mode(const QByteArray& path)
    {
        struct stat info;
        return ::stat(path.constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }
    QTemporaryDir dir;
    QList<QByteArray> made;
};

TEST_F(ByteNames, ReadAndWriteExactlyTheBytesGiven)
{
    const QByteArray target = named("[S]\xC7\xD1.txt");  // 한 in code page 949
    EXPECT_FALSE(files::isTextPath(target));
    EXPECT_EQ(files::shownPath(target), dir.path() + QStringLiteral("/[S]한.txt"));
    EXPECT_EQ(files::simpleSaveTargetBytes(QFile::encodeName(dir.path()) + "/\xC7\xD1.txt"), target);
    EXPECT_EQ(files::shownPath("/\xEC\x86\x8C\xEC\x84\xA4/\xC7\xD1.txt"), QStringLiteral("/소설/한.txt"))
        << "a UTF-8 folder and a code page 949 name";
    EXPECT_EQ(files::shownPath("/a/\xFF.txt"), QStringLiteral("/a/\uFFFD.txt"));

    files::writeFileBytes(target, "first\r\n");
    EXPECT_EQ(files::readRawBytes(target, 100), QByteArray("first\r\n"));
    EXPECT_EQ(mode(target), 0666 & ~[] { const mode_t m = ::umask(0); ::umask(m); return int(m); }());
    ::chmod(target.constData(), 0640);
    files::writeFileBytes(target, "second\r\n");
    EXPECT_EQ(files::readRawBytes(target, 100), QByteArray("second\r\n"));
    EXPECT_EQ(mode(target), 0640) << "a replaced file keeps its permissions";
    EXPECT_EQ(errorText([&] { files::readRawBytes(target, 3); }), QStringLiteral("Text exceeds memo capacity"));

    // A write that fails part-way leaves the old file and no temporary one.
    EXPECT_EQ(errorText([&] { files::writeFileBytes(target, QByteArray(4096, 'x'), failingAfter(100)); }),
              QStringLiteral("Cannot write file \"%1\". Stream write error").arg(files::shownPath(target)));
    EXPECT_EQ(files::readRawBytes(target, 100), QByteArray("second\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0) << "only the undecodable name";

    // Read-only, for root too: refused, kept.
    ::chmod(target.constData(), 0444);
    EXPECT_EQ(errorText([&] { files::writeFileBytes(target, "third\r\n"); }),
              QStringLiteral("Cannot create file \"%1\". Permission denied").arg(files::shownPath(target)));
    EXPECT_EQ(files::readRawBytes(target, 100), QByteArray("second\r\n"));

    const QByteArray missing = named("\xBE\xF8.txt");  // 없
    EXPECT_EQ(errorText([&] { files::readRawBytes(missing, 100); }),
              QStringLiteral("Cannot open file \"%1/없.txt\". No such file or directory").arg(dir.path()));
}

}  // namespace

namespace {

// --- Where the new file is made, and what a failure leaves ----------------------------------

// A folder's names as bytes, sorted: names that are no UTF-8 included.
QList<QByteArray> rawEntries(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray rawRead(const QByteArray& path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "<unreadable>";
    return file.readAll();
}

void rawWrite(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
    ::close(fd);
}

int modeOf(const QByteArray& path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

int umaskMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(0666 & ~mask);
}

// A seam that looks on as the bytes are handed over, before any reaches the file.
files::WriteThrough watching(std::function<void()> look)
{
    return [look](QFileDevice& file) {
        return std::make_unique<FailDevice>(file, FailDevice::kNever, [look](const QByteArray&) { look(); });
    };
}

std::unique_ptr<QIODevice> throwingDevice(QFileDevice&)
{
    throw std::runtime_error("device lost");
}

// Passes `limit` bytes on, then throws.
class ThrowingDevice final : public QIODevice {
public:
    ThrowingDevice(QIODevice& file, qint64 limit) : file_(file), limit_(limit)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        file_.write(data, std::min(len, limit_));
        throw std::runtime_error("device lost");
    }

private:
    QIODevice& file_;
    qint64 limit_;
};

files::WriteThrough throwingAfter(qint64 limit)
{
    return [limit](QFileDevice& file) { return std::make_unique<ThrowingDevice>(file, limit); };
}

// Both forms of a path the saves use: a text name (the window's, the companion's and its
// books') and a name in code page 949 bytes (the companion's).
struct PathForm {
    const char* label;
    QByteArray name;
    bool bytes;  // written through writeFileBytes
};

class SaveInto : public testing::TestWithParam<PathForm> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override
    {
        // QTemporaryDir does not see names that are no UTF-8.
        for (const QByteArray& name : rawEntries(folder()))
            ::unlink((folder() + "/" + name).constData());
    }
    // Where the tests write: the folder below the temporary one, which a test may mount over.
    QByteArray folder() const { return QFile::encodeName(dir.path()) + "/disk"; }
    QByteArray target() const { return folder() + "/" + GetParam().name; }
    QString shown() const { return files::shownPath(target()); }
    void save(const QByteArray& bytes, const files::WriteThrough& through = {}) const
    {
        if (GetParam().bytes)
            files::writeFileBytes(target(), bytes, through);
        else
            files::writeFile(QFile::decodeName(target()), bytes, through);
    }
    QString failure(const QByteArray& bytes, const files::WriteThrough& through = {}) const
    {
        return errorText([&] { save(bytes, through); });
    }
    QList<QByteArray> onlyTarget() const { return {GetParam().name}; }
    bool isOurs(const QByteArray& entry) const
    {
        const QByteArray prefix = "." + GetParam().name + ".quillmend-";
        return entry.size() == prefix.size() + 6 && entry.startsWith(prefix)
               && std::all_of(entry.end() - 6, entry.end(), [](char c) { return std::isalnum(uchar(c)); });
    }

    QTemporaryDir dir;
};

void PrintTo(const PathForm& form, std::ostream* out)
{
    *out << form.label;
}

const PathForm kPathForms[] = {
    {"TextName", "[S]book.txt", false},
    {"CodePage949Name", "[S]\xC7\xD1.txt", true},  // 한
};

auto formLabel = [](const auto& info) { return std::string(info.param.label); };

// While the bytes are written the new file has no name, and every failure leaves the old file.
using UnnamedTemporary = SaveInto;

TEST_P(UnnamedTemporary, NothingShowsBesideTheTargetAndNothingStays)
{
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder())));
    ASSERT_NO_FATAL_FAILURE(rawWrite(target(), "old\r\n"));
    ::chmod(target().constData(), 0640);
    QList<QByteArray> during;
    save("new\r\n", watching([&] { during = rawEntries(folder()); }));
    EXPECT_EQ(during, onlyTarget()) << "seen while writing";
    EXPECT_EQ(rawRead(target()), QByteArray("new\r\n"));
    EXPECT_EQ(modeOf(target()), 0640);

    EXPECT_EQ(failure(QByteArray(4096, 'x'), failingAfter(100)),
              QStringLiteral("Cannot write file \"%1\". Stream write error").arg(shown()));
    EXPECT_THROW(save("lost", throwingDevice), std::runtime_error);
    EXPECT_EQ(rawRead(target()), QByteArray("new\r\n"));
    EXPECT_EQ(rawEntries(folder()), onlyTarget());
}

INSTANTIATE_TEST_SUITE_P(Forms, UnnamedTemporary, testing::ValuesIn(kPathForms), formLabel);

// Where the file system makes no unnamed file, the new file is named beside the target as ours
// and removed on every failure.
using NamedTemporary = SaveInto;

TEST_P(NamedTemporary, IsRecognisablyOursAndRemovedOnEveryFailure)
{
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder())));
    const QByteArray tooLong = folder() + "/" + QByteArray(256, 'n');
    const testsupport::RefusedCalls refused(testsupport::kUnnamedFiles, [&] {
        // A new file, with the permissions the umask leaves.
        QList<QByteArray> during;
        save("first\r\n", watching([&] { during = rawEntries(folder()); }));
        ASSERT_EQ(during.size(), 1);
        EXPECT_TRUE(isOurs(during[0])) << during[0].toStdString();
        EXPECT_EQ(rawRead(target()), QByteArray("first\r\n"));
        EXPECT_EQ(modeOf(target()), umaskMode());

        // A replaced file keeps its own.
        ::chmod(target().constData(), 0640);
        save("second\r\n", watching([&] { during = rawEntries(folder()); }));
        ASSERT_EQ(during.size(), 2);
        EXPECT_TRUE(isOurs(during[0])) << during[0].toStdString();
        EXPECT_EQ(rawRead(target()), QByteArray("second\r\n"));
        EXPECT_EQ(modeOf(target()), 0640);

        // A write failing part-way, a device that throws, a target that cannot take the name.
        EXPECT_EQ(failure(QByteArray(4096, 'x'), failingAfter(100)),
                  QStringLiteral("Cannot write file \"%1\". Stream write error").arg(shown()));
        EXPECT_THROW(save("lost", throwingDevice), std::runtime_error);
        EXPECT_THROW(save(QByteArray(4096, 'x'), throwingAfter(100)), std::runtime_error);
        EXPECT_EQ(errorText([&] { files::writeFileBytes(tooLong, "x"); }),
                  QStringLiteral("Cannot create file \"%1\". File name too long").arg(files::shownPath(tooLong)));
        EXPECT_EQ(rawRead(target()), QByteArray("second\r\n"));
        EXPECT_EQ(rawEntries(folder()), onlyTarget());
    });
    if (!refused.ran())
        GTEST_SKIP() << refused.why();
}

INSTANTIATE_TEST_SUITE_P(Forms, NamedTemporary, testing::ValuesIn(kPathForms), formLabel);

// A disk with no inode left takes no new file beside the target, so the target is rewritten in
// place; the disk is also nearly full. Needs the right to mount.
class NoRoomForANewFile : public SaveInto {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SaveInto::SetUp());
        // The folder itself and the old file take both inodes.
        disk = std::make_unique<testsupport::SmallDisk>(QFile::decodeName(folder()), "64k", 2);
        if (!disk->mounted())
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk->error();
        ASSERT_NO_FATAL_FAILURE(rawWrite(target(), old));
        const QByteArray other = folder() + "/other";
        ASSERT_LT(::open(other.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644), 0);
        ASSERT_EQ(errno, ENOSPC) << "the disk should take no new file";
    }

    const QByteArray old = QByteArray(16 * 1024, 'o') + "old book";
    std::unique_ptr<testsupport::SmallDisk> disk;
};

TEST_P(NoRoomForANewFile, TheOldFileStaysWholeWhateverFails)
{
    const QString full = QStringLiteral("Cannot write file \"%1\". No space left on device").arg(shown());
    EXPECT_EQ(failure(QByteArray(256 * 1024, 'x')), full);
    EXPECT_EQ(rawRead(target()), old);

    // The room was there, but the device in front fails part-way: the old bytes go back.
    EXPECT_EQ(failure(QByteArray(20000, 'y'), failingAfter(5000)),
              QStringLiteral("Cannot write file \"%1\". Stream write error").arg(shown()));
    EXPECT_THROW(save(QByteArray(20000, 'y'), throwingAfter(5000)), std::runtime_error);
    EXPECT_EQ(rawRead(target()), old);
    EXPECT_EQ(rawEntries(folder()), onlyTarget());

    // What fits is written in place, longer or shorter than what was there.
    save(QByteArray(40000, 'n'));
    EXPECT_EQ(rawRead(target()), QByteArray(40000, 'n'));
    save("short\r\n");
    EXPECT_EQ(rawRead(target()), QByteArray("short\r\n"));
    EXPECT_EQ(rawEntries(folder()), onlyTarget());
}

// Where nothing can be reserved, the write itself meets the full disk part-way: the old bytes
// kept go back.
TEST_P(NoRoomForANewFile, WithoutReservingTheKeptBytesGoBack)
{
    const testsupport::RefusedCalls refused(testsupport::kReserving, [&] {
        EXPECT_EQ(failure(QByteArray(256 * 1024, 'x')),
                  QStringLiteral("Cannot write file \"%1\". No space left on device").arg(shown()));
        EXPECT_EQ(failure(QByteArray(20000, 'y'), failingAfter(5000)),
                  QStringLiteral("Cannot write file \"%1\". Stream write error").arg(shown()));
    });
    if (!refused.ran())
        GTEST_SKIP() << refused.why();
    EXPECT_EQ(rawRead(target()), old);
    EXPECT_EQ(rawEntries(folder()), onlyTarget());
}

INSTANTIATE_TEST_SUITE_P(Forms, NoRoomForANewFile, testing::ValuesIn(kPathForms), formLabel);

// Passes `first` bytes on, then says so on `told` and waits to be killed.
class HeldDevice final : public QIODevice {
public:
    HeldDevice(QIODevice& file, qint64 first, int told) : file_(file), first_(first), told_(told)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        file_.write(data, std::min(len, first_));
        (void)!::write(told_, "h", 1);
        for (;;)
            ::pause();
    }

private:
    QIODevice& file_;
    qint64 first_;
    int told_;
};

// A conversion killed inside its write, as a user stops a long run: the old result stays and
// nothing else is left, for a name in code page 949 bytes too.
TEST(KilledSave, LeavesTheOldFileAndNothingElse)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray name = "[S]\xC7\xD1\xB1\xDB.txt";  // 한글
    const QByteArray target = folder + "/" + name;
    ASSERT_NO_FATAL_FAILURE(rawWrite(target, "old result\r\n"));
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(told[0]);
        try {
            files::writeFileBytes(target, QByteArray(8 << 20, 'x'), [&](QFileDevice& file) {
                return std::make_unique<HeldDevice>(file, 4 << 20, told[1]);
            });
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(told[1]);
    char held = 0;
    const bool inside = ::read(told[0], &held, 1) == 1;
    ::close(told[0]);
    const QList<QByteArray> during = rawEntries(folder);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(inside) << "the save ended before its write was held";
    EXPECT_EQ(during, QList<QByteArray>{name}) << "half the bytes written";
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(rawEntries(folder), QList<QByteArray>{name});
    EXPECT_EQ(rawRead(target), QByteArray("old result\r\n"));
    ::unlink(target.constData());
}

}  // namespace
