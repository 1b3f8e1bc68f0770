// Reading and writing real files in a temporary folder.
#include "tests/support/faildevice.h"
#include "tests/support/lockedfolder.h"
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

#include <cerrno>
#include <memory>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

    // In place a failed write can no longer keep the old file: the part written stays.
    EXPECT_EQ(errorText([&] { files::writeFile(target, QByteArray(4096, 'x'), failingAfter(100)); }),
              QStringLiteral("Cannot write file \"%1\". Stream write error").arg(target));
    EXPECT_EQ(readBytes(target), QByteArray(100, 'x'));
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
