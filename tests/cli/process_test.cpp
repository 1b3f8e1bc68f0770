// The built program itself: arguments, exit status and byte-exact standard output.
#include "tests/support/testfiles.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::readBytes;

// Runs the built converter as a separate process and checks what a shell user or script would see:
// exit status, both output streams byte for byte, and the files left behind. Each test makes a
// temporary working folder and passes it to runProgram, which waits for the program to end and
// returns its status and output in one value. The novel is copied into that folder first, because
// results are saved beside their input and the fixtures must stay unchanged. The language test
// also replaces the locale variables for each run.
struct Finished {
    int status;
    QByteArray out;
    QByteArray err;
};

Finished runProgram(const QStringList& arguments, const QString& folder,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    // The checks below are EXPECT and not ASSERT because gtest's fatal assertions work only in
    // functions returning void. After a failed start or a timeout the function still returns what
    // it has.
    QProcess process;
    process.setProcessEnvironment(environment);
    // Relative file names resolve here, and results saved beside their input land here too.
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(QUILLMEND_CONVERT), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    // Checked because exitCode() means nothing after a crash.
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
    // The minus sign means that the result grew: 0.43% of 1.14Kb is about 5 bytes, too little to
    // change the rounded sizes.
    EXPECT_EQ(saved.out, QByteArray("[novel-cp949.txt] : 1.14Kb > 1.14Kb, -0.43% saved\n"));
    EXPECT_EQ(saved.err, QByteArray());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("[S]novel-cp949.txt"))), expected);

    const Finished piped = runProgram({QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("novel-cp949.txt")},
                                      dir.path());
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, expected);
    // Standard output carries the converted text here, so the report has to move to standard error
    // or it would end up inside the result.
    EXPECT_EQ(piped.err, QByteArray("[novel-cp949.txt] : 1.14Kb > 1.14Kb, -0.43% saved\n"));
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
    // Checked after all the runs: showing the version, failing on a missing file and refusing the
    // arguments must each leave no file behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The messages speak the locale's language: Korean when the first of LC_ALL, LC_MESSAGES and
// LANG that is set starts with "ko", else English; the results are the same bytes.
TEST(Program, MessagesInTheLocalesLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMEND_FIXTURES "/novel-cp949.txt"),
                            dir.filePath(QStringLiteral("novel-cp949.txt"))));
    QFile empty(dir.filePath(QStringLiteral("empty.txt")));
    // Opening for writing creates the file and closing it at once leaves it with zero bytes, which
    // is the "nothing to convert" case below.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    struct Row {
        std::vector<std::pair<QString, QString>> variables;
        bool korean;
    };
    // The rows cover the order of precedence: LC_ALL=C.UTF-8 beats a Korean LANG, and LC_MESSAGES
    // beats LANG=C. An empty LC_ALL counts as not set, so LANG decides. The last row also shows
    // that the part after "ko" does not matter.
    const Row rows[] = {
        {{{"LANG", "ko_KR.UTF-8"}}, true},
        {{{"LANG", "C"}}, false},
        {{{"LANG", "en_US.UTF-8"}}, false},
        {{}, false},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "ko_KR.UTF-8"}}, false},
        {{{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LANG", "C"}}, true},
        {{{"LC_ALL", ""}, {"LANG", "ko_KR.eucKR"}}, true},
    };
    const QByteArray expected = readBytes(QStringLiteral(QUILLMEND_FIXTURES "/novel-cp949.expected.txt"));
    for (const Row& row : rows) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Cleared first so that the locale of whoever runs the tests cannot decide a row; the rest
        // of the environment stays for the program to start with. LANGUAGE goes too, though no row
        // sets it.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        std::string trace;
        for (const auto& [name, value] : row.variables) {
            environment.insert(name, value);
            trace += (name + "=" + value + " ").toStdString();
        }
        // Lasts until the end of this pass, so each failure below names the variables of its row.
        SCOPED_TRACE(trace);
        const auto pick = [&row](const char* english, const char* korean) {
            return QByteArray(row.korean ? korean : english);
        };

        const Finished usage = runProgram({QStringLiteral("--bogus")}, dir.path(), environment);
        EXPECT_EQ(usage.status, 2);
        EXPECT_EQ(usage.err, pick("quillmend-convert: unknown option --bogus\n"
                                  "Try 'quillmend-convert --help' for more information.\n",
                                  "quillmend-convert: 알 수 없는 옵션 --bogus\n"
                                  "자세한 내용은 'quillmend-convert --help'를 실행해 보세요.\n"));

        // The good file comes first and the two failures after it: the run must go on past the
        // missing file to reach the empty one, and still end with status 1.
        const Finished files = runProgram({QStringLiteral("novel-cp949.txt"), QStringLiteral("missing.txt"),
                                           QStringLiteral("empty.txt")},
                                          dir.path(), environment);
        EXPECT_EQ(files.status, 1);
        EXPECT_EQ(files.out, pick("[novel-cp949.txt] : 1.14Kb > 1.14Kb, -0.43% saved\n",
                                  "[novel-cp949.txt] : 1.14Kb > 1.14Kb, -0.43% 용량상 절약\n"));
        // The system's own words, "No such file or directory.", stay English inside the Korean
        // message.
        EXPECT_EQ(files.err, pick("Cannot open file \"missing.txt\". No such file or directory.\n"
                                  "empty.txt: There is nothing to convert.\n",
                                  "파일 \"missing.txt\"을(를) 열 수 없습니다. No such file or directory.\n"
                                  "empty.txt: 변환할 내용이 없습니다.\n"));
        // The folder is shared by all the rows, so from the second on the saved file already
        // exists, and its content must be the same in either language.
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("[S]novel-cp949.txt"))), expected);

        const Finished help = runProgram({QStringLiteral("--help")}, dir.path(), environment);
        EXPECT_TRUE(help.out.startsWith(pick("Usage: quillmend-convert [OPTIONS] FILE...\n",
                                             "사용법: quillmend-convert [옵션] 파일...\n")))
            << help.out.left(80).toStdString();
        // Tested in both languages, padding included, so a translation may change the descriptions
        // but not the option column.
        EXPECT_TRUE(help.out.contains("  --keep-indent              ")) << "the options keep their names";
    }
}

}  // namespace
