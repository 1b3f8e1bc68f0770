// The built program itself: arguments, exit status and byte-exact standard output.
#include "tests/support/testfiles.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::readBytes;

struct Finished {
    int status;
    QByteArray out;
    QByteArray err;
};

Finished runProgram(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(QUILLMEND_CONVERT), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(Program, ConvertsTheSampleNovel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMEND_FIXTURES "/novel-cp949.txt"),
                            dir.filePath(QStringLiteral("novel-cp949.txt"))));
    const QByteArray expected = readBytes(QStringLiteral(QUILLMEND_FIXTURES "/novel-cp949.expected.txt"));

    // A relative name, resolved in the working folder.
    const Finished saved = runProgram({QStringLiteral("novel-cp949.txt")}, dir.path());
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.out, QByteArray("[novel-cp949.txt] : 1.14Kb > 1.14Kb, -0.43% 용량상 절약\n"));
    EXPECT_EQ(saved.err, QByteArray());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("[S]novel-cp949.txt"))), expected);

    const Finished piped = runProgram({QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("novel-cp949.txt")},
                                      dir.path());
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, expected);
    EXPECT_EQ(piped.err, QByteArray("[novel-cp949.txt] : 1.14Kb > 1.14Kb, -0.43% 용량상 절약\n"));
}

TEST(Program, ExitStatuses)
{
    QTemporaryDir dir;
    EXPECT_EQ(runProgram({QStringLiteral("--version")}, dir.path()).out, QByteArray("1.2.3.45\n"));
    EXPECT_EQ(runProgram({QStringLiteral("missing.txt")}, dir.path()).status, 1);
    const Finished usage = runProgram({}, dir.path());
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, QByteArray("quillmend-convert: no FILE given\n"
                                    "Try 'quillmend-convert --help' for more information.\n"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

}  // namespace
