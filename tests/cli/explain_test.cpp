// quillmend-convert --explain: the wrap it found and every break's decision and rule, as text
// for a person and as rows for scripts, and no result written.
#include "cli/args.h"
#include "tests/support/companionrun.h"
#include "testkit/cutfile.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

namespace {

using testsupport::writeBytes;

TEST(ParseArgs, ExplainFormsAndErrors)
{
    const auto text = std::get<cli::Args>(cli::parseArgs({"--explain", "a.txt"}));
    EXPECT_EQ(text.explain, cli::Explain::Text);
    EXPECT_EQ(std::get<cli::Args>(cli::parseArgs({"--explain=tsv", "a.txt"})).explain, cli::Explain::Tsv);
    EXPECT_EQ(std::get<cli::Args>(cli::parseArgs({"a.txt"})).explain, cli::Explain::Off);
    EXPECT_TRUE(std::holds_alternative<cli::UsageError>(cli::parseArgs({"--explain=json", "a.txt"})));
    EXPECT_TRUE(std::holds_alternative<cli::UsageError>(cli::parseArgs({"--explain", "-o", "x", "a.txt"})));
    EXPECT_NE(cli::usageText().find("--explain"), std::string::npos);
}

class Explain : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    int run(const std::vector<std::string>& arguments)
    {
        testsupport::CompanionOutcome outcome = testsupport::runCompanion(arguments);
        out = std::move(outcome.out);
        err = std::move(outcome.err);
        return outcome.status;
    }
    // The rows of one record kind, split at tabs.
    std::vector<std::vector<std::string>> rows(const std::string& kind) const
    {
        std::vector<std::vector<std::string>> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> cells;
            std::istringstream split(line);
            for (std::string cell; std::getline(split, cell, '\t');)
                cells.push_back(cell);
            if (line.ends_with('\t'))
                cells.emplace_back();  // an empty last cell
            if (!cells.empty() && cells[0] == kind)
                found.push_back(cells);
        }
        return found;
    }
    QTemporaryDir dir;
    std::string out;
    std::string err;
};

TEST_F(Explain, RowsNameTheWrapAndDecideEveryBreakAsTheConversionDoes)
{
    writeBytes(dir.filePath("cut.txt"), QByteArray(testsupport::kCutDropped.data(), qsizetype(testsupport::kCutDropped.size())));
    ASSERT_EQ(run({"--explain=tsv", path("cut.txt")}), cli::kAllWritten) << err;
    EXPECT_FALSE(QFile::exists(dir.filePath("[S]cut.txt")));

    std::map<std::string, std::string> style;
    // Every hypothesis a row with its verdict; one unit taken, and one row of what the file
    // is wins: the one the style names.
    std::vector<std::string> taken;
    std::vector<std::string> winners;
    int hypotheses = 0;
    for (const auto& r : rows("style")) {
        style[r.at(1)] = r.at(2);
        if (r.at(1) != "hypothesis")
            continue;
        ++hypotheses;
        ASSERT_GE(r.size(), 9u) << out;
        EXPECT_TRUE(r.at(6) == "fits" || r.at(6) == "rejected") << r.at(6);
        if (r.back() == "winner")
            (r.at(2) == "wrapped" ? taken : winners).push_back(r.at(2) + " " + r.at(3) + " " + r.at(4));
    }
    EXPECT_EQ(hypotheses, 8) << out;  // three units, three kinds, by hand, none
    EXPECT_EQ(taken, std::vector<std::string>{"wrapped columns 20"}) << out;
    EXPECT_EQ(winners, std::vector<std::string>{"cut-drop columns 20"}) << out;
    EXPECT_EQ(style["chosen-by"], "cut-at-edge");
    EXPECT_EQ(style["unit-chosen-by"], "first-unit");
    EXPECT_EQ(style["kind"], "cut-drop");
    EXPECT_EQ(style["unit"], "columns");
    EXPECT_EQ(style["width"], "20");

    // One row for each of the nine breaks, with its decision, rule, confidence and the two
    // line ends; the paragraphs they make are those of the conversion.
    const auto breaks = rows("break");
    ASSERT_EQ(breaks.size(), 9u) << out;
    int paragraphs = 1;
    for (const auto& b : breaks) {
        ASSERT_GE(b.size(), 9u);
        EXPECT_TRUE(b[2] == "paragraph" || b[2] == "space" || b[2] == "glue") << b[2];
        EXPECT_FALSE(b[3].empty());
        EXPECT_GT(std::stod(b[4]), 0.0);
        paragraphs += b[2] == "paragraph";
        if (b[6] == "그는 한참 조용히 살") {
            EXPECT_EQ(b[1], "5");
            EXPECT_EQ(b[7], "피는 척했다. 그날 밤");
            EXPECT_EQ(b[2], "glue");
            EXPECT_NE(b[8].find("left=살 right=피는"), std::string::npos) << b[8];
        }
    }
    EXPECT_EQ(paragraphs, 3);

    ASSERT_EQ(run({"--smart", "-o", "-", path("cut.txt")}), cli::kAllWritten) << err;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2 * paragraphs - 1) << out;
}

// A code page 949 lead byte takes the line feed after it into its line: the rows still stay
// one a line, with their nine cells.
TEST_F(Explain, ALineFeedInsideALineKeepsEachRowOnOneLine)
{
    const auto encode = [](std::string_view utf8) -> QByteArray {
        return QStringEncoder("windows-949").encode(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    };
    QByteArray cp949 = encode(testsupport::kCutDropped);
    cp949.replace(encode("그날 밤"), encode("그날 ") + "\xB0\n");
    ASSERT_TRUE(cp949.contains("\xB0\n"));
    writeBytes(dir.filePath("lf.txt"), cp949);
    ASSERT_EQ(run({"--explain=tsv", "--encoding=cp949", path("lf.txt")}), cli::kAllWritten) << err;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.starts_with("#record\t") || line.starts_with("style\t") || line.starts_with("break\t")) << line;
    const auto breaks = rows("break");
    ASSERT_EQ(breaks.size(), 9u) << out;
    for (const auto& b : breaks)
        EXPECT_EQ(b.size(), 9u) << out;
}

TEST_F(Explain, TextSaysWhyForAPerson)
{
    writeBytes(dir.filePath("cut.txt"), QByteArray(testsupport::kCutDropped.data(), qsizetype(testsupport::kCutDropped.size())));
    ASSERT_EQ(run({"--explain", path("cut.txt")}), cli::kAllWritten) << err;
    EXPECT_NE(out.find("a cut that dropped the blank it fell on at 20 columns"), std::string::npos) << out;
    EXPECT_NE(out.find("Chosen by cut-at-edge: "), std::string::npos) << out;
    EXPECT_NE(out.find("cut-keep at 20 columns"), std::string::npos) << out;
    EXPECT_NE(out.find("no-blanks-kept: "), std::string::npos) << out;
    EXPECT_NE(out.find("그는 한참 조용히 살 | 피는 척했다. 그날 밤"), std::string::npos) << out;
    EXPECT_NE(out.find("9 line breaks"), std::string::npos) << out;
}

TEST_F(Explain, AFileWithoutAWrapSaysTheRulesDecide)
{
    writeBytes(dir.filePath("flat.txt"), "\xEA\xB0\x80.\r\n\xEB\x82\x98\r\n\xEB\x8B\xA4\r\n");
    ASSERT_EQ(run({"--explain=tsv", path("flat.txt")}), cli::kAllWritten) << err;
    std::map<std::string, std::string> style;
    for (const auto& r : rows("style"))
        style[r.at(1)] = r.at(2);
    EXPECT_EQ(style["kind"], "none");
    EXPECT_EQ(style["chosen-by"], "too-few-lines");
    EXPECT_FALSE(style["rules-kept"].empty());
    EXPECT_TRUE(rows("break").empty());
}

// Lines of any length broken inside sentences, blank lines between paragraphs: the header
// names the file broken by hand with its figures, and only blank lines end paragraphs.
TEST_F(Explain, AFileBrokenByHandSaysSoWithItsFigures)
{
    const std::string paragraph = "여태 프로그래밍 언어 디자인에 있어\r\n저수준 제어와 고수준 문법은\r\n"
                                  "양립하기 어려웠으며, 메모리 제어 등\r\n"
                                  "저수준을 세부적으로 제어할 땐 온갖 귀찮은 것들이 동반했습니다.\r\n";
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += (i ? "\r\n" : "") + paragraph;
    writeBytes(dir.filePath("hand.txt"), QByteArray(text.data(), qsizetype(text.size())));
    ASSERT_EQ(run({"--explain=tsv", path("hand.txt")}), cli::kAllWritten) << err;
    std::map<std::string, std::string> style;
    for (const auto& r : rows("style"))
        style[r.at(1)] = r.size() > 2 ? r.at(2) : "";
    EXPECT_EQ(style["kind"], "by-hand") << out;
    EXPECT_EQ(style["broken-in-sentence"], "15") << out;
    int paragraphs = 1;
    for (const auto& b : rows("break"))
        paragraphs += b.at(2) == "paragraph";
    EXPECT_EQ(paragraphs, 5) << out;

    ASSERT_EQ(run({"--explain", path("hand.txt")}), cli::kAllWritten) << err;
    EXPECT_NE(out.find("no width, lines broken by hand: 15 of the 15 lines followed by a text line end no sentence"),
              std::string::npos)
        << out;
}

}  // namespace
