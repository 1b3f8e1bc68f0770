// quillmend-convert with --encoding and --smart, on real files in a temporary folder.
#include "tests/support/companionrun.h"
#include "tests/support/testfiles.h"
#include "testkit/joinvariants.h"
#include "cli/args.h"
#include "convert/convert.h"
#include "adapters/hunspell/hunspelldictionary.h"
#include "tests/support/expectedsave.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using testsupport::expectedSave;
using testsupport::kWorkedExample;
using testsupport::kWorkedExampleSaved;
using testsupport::readBytes;
using testsupport::writeBytes;

using Outcome = testsupport::CompanionOutcome;

// Checks how the converter recognises, keeps and reports a file's encoding, how --smart joins
// lines cut at a width, and how the Korean dictionary is found. A typical test writes exact bytes
// into the fixture's folder, runs the companion on them and compares status, standard output,
// standard error and the saved bytes. Without -o the result lands beside its input as "[S]" plus
// the name; with "-o -" it goes to standard output and the size report moves to standard error.
// The dictionary fixture builds on this one and sets DICPATH before a run, since the search reads
// it from this process's environment.
class Encodings : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on to write files to an
    // invalid folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    Outcome run(const std::vector<std::string>& arguments) { return testsupport::runCompanion(arguments); }
    // gtest builds a new fixture for each test, so tests can reuse names such as u.txt without
    // meeting each other's files. The folder and its contents go when the fixture is destroyed.
    QTemporaryDir dir;
};

// "각." then LF: in UTF-8 the last byte of 각 is 81, which code page 949 reads as a lead
// byte that would swallow the line break.
const QByteArray kUtf8Lines = "\xEA\xB0\x81.\n\xEB\x82\x98\n\xEB\x8B\xA4\n";

// One run mixes three inputs, so the encoding has to be settled for each file and not once for the
// run.
TEST_F(Encodings, AutoSavesUtf8InUtf8AndCp949AsBefore)
{
    writeBytes(dir.filePath("cp.txt"), kWorkedExample);
    writeBytes(dir.filePath("u.txt"), kUtf8Lines);
    writeBytes(dir.filePath("bom.txt"), "\xEF\xBB\xBF" + kUtf8Lines);
    const Outcome r = run({path("cp.txt"), path("u.txt"), path("bom.txt")});
    EXPECT_EQ(r.status, cli::kAllWritten) << r.err;
    EXPECT_EQ(readBytes(dir.filePath("[S]cp.txt")), kWorkedExampleSaved);
    // The full stop after 각 ends a paragraph, which gives the blank line. 나 ends no sentence, so
    // its break turns into a space, and 다 keeps a space before the final CR LF. Line ends become
    // CR LF although the input had bare LF.
    EXPECT_EQ(readBytes(dir.filePath("[S]u.txt")), "\xEA\xB0\x81.\r\n\r\n\xEB\x82\x98 \xEB\x8B\xA4 \r\n");
    // Same text as u.txt, with the mark kept once at the very front.
    EXPECT_EQ(readBytes(dir.filePath("[S]bom.txt")), "\xEF\xBB\xBF\xEA\xB0\x81.\r\n\r\n\xEB\x82\x98 \xEB\x8B\xA4 \r\n");
}

TEST_F(Encodings, ATextTakenAsCp949IsReadAsTheWindowReadsIt)
{
    // Its lead bytes take the line breaks along, so too few lines are left: refused.
    writeBytes(dir.filePath("u.txt"), kUtf8Lines);
    const Outcome r = run({"--encoding=cp949", "-o", "-", path("u.txt")});
    EXPECT_EQ(r.status, cli::kSomeFailed);
    // Offsets count bytes from 0: EA B0 passes as one two-byte character, so 81 at offset 2 is the
    // first bad byte. The comparison covers the whole of standard error, so a refused file must
    // give these two lines and no size report.
    EXPECT_EQ(r.err, "u.txt: 3 bytes not valid code page 949, the first on line 1 at offset 2; kept as they are\n"
                     "u.txt: Check the file's content and its code page.\n");

    // The same three lines, this time really in code page 949. They convert under the same option,
    // which shows that the refusal above came from the misread bytes and not from forcing the
    // encoding.
    const QByteArray cp949 = "\xB0\xA2.\n\xB3\xAA\n\xB4\xD9\n";  // 각. 나 다
    writeBytes(dir.filePath("c.txt"), cp949);
    const Outcome c = run({"--encoding=cp949", "-o", "-", path("c.txt")});
    EXPECT_EQ(QByteArray::fromStdString(c.out), expectedSave(cp949));
}

TEST_F(Encodings, UsageErrors)
{
    writeBytes(dir.filePath("a.txt"), kWorkedExample);
    // The second case has no "=": --encoding also accepts its value as the next argument, so the
    // path is taken for the value. The third gives a value to --smart, which is a plain switch.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--encoding=latin1", path("a.txt")},
          std::vector<std::string>{"--encoding", path("a.txt")},
          std::vector<std::string>{"--smart=yes", path("a.txt")}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, cli::kUsage) << args[0];
        EXPECT_EQ(r.out, "");
    }
    const Outcome r = run({"--encoding=latin1", path("a.txt")});
    // Only the first line is compared, because a usage error goes on with a hint about --help.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "quillmend-convert: the value of --encoding is auto, cp949 or utf-8, not latin1");
}

TEST_F(Encodings, ArgumentsReachTheOptions)
{
    const auto parsed = cli::parseArgs({"--smart", "--encoding", "utf-8", "--line-end=다」", "f.txt"});
    // std::get throws when the variant holds the other type, so a usage error has to stop the test
    // here.
    ASSERT_TRUE(std::holds_alternative<cli::Args>(parsed));
    const cli::Args& a = std::get<cli::Args>(parsed);
    EXPECT_TRUE(a.smart);
    EXPECT_EQ(a.encoding, quill::Encoding::Utf8);
    // One argument holds a set of characters, kept in two encodings: 다 and 」 as UTF-8 here, and as
    // B4 D9 and A1 B9 in code page 949 below. A change to the splitting must keep both sets in
    // step.
    EXPECT_EQ(a.lineEndUtf8, (quill::CharSet{"다", "」"}));
    EXPECT_EQ(a.options.lineEnd, (quill::CharSet{"\xB4\xD9", "\xA1\xB9"}));
    const cli::Args plain = std::get<cli::Args>(cli::parseArgs({"f.txt"}));
    EXPECT_FALSE(plain.smart);
    EXPECT_EQ(plain.encoding, quill::Encoding::Auto);
}

TEST_F(Encodings, SmartJoinsLinesCutAtAFixedWidth)
{
    // Cut every 20 columns, the blank at each cut kept: words run on across the breaks.
    const QByteArray text = QByteArrayLiteral(
        "마을 사람들은 조용히\n"
        " 문을 닫았다. 그는 \n"
        "다시 길을 떠났다. 밤\n"
        "이 깊었다.\n"
        "눈을 떴다. 아무도 없\n"
        "었다. 바람이 불어 창\n"
        "문이 흔들렸다.\n"
        "아침이 왔다.\n");
    // A Hangul syllable takes two columns, so the first line is 4+1+8+1+6 = 20. The second stops
    // at 19 because the next syllable would reach 21. Lines well short of 20, such as "이 깊었다.",
    // are where paragraphs end.
    writeBytes(dir.filePath("cut.txt"), text);
    const Outcome rules = run({"-o", "-", path("cut.txt")});
    const Outcome smart = run({"--smart", "-o", "-", path("cut.txt")});
    EXPECT_EQ(smart.status, cli::kAllWritten) << smart.err;
    // Blanks come from the input alone: "그는 " already ends in one, so nothing is added before
    // "다시", while "밤" and "이" are glued into one word.
    EXPECT_EQ(smart.out,
              "마을 사람들은 조용히 문을 닫았다. 그는 다시 길을 떠났다. 밤이 깊었다.\r\n\r\n"
              "눈을 떴다. 아무도 없었다. 바람이 불어 창문이 흔들렸다.\r\n\r\n"
              "아침이 왔다.\r\n");
    // Guards the sample itself: if the plain rules gave the same text, the test would say nothing
    // about --smart.
    EXPECT_NE(rules.out, smart.out);
}

std::string str(const QString& s)
{
    return s.toStdString();
}

// "가나다", "라마바", "사아자" on three CR LF lines.
const QByteArray kThreeLines("\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4\r\n\xEB\x9D\xBC\xEB\xA7\x88\xEB\xB0\x94\r\n"
                             "\xEC\x82\xAC\xEC\x95\x84\xEC\x9E\x90\r\n");

// One bad byte does not turn a UTF-8 file into code page 949: the paragraphs are those of the
// clean file, the bytes are kept, and standard error says how many and where the first is.
TEST_F(Encodings, FaultyUtf8IsReadAsUtf8WithAWarning)
{
    writeBytes(dir.filePath("clean.txt"), kThreeLines);
    // ED 95 begins a three-byte UTF-8 character whose last byte is absent. Each line of
    // kThreeLines is 9 bytes plus CR LF, so the pair starts at 3 * 11 = 33, on a fourth line.
    writeBytes(dir.filePath("cut.txt"), kThreeLines + "\xED\x95");
    writeBytes(dir.filePath("stray.txt"), kThreeLines.left(14) + "\xFF" + kThreeLines.mid(14));
    const Outcome clean = run({"-o", "-", path("clean.txt")});
    ASSERT_EQ(clean.status, cli::kAllWritten);
    const Outcome cut = run({"-o", "-", path("cut.txt")});
    EXPECT_EQ(cut.status, cli::kAllWritten);
    // Taking 2 bytes off drops the final CR LF. The bad pair then follows as a last line joined to
    // the same paragraph, and the line end comes after it.
    EXPECT_EQ(cut.out, clean.out.substr(0, clean.out.size() - 2) + "\xED\x95\r\n");
    // Only the start is compared, because with "-o -" the size report follows on standard error.
    EXPECT_TRUE(cut.err.starts_with("cut.txt: 2 bytes not valid UTF-8, the first on line 4 at offset 33; kept as they are\n"))
        << cut.err;
    const Outcome stray = run({"-o", "-", path("stray.txt")});
    std::string out = stray.out;
    // Must stay fatal and come before the erase: std::string::erase throws when it is given npos
    // as its position.
    ASSERT_NE(out.find('\xFF'), std::string::npos);
    EXPECT_EQ(out.erase(out.find('\xFF'), 1), clean.out);
    EXPECT_TRUE(stray.err.starts_with("stray.txt: 1 byte not valid UTF-8, the first on line 2 at offset 14; kept as they are\n"))
        << stray.err;
    // Clean files, and code page 949 ones, say nothing more than the size report.
    EXPECT_EQ(clean.err.find("not valid"), std::string::npos);
    writeBytes(dir.filePath("cp.txt"), kWorkedExample);
    // No -o here, so the size report goes to standard output and standard error has to be quite
    // empty.
    EXPECT_EQ(run({path("cp.txt")}).err, "");

    // Forced to UTF-8, the same file says the same.
    writeBytes(dir.filePath("forced.txt"), "a\r\n\xB0\xA1\r\nb\r\n");
    const Outcome forced = run({"--encoding=utf-8", "-o", "-", path("forced.txt")});
    EXPECT_TRUE(forced.err.starts_with("forced.txt: 2 bytes not valid UTF-8, the first on line 2 at offset 3; kept as they are\n"))
        << forced.err;
}

// A UTF-16 file with its mark converts and comes back in UTF-16 with the same mark.
TEST_F(Encodings, Utf16ConvertsAndIsWrittenBackInUtf16)
{
    for (const auto converter : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        // The return type is spelled out because encode() gives a lazy proxy that refers to the
        // encoder. Naming QByteArray does the conversion while the encoder still exists.
        const auto encode = [converter](const QByteArray& utf8) -> QByteArray {
            QStringEncoder encoder(converter, QStringConverter::Flag::WriteBom);
            return encoder.encode(QString::fromUtf8(utf8));
        };
        writeBytes(dir.filePath("u8.txt"), kThreeLines);
        writeBytes(dir.filePath("u16.txt"), encode(kThreeLines));
        const Outcome utf8 = run({"-o", "-", path("u8.txt")});
        const Outcome r = run({path("u16.txt")});
        EXPECT_EQ(r.status, cli::kAllWritten) << r.err;
        EXPECT_EQ(r.err, "");
        // The UTF-8 run serves as the reference: its result, encoded with the same byte order and
        // mark, must equal the saved file byte for byte. Paragraphs therefore cannot depend on the
        // encoding.
        EXPECT_EQ(readBytes(dir.filePath("[S]u16.txt")), encode(QByteArray::fromStdString(utf8.out)));
        // The sizes are those of the UTF-16 file and of the UTF-16 result, not of their UTF-8.
        EXPECT_EQ(r.out, testsupport::companionReport("u16.txt", std::size_t(encode(kThreeLines).size()),
                                           std::size_t(readBytes(dir.filePath("[S]u16.txt")).size()))
                             + "\n");
    }
}

// A dictionary folder the test makes: ko_KR.aff, and a .dic as given (none when null).
class Dictionaries : public Encodings {
protected:
    // The environment belongs to the whole process, so a DICPATH left behind would reach later
    // tests. A variable that was unset is removed again, not set to an empty string.
    void TearDown() override
    {
        if (old_)
            setenv("DICPATH", old_->c_str(), 1);
        else
            unsetenv("DICPATH");
    }
    // The .aff file is written in each case, so the dictionary is found and only its .dic can be
    // at fault. A null dic writes none, "" writes an empty file, and dicIsFolder wins over dic.
    QString dictionary(const char* name, const char* dic, bool dicIsFolder = false)
    {
        const QString folder = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        writeBytes(folder + "/ko_KR.aff", "SET UTF-8\n");
        if (dicIsFolder)
            EXPECT_TRUE(QDir().mkpath(folder + "/ko_KR.dic"));
        else if (dic)
            writeBytes(folder + "/ko_KR.dic", dic);
        return folder;
    }
    void useDicpath(const QString& folders) { setenv("DICPATH", folders.toLocal8Bit().constData(), 1); }

    // The story cut at 60 bytes with the blank at each cut dropped: the mode asks the dictionary.
    std::string cutStory()
    {
        std::ifstream in(QUILLMEND_FIXTURES "/dongbaekkot-utf8.txt", std::ios::binary);
        std::stringstream story;
        story << in.rdbuf();
        std::vector<std::string> paragraphs;
        // Recoding comes before wrapping because the width counts bytes: 60 bytes hold 30 Hangul
        // syllables in code page 949 but only 20 in UTF-8.
        for (const std::string& p : joinbench::paragraphs(story.str()))
            paragraphs.push_back(joinbench::recode(p, "UTF-8", "CP949"));
        writeBytes(dir.filePath("story.txt"),
                   QByteArray::fromStdString(joinbench::wrap(paragraphs, {joinbench::Style::CutDrop, 60, joinbench::Indent::Two, true})));
        return path("story.txt");
    }

private:
    // Read while the fixture is constructed, before a test body can call useDicpath. The value is
    // copied, since a later setenv may invalidate the pointer that getenv returned.
    std::optional<std::string> old_ = std::getenv("DICPATH") ? std::optional<std::string>(std::getenv("DICPATH"))
                                                             : std::nullopt;
};

TEST_F(Dictionaries, OneThatCannotBeReadIsReportedOnce)
{
    if (!quill::HunspellDictionary::supported())
        GTEST_SKIP() << "built without Hunspell";
    const std::string story = cutStory();
    // A Hunspell .dic file starts with its number of entries, so the 8 must follow any change to
    // the word list.
    const std::string words = "8\n사람\n나라\n하늘\n어머니\n학교\n우리\n물\n사랑\n";
    const struct {
        const char* name;
        const char* dic;
        bool folder;
    } broken[] = {{"missing", nullptr, false}, {"empty", "", false}, {"folder", nullptr, true},
                  {"garbage", "\xFF\xFE\x01garbage\n\x80\x80\n", false}};
    for (const auto& b : broken) {
        const QString folder = dictionary(b.name, b.dic, b.folder);
        // Each case has a folder of its own, and the warning must name that folder. A dictionary
        // remembered from the case before would fail here.
        useDicpath(folder);
        const Outcome r = run({"--smart", "-o", path("a.txt"), story});
        // A dictionary that cannot be read costs only a warning; the story is still converted and
        // counts as written.
        EXPECT_EQ(r.status, cli::kAllWritten) << b.name;
        const std::string warning = "quillmend-convert: the Korean dictionary " + str(folder) + "/ko_KR.aff";
        EXPECT_TRUE(r.err.starts_with(warning)) << b.name << ": " << r.err;
        // Searching from position 1 steps over the warning checked above, so a second message from
        // the program would be found.
        EXPECT_EQ(r.err.find("quillmend-convert", 1), std::string::npos) << "said once: " << r.err;
    }
    // A dictionary that reads, found first in DICPATH, says nothing.
    const QString good = dictionary("good", words.c_str());
    // The first folder does not exist, so the search has to pass over it and go on to the next
    // entry.
    useDicpath(dir.filePath("none") + ":" + good);
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    ASSERT_TRUE(korean);
    EXPECT_EQ(korean->affPath(), str(good) + "/ko_KR.aff");
    const Outcome r = run({"--smart", "-o", path("b.txt"), story});
    EXPECT_EQ(r.err, "");
    // The pointer was taken before the run, so this also shows that the run loaded this same
    // shared object and not a copy.
    EXPECT_EQ(korean->state(), quill::HunspellDictionary::State::Loaded);
}

TEST(DictionarySearch, DicpathFirstThenTheUsualFolders)
{
    // Empty entries are dropped: "/a::/b/c:" splits into four parts, two of them empty, and leaves
    // /a and /b/c ahead of the usual folders.
    const std::vector<std::string> folders = quill::HunspellDictionary::searchFolders("/a::/b/c:");
    ASSERT_GE(folders.size(), 4u);
    EXPECT_EQ(folders[0], "/a");
    EXPECT_EQ(folders[1], "/b/c");
    EXPECT_EQ(folders[2], "/usr/share/hunspell");
    EXPECT_EQ(folders[3], "/usr/share/myspell");
    // Null stands for a DICPATH that is not set, which leaves the usual folders first.
    EXPECT_EQ(quill::HunspellDictionary::searchFolders(nullptr)[0], "/usr/share/hunspell");

    // ko_KR before ko in the same folder; the first folder with either wins.
    QTemporaryDir dir;
    const QString first = dir.filePath("first");
    const QString second = dir.filePath("second");
    QDir().mkpath(first);
    QDir().mkpath(second);
    writeBytes(first + "/ko.aff", "");
    writeBytes(second + "/ko_KR.aff", "");
    writeBytes(second + "/ko.aff", "");
    const std::string both = (first + ":" + second).toStdString();
    // The order of folders outranks the name: the first has only ko.aff, yet it wins over
    // ko_KR.aff in the second.
    EXPECT_EQ(quill::HunspellDictionary::findKorean(both.c_str())->first, first.toStdString() + "/ko.aff");
    const std::string one = second.toStdString();
    const auto found = quill::HunspellDictionary::findKorean(one.c_str());
    EXPECT_EQ(found->first, one + "/ko_KR.aff");
    // No .dic was created, so the search goes by the .aff file alone and derives this name from
    // it.
    EXPECT_EQ(found->second, one + "/ko_KR.dic");
}

}  // namespace
