// quillmend-convert on real files in a temporary folder: what it writes, prints and returns.
#include "tests/support/companionrun.h"
#include "tests/support/testfiles.h"
#include "platform/codepage.h"
#include "convert/convert.h"
#include "tests/support/expectedsave.h"
#include "tests/support/smalldisk.h"
#include "text/loadrules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <sys/stat.h>

namespace {

using testsupport::expectedSave;
using testsupport::kWorkedExample;
using testsupport::kWorkedExampleSaved;
using testsupport::readBytes;
using testsupport::writeBytes;

using Strings = std::vector<std::string>;

// Gives UTF-8, the encoding in which the tests pass paths as arguments and expect them back in
// messages.
std::string str(const QString& s)
{
    return s.toStdString();
}

using Outcome = testsupport::CompanionOutcome;

// The outcome keeps the exit status, standard output and standard error apart, because the tests
// check which stream a line goes to as well as its wording.
Outcome run(const Strings& arguments)
{
    return testsupport::runCompanion(arguments);
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder of its
// own, and QTemporaryDir removes it with its contents at the end. Comparing entries() with a full
// list therefore proves both that the expected files exist and that nothing else was left behind.
class Companion : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes to a path built
    // from an invalid folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const { return testsupport::entries(dir.path()); }
    QTemporaryDir dir;
};

TEST_F(Companion, ConvertsEachFileNextToItInOrder)
{
    // With bare LF line ends this text goes through the load rules before it is measured: the
    // report expected below takes its source size from applyLoadRules(), not from the number of
    // bytes on disk.
    const QByteArray korean = "\xB0\xA1\xB3\xAA\xB4\xD9.\n\xB6\xF3\n\n\n\xB8\xB6\n";  // LF only
    writeBytes(path("a.txt"), kWorkedExample);
    writeBytes(path(QStringLiteral(u"소설 1화.txt")), korean);
    writeBytes(path("[S]a.txt"), "old result that is replaced");

    const Outcome r = run({str(path("a.txt")), str(path(QStringLiteral(u"소설 1화.txt")))});
    EXPECT_EQ(r.status, cli::kAllWritten);
    EXPECT_EQ(r.err, "");

    const QByteArray resultA = readBytes(path("[S]a.txt"));
    EXPECT_EQ(resultA, kWorkedExampleSaved);
    const QByteArray resultK = readBytes(path(QStringLiteral(u"[S]소설 1화.txt")));
    EXPECT_EQ(resultK, expectedSave(korean));
    // One report line per file, in the order of the arguments. It shows the bare file name, not
    // the path that was given.
    EXPECT_EQ(r.out, testsupport::companionReport("a.txt", kWorkedExample.size(), resultA.size()) + "\n"
                         + testsupport::companionReport("소설 1화.txt", text::applyLoadRules(korean.toStdString()).size(),
                                             resultK.size())
                         + "\n");

    // The sources stay as they were: nothing is ever deleted.
    EXPECT_EQ(readBytes(path("a.txt")), kWorkedExample);
    EXPECT_EQ(entries(), QStringList({"[S]a.txt", QStringLiteral(u"[S]소설 1화.txt"), "a.txt", QStringLiteral(u"소설 1화.txt")}));
}

TEST_F(Companion, SampleNovelGivesTheKnownResult)
{
    const QString sample = QStringLiteral(QUILLMEND_FIXTURES "/novel-cp949.txt");
    // The sample is copied first because the result is written next to its source, which would
    // otherwise put it in the fixtures folder.
    QFile::copy(sample, path("novel-cp949.txt"));
    const Outcome r = run({str(path("novel-cp949.txt"))});
    EXPECT_EQ(r.status, cli::kAllWritten);
    EXPECT_EQ(readBytes(path("[S]novel-cp949.txt")),
              readBytes(QStringLiteral(QUILLMEND_FIXTURES "/novel-cp949.expected.txt")));
    // A negative saving means the result is larger than the source. Here it grows by about 5
    // bytes, too little to show in the rounded sizes: 0.43% of 1.14Kb.
    EXPECT_EQ(r.out, "[novel-cp949.txt] : 1.14Kb > 1.14Kb, -0.43% saved\n");
}

TEST_F(Companion, RefusedAndFailedFilesAreReportedAndTheRestGoesOn)
{
    writeBytes(path("empty.txt"), "");
    writeBytes(path("short.txt"), "one line\r\ntwo lines\r\n");
    writeBytes(path("nul.txt"), QByteArray("a\r\nb\r\n\0c\r\nd\r\n", 13));  // two lines before the NUL
    writeBytes(path("good.txt"), kWorkedExample);
    const QString missing = path(QStringLiteral(u"없는 파일.txt"));

    // The good file comes last, so it is only converted if none of the four failures before it
    // ends the run.
    const Outcome r = run({str(path("empty.txt")), str(missing), str(path("short.txt")), str(path("nul.txt")),
                       str(path("good.txt"))});
    EXPECT_EQ(r.status, cli::kSomeFailed);
    // Messages follow the order of the arguments. A file that cannot be opened is named by its
    // full path, a refused one by its bare name, and the note about the NUL comes before the
    // refusal.
    EXPECT_EQ(r.err, "empty.txt: There is nothing to convert.\n"
                     "Cannot open file \"" + str(missing) + "\". No such file or directory.\n"
                     "short.txt: Check the file's content and its code page.\n"
                     "nul.txt: a NUL byte on line 3 at offset 6 ends the text; the 7 bytes from there on are left out\n"
                     "nul.txt: Check the file's content and its code page.\n");
    EXPECT_EQ(r.out, testsupport::companionReport("good.txt", kWorkedExample.size(), expectedSave(kWorkedExample).size()) + "\n");
    // Only good.txt has a result; a refused input leaves no "[S]" file, not even an empty one.
    EXPECT_EQ(entries(), QStringList({"[S]good.txt", "empty.txt", "good.txt", "nul.txt", "short.txt"}));
}

TEST_F(Companion, TargetThatCannotBeCreated)
{
    writeBytes(path("a.txt"), kWorkedExample);
    writeBytes(path("b.txt"), kWorkedExample);
    ASSERT_TRUE(QDir(dir.path()).mkdir("[S]a.txt"));  // a folder where the result should go

    const Outcome r = run({str(path("a.txt")), str(path("b.txt"))});
    EXPECT_EQ(r.status, cli::kSomeFailed);
    // The system's reason after the path is left open here. Only the text before it, the closing
    // full stop and the single line are checked.
    const std::string prefix = "Cannot create file \"" + str(path("[S]a.txt")) + "\". ";
    EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - 2), ".\n");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    // The folder in the way must be neither replaced nor used as a place for the result or a
    // temporary file.
    EXPECT_TRUE(QDir(path("[S]a.txt")).isEmpty());
    EXPECT_EQ(readBytes(path("[S]b.txt")), expectedSave(kWorkedExample));
}

// A full disk for real, which needs the right to mount (CI's root has it): the failing file is
// named, so a batch tells which one; the files before and after it are written.
TEST_F(Companion, FullDiskNamesTheFile)
{
    // The limited disk is mounted over the test's own folder, so path() leads to it from here on.
    // Files written before this line would be hidden by the mount.
    const testsupport::SmallDisk disk(dir.path(), "64k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.error();
    QByteArray big;
    // The source ends up at 40 KiB or slightly more. It fits on the 64 KiB disk but leaves less
    // than 24 KiB for its result, so the source can be written and the conversion then runs out of
    // space.
    while (big.size() < 40 * 1024)
        big += kWorkedExample;
    writeBytes(path("a.txt"), kWorkedExample);
    writeBytes(path("big.txt"), big);
    const Outcome r = run({str(path("a.txt")), str(path("big.txt"))});
    EXPECT_EQ(r.status, cli::kSomeFailed);
    EXPECT_EQ(r.err, "Cannot write file \"" + str(path("[S]big.txt")) + "\". No space left on device.\n");
    EXPECT_EQ(readBytes(path("[S]a.txt")), expectedSave(kWorkedExample));
    // A result cut short by the full disk must not stay under the target name, where it could be
    // taken for a complete one.
    EXPECT_FALSE(QFile::exists(path("[S]big.txt")));
}

TEST_F(Companion, FolderGivenAsFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("novels"));
    const Outcome r = run({str(path("novels"))});
    EXPECT_EQ(r.status, cli::kSomeFailed);
    const std::string prefix = "Cannot open file \"" + str(path("novels")) + "\". ";
    EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << r.err;
    // No "[S]novels" may appear: the failure to open the source comes before any target is
    // created.
    EXPECT_EQ(entries(), QStringList({"novels"}));
}

TEST_F(Companion, OutputPathInsteadOfTheSimpleSaveName)
{
    writeBytes(path("a.txt"), kWorkedExample);
    // The folder "missing" does not exist and is not created for the result, as the listing at the
    // end of this test confirms.
    const Outcome r = run({"--single-breaks", "-o", str(path("missing/result.txt")), str(path("a.txt"))});
    EXPECT_EQ(r.status, cli::kSomeFailed);
    EXPECT_EQ(r.err, "Cannot create file \"" + str(path("missing/result.txt")) + "\". No such file or directory.\n");

    // The same choice as --single-breaks, set directly on the options, so that the expected bytes
    // come from expectedSave() and not from parsing the flag.
    quill::Options single;
    single.doubleBreaks = false;
    const Outcome ok = run({"--single-breaks", "--output", str(path("result.txt")), str(path("a.txt"))});
    EXPECT_EQ(ok.status, cli::kAllWritten);
    EXPECT_EQ(readBytes(path("result.txt")), expectedSave(kWorkedExample, single));
    EXPECT_EQ(ok.out, testsupport::companionReport("a.txt", kWorkedExample.size(), expectedSave(kWorkedExample, single).size()) + "\n");
    // With an output path there is no "[S]a.txt" as well; the given path replaces the usual name.
    EXPECT_EQ(entries(), QStringList({"a.txt", "result.txt"}));
}

TEST_F(Companion, DashWritesTheResultToStandardOutput)
{
    writeBytes(path("a.txt"), kWorkedExample);
    const Outcome r = run({"-o", "-", str(path("a.txt"))});
    EXPECT_EQ(r.status, cli::kAllWritten);
    EXPECT_EQ(QByteArray::fromStdString(r.out), expectedSave(kWorkedExample));
    // When the result goes to standard output, the report moves to standard error. Otherwise the
    // report line would end up inside the converted text when the output is piped or redirected.
    EXPECT_EQ(r.err, testsupport::companionReport("a.txt", kWorkedExample.size(), expectedSave(kWorkedExample).size()) + "\n");
    EXPECT_EQ(entries(), QStringList({"a.txt"}));
}

TEST_F(Companion, UsageErrorWritesNothing)
{
    writeBytes(path("a.txt"), kWorkedExample);
    writeBytes(path("b.txt"), kWorkedExample);
    // The third row has its error after a valid file name, so the whole command line must be
    // checked before the first file is converted.
    for (const Strings& arguments : {Strings{"--bogus", str(path("a.txt"))},
                                     Strings{"-o", str(path("x.txt")), str(path("a.txt")), str(path("b.txt"))},
                                     Strings{str(path("a.txt")), "--line-end=\xFF"}}) {
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, cli::kUsage);
        EXPECT_EQ(r.out, "");
        // The message and one line pointing to the help, which would scroll it away.
        EXPECT_EQ(r.err.rfind("quillmend-convert: ", 0), 0u) << r.err;
        EXPECT_TRUE(r.err.ends_with("\nTry 'quillmend-convert --help' for more information.\n")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    }
    EXPECT_EQ(entries(), QStringList({"a.txt", "b.txt"}));
}

// Two inputs whose results are one file: the second is refused, naming both, and the first's
// result stays; inputs after it go on.
TEST_F(Companion, SecondInputWithTheSameResultIsRefused)
{
    const QByteArray other = "Other text.\r\nOn three\r\nlines.\r\n";
    writeBytes(path("a.txt"), kWorkedExample);
    writeBytes(path("a.md"), other);
    writeBytes(path("b.txt"), other);
    ASSERT_TRUE(QDir(dir.path()).mkdir("d"));
    writeBytes(path("d/c.txt"), kWorkedExample);
    // QFile::link takes the existing file first and the name of the link second: "link" leads to
    // the folder d, and d/a.txt leads to b.txt.
    ASSERT_TRUE(QFile::link(path("d"), path("link")));
    ASSERT_TRUE(QFile::link(path("b.txt"), path("d/a.txt")));

    // One run with two colliding inputs. The message repeats second, first and target in the
    // spelling of the arguments, so a path with "/./" or "/link/../" must come back unchanged.
    struct Row {
        Strings arguments;
        QString second;  // as given
        QString first;
        QString target;
        QByteArray kept;  // what the target holds after the run
    };
    // The rows reach one result by the same name twice, by a "." in the path, through a linked
    // folder, through ".." after a link, and by two sources whose names differ only in the
    // extension, since a.txt and a.md both become [S]a.epub. Comparing the paths as text would
    // catch just the first and the last.
    const Row rows[] = {
        {{str(path("a.txt")), str(path("a.txt"))}, path("a.txt"), path("a.txt"), path("[S]a.txt"), kWorkedExampleSaved},
        {{str(path("a.txt")), str(dir.path() + "/./a.txt")}, dir.path() + "/./a.txt", path("a.txt"), dir.path() + "/./[S]a.txt",
         kWorkedExampleSaved},
        {{str(path("d/c.txt")), str(path("link/c.txt"))}, path("link/c.txt"), path("d/c.txt"), path("link/[S]c.txt"),
         kWorkedExampleSaved},
        {{str(path("d/c.txt")), str(dir.path() + "/link/../d/c.txt")}, dir.path() + "/link/../d/c.txt", path("d/c.txt"),
         dir.path() + "/link/../d/[S]c.txt", kWorkedExampleSaved},
        {{"--epub", str(path("a.txt")), str(path("a.md"))}, path("a.md"), path("a.txt"), path("[S]a.epub"), {}},
    };
    // The rows share one folder, so results of earlier rows are still there. That does not cause a
    // refusal: only a result written in the same run counts, and an older one is replaced.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const Outcome r = run(row.arguments);
        EXPECT_EQ(r.status, cli::kSomeFailed);
        EXPECT_EQ(r.err, "\"" + str(row.second) + "\" is not converted: its result \"" + str(row.target)
                             + "\" was written for \"" + str(row.first) + "\" in this run.\n");
        // One report line, for the first input; the refused one is not reported as converted.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        // An empty value marks the book row, whose content is compared after the loop instead.
        if (!row.kept.isEmpty()) {
            EXPECT_EQ(readBytes(row.target), row.kept);
        }
    }
    // The book is the first file's.
    const QByteArray book = readBytes(path("[S]a.epub"));
    // The first file is converted again on its own, to standard output, and has to give the same
    // bytes. This shows that a.md did not overwrite the book, and it relies on a book coming out
    // identical in every run.
    const Outcome again = run({"--epub", "-o", "-", str(path("a.txt"))});
    EXPECT_EQ(book.toStdString(), again.out);

    // Different files in one folder, and the text next to a book of the same stem, all go.
    const Outcome distinct = run({str(path("a.txt")), str(path("b.txt")), str(path("d/a.txt"))});
    EXPECT_EQ(distinct.status, cli::kAllWritten) << distinct.err;
    // Both books are called [S]a.epub but belong in different folders, so an equal file name alone
    // is no collision.
    const Outcome mixed = run({"--epub", str(path("a.txt")), str(path("d/a.txt"))});
    EXPECT_EQ(mixed.status, cli::kAllWritten) << mixed.err;
}

TEST(CompanionInfo, VersionAndHelp)
{
    const Outcome version = run({"--version"});
    // Help and version end with the status of a successful run although no file is written.
    EXPECT_EQ(version.status, cli::kAllWritten);
    EXPECT_EQ(version.out, "1.2.3.45\n");
    EXPECT_EQ(version.err, "");

    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, cli::kAllWritten);
    EXPECT_EQ(help.out.rfind("Usage: quillmend-convert [OPTIONS] FILE...\n", 0), 0u);
    EXPECT_EQ(help.err, "");
}

// The companion must give what the passes give for any text under any options: the pane's
// text after the load rules and the pass-by-pass conversion, and the status bar's report.
TEST_F(Companion, SameAsTheWindowForRandomTextsAndOptions)
{
    // The fixed seed makes each run produce the same 150 cases. Values are taken with % from
    // mt19937, whose sequence the standard fixes, while the standard distributions may differ
    // between libraries. Adding or removing a draw changes all cases after it.
    std::mt19937 random(20260);
    // "\r\n" is listed three times to make line breaks more frequent. B0 41 is one character whose
    // second byte equals the letter A, which goes wrong if the text is handled byte by byte. The
    // NUL needs its explicit length, or the piece would be empty.
    const std::vector<QByteArray> pieces = {
        "\r\n", "\r\n", "\r\n", "\n", "\r", " ", " ", "  ", "\t", ".", "\"", "'", "(", "-", "7", "A", "a",
        "\xB0\xA1", "\xB0\x41", "\xA1\xA4", "\xA1\xB9", "\xA1\xB8", "\xA1\xB0", "\xA1\xB1", "\x0b",
        "word", "\xC7\xD1\xB1\xDB", QByteArray("\0", 1),
    };
    // These are UTF-8, as on a command line. Most become one or two bytes in code page 949, while
    // é lies outside it and becomes '?'.
    const std::vector<std::string> setChars = {".", "!", "?", "A", "7", "(", "\"", "」", "「", "“", "”",
                                               "·", "가", "é"};
    const Strings switches = {"--no-merge-double-breaks", "--no-merge-blanks", "--single-breaks",
                              "--no-digit-line-ends", "--mark-joins", "--keep-indent",
                              "--keep-trailing-blanks"};

    for (int round = 0; round < 150; ++round) {
        QByteArray raw;
        // Between 0 and 59 pieces. Empty and very short texts are wanted, because they exercise
        // the refusals checked further down.
        const int count = int(random() % 60);
        for (int i = 0; i < count; ++i)
            raw += pieces[random() % pieces.size()];

        Strings arguments;
        quill::Options options;
        for (std::size_t s = 0; s < switches.size(); ++s)
            if (random() % 3 == 0)
                arguments.push_back(switches[s]);
        // The options are read back from the arguments, so the two cannot disagree. The indexes
        // follow the order of the switches list, and markJoins is the only one turned on by its
        // switch. Character sets and the file name are added to the arguments later.
        options.mergeDoubleBreaks = !std::count(arguments.begin(), arguments.end(), switches[0]);
        options.mergeBlanks = !std::count(arguments.begin(), arguments.end(), switches[1]);
        options.doubleBreaks = !std::count(arguments.begin(), arguments.end(), switches[2]);
        options.digitLineEnds = !std::count(arguments.begin(), arguments.end(), switches[3]);
        options.markJoins = std::count(arguments.begin(), arguments.end(), switches[4]) > 0;
        options.removeIndent = !std::count(arguments.begin(), arguments.end(), switches[5]);
        options.removeTrailingBlanks = !std::count(arguments.begin(), arguments.end(), switches[6]);
        // Each flag travels with a pointer to the set it fills, so the assignment at the end of
        // the loop changes options itself.
        for (auto [flag, set] : {std::pair{"--line-end=", &options.lineEnd},
                                 std::pair{"--line-start=", &options.lineStart}}) {
            if (random() % 2)
                continue;  // keep the default set
            std::string chars;
            // Zero to three characters. With zero the argument is just "--line-end=" or
            // "--line-start=", which clears the set instead of keeping the default.
            for (int n = int(random() % 4); n > 0; --n)
                chars += setChars[random() % setChars.size()];
            arguments.push_back(flag + chars);
            *set = platform::charSetFromText(QString::fromStdString(chars));  // as the edit gives it
        }

        // A new name for every round, so the check that a refused text has no result cannot be
        // upset by a file from an earlier round.
        const QString file = path(QStringLiteral("r%1.txt").arg(round));
        writeBytes(file, raw);
        arguments.push_back(str(file));
        SCOPED_TRACE(testing::PrintToString(arguments));
        SCOPED_TRACE(testing::PrintToString(raw.toStdString()));

        const Outcome r = run(arguments);
        const std::string source = text::applyLoadRules(raw.toStdString());
        // The expected result is computed here from the loaded text and the options, without the
        // program. It also decides whether this round must end in a refusal or in a written file.
        const files::Result expected = testsupport::referenceResult(source, options);
        const QString target = path(QStringLiteral("[S]r%1.txt").arg(round));
        const std::string name = QStringLiteral("r%1.txt").arg(round).toStdString();
        if (!expected.ok()) {
            // The checks in this loop are fatal, so the test ends at the first round that differs,
            // with its arguments and source bytes printed by the traces above.
            ASSERT_EQ(r.status, cli::kSomeFailed);
            // Notes on bytes the text cannot show may come before the refusal.
            ASSERT_TRUE(r.err.ends_with("\n" + name + ": " + cli::refusalMessage(expected.refusal).toStdString() + "\n")
                        || r.err == name + ": " + cli::refusalMessage(expected.refusal).toStdString() + "\n")
                << r.err;
            ASSERT_FALSE(QFile::exists(target));
            continue;
        }
        ASSERT_EQ(r.status, cli::kAllWritten) << r.err;
        ASSERT_EQ(readBytes(target), expected.text);
        ASSERT_EQ(r.out, testsupport::companionReport(name, source.size(), std::size_t(expected.text.size())) + "\n");
    }
}

}  // namespace

namespace {

// Writes bytes under a name given as bytes, which QString could not carry.
void writeNamed(const std::string& name, const QByteArray& bytes)
{
    // std::ofstream hands the bytes of the name to the system unchanged. A failed ASSERT here only
    // leaves this helper; the calling test goes on.
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.constData(), bytes.size());
    ASSERT_TRUE(out.good()) << name;
}

// A file that cannot be opened reads as empty, so a missing result appears as a mismatch in the
// caller's comparison.
QByteArray readNamed(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return QByteArray::fromStdString(s.str());
}

// Names in code page 949 bytes, as archives made on Windows hold them: the file with exactly
// those bytes is read, its result named from them, and messages show the name in Hangul.
TEST_F(Companion, NamesInCodePage949BytesAreOpenedAsGiven)
{
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/";
    // Kept in a string of its own because a hex escape takes every hex digit that follows: written
    // in one literal, "\xDB" and the "2" of the second name would merge into a single escape.
    const std::string hangul = "\xC7\xD1\xB1\xDB";  // 한글 in code page 949
    writeNamed(folder + hangul + ".txt", kWorkedExample);
    writeNamed(folder + "[S]" + hangul + "2.txt", "old result\r\n");
    writeNamed(folder + hangul + "2.txt", kWorkedExample);

    const Outcome r = run({folder + hangul + ".txt", folder + hangul + "2.txt"});
    EXPECT_EQ(r.status, cli::kAllWritten) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readNamed(folder + "[S]" + hangul + ".txt"), kWorkedExampleSaved);
    EXPECT_EQ(readNamed(folder + "[S]" + hangul + "2.txt"), kWorkedExampleSaved);
    // The names on disk keep their code page 949 bytes, while the report shows the same names in
    // UTF-8.
    EXPECT_EQ(r.out, testsupport::companionReport("한글.txt", kWorkedExample.size(), kWorkedExampleSaved.size()) + "\n"
                         + testsupport::companionReport("한글2.txt", kWorkedExample.size(), kWorkedExampleSaved.size()) + "\n");
    const auto count = [&] {
        // Two sources and two results make 4. The old result is replaced under its own name and
        // does not add an entry.
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    EXPECT_EQ(count(), 4) << "no temporary file is left";

    // Errors name the file as it can be shown.
    const Outcome missing = run({folder + "\xBE\xF8\xC0\xBD.txt"});  // 없음
    EXPECT_EQ(missing.status, cli::kSomeFailed);
    EXPECT_EQ(missing.err, "Cannot open file \"" + folder + "없음.txt\". No such file or directory.\n");
    // The -o path follows the same rule as the inputs: both its folder and its file name are given
    // in code page 949 bytes and shown in Hangul.
    const Outcome noFolder = run({"-o", folder + "\xBE\xF8\xC0\xBD/" + hangul + ".txt", folder + hangul + ".txt"});
    EXPECT_EQ(noFolder.err, "Cannot create file \"" + folder + "없음/한글.txt\". No such file or directory.\n");
    writeNamed(folder + hangul + "3.txt", kWorkedExample);
    ::mkdir((folder + "[S]" + hangul + "3.txt").c_str(), 0700);
    // The folder standing where the result belongs was made with ::mkdir, which takes the name as
    // raw bytes. Here the system's reason is compared as well.
    const Outcome folderTarget = run({folder + hangul + "3.txt"});
    EXPECT_EQ(folderTarget.err, "Cannot create file \"" + folder + "[S]한글3.txt\". Is a directory.\n");

    // QTemporaryDir cannot list names that are no UTF-8.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
}

}  // namespace
