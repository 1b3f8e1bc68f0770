// Chapter detection over whole texts: headings kept or refused by the lines around them and by
// the order of their numbers, in UTF-8 and in code page 949.
#include "testkit/chapternovel.h"
#include "testkit/joinvariants.h"
#include "structure/chapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>

namespace {

using quill::Encoding;
using quill::HeadingRule;

struct Case {
    const char* name;
    const char* text;  // UTF-8, LF line breaks
    std::vector<std::size_t> headings;  // lines, 0-based
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

std::string crlf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::vector<std::size_t> headingLines(const quill::ChapterMap& map)
{
    std::vector<std::size_t> lines;
    for (const quill::ChapterStart& c : map.chapters)
        lines.push_back(c.line);
    return lines;
}

class ChapterTest : public testing::TestWithParam<Case> {};

TEST_P(ChapterTest, FindsExactlyTheHeadings)
{
    const Case& c = GetParam();
    const std::string utf8 = crlf(c.text);
    const quill::ChapterMap map = quill::findChapters(utf8, Encoding::Utf8);
    EXPECT_EQ(headingLines(map), c.headings) << "UTF-8";
    const std::string cp949 = joinbench::recode(utf8, "UTF-8", "CP949");
    EXPECT_EQ(headingLines(quill::findChapters(cp949, Encoding::Cp949)), c.headings) << "cp949";
    // LF alone breaks lines too.
    EXPECT_EQ(headingLines(quill::findChapters(c.text, Encoding::Utf8)), c.headings) << "LF";
}

INSTANTIATE_TEST_SUITE_P(Texts, ChapterTest, testing::Values(
    Case{"BlankLinesAround",
         "프롤로그\n\n  봄이 왔다.\n\n제1화\n\n  그는 떠났다.\n\n제2화 동백꽃\n\n  끝.\n", {0, 4, 8}},
    Case{"NoBlankLinesAfterASentence",
         "1화\n  그는 걸었다.\n하늘이 맑았다.\n2화. 귀환\n  다음 날이었다.\n\"왜?\"\n3화\n\"어디 가?\"\n", {0, 3, 6}},
    // A line that ends in a range or a drawn-out word ends no sentence: the heading-like line
    // after it runs on from it.
    Case{"ARangeAboveEndsNoSentence",
         "1화\n  그는 걸었다. 길은 3~\n2화 남짓이었다\n  다음 날이었다.\n", {0}},
    Case{"WrappedMentionIsProse",
         "1화\n\n그는 소설을 읽었다. 그리고\n3화 - 마지막이 좋았다고\n말했다.\n", {0}},
    Case{"ParticlesAndCounts",
         "1화\n\n3화보다\n재미있었다.\n\n10장의\n종이.\n\n사진 10장\n\n2화\n\n끝.\n", {0, 10}},
    Case{"TableOfContentsIsARun",
         "목차\n1화 시작\n2화 만남\n3화 이별\n\n1화 시작\n\n본문.\n\n2화 만남\n\n본문.\n", {5, 9}},
    Case{"NumberOutOfOrder",
         "1화\n\n가.\n\n2화\n\n나.\n\n7화\n\n다.\n\n3화\n\n라.\n\n4화\n\n마.\n", {0, 4, 12, 16}},
    Case{"RestartsAfterAPart",
         "제1부\n\n1화\n\n가.\n\n2화\n\n나.\n\n제2부\n\n1화\n\n다.\n\n2화\n\n라.\n", {0, 2, 6, 10, 12, 16}},
    Case{"SplitChapterKeepsItsNumber",
         "5화 혈식 (1)\n\n가.\n\n5화 혈식 (2)\n\n나.\n\n6화\n\n다.\n", {0, 4, 8}},
    Case{"BareNumbersRunInOrder",
         "1\n\n가.\n\n2\n\n나.\n\n3\n\n다.\n", {0, 4, 8}},
    Case{"ALoneBareNumberIsProse", "그해는\n\n2024\n\n이었다.\n", {}},
    Case{"DottedNumbersInsideAParagraph", "준비물은\n1. 칼\n2. 밧줄\n이었다.\n", {}},
    Case{"Underlined", "동백꽃\n=====\n\n  본문.\n\n그 뒤\n-----\n\n  본문.\n", {0, 5}},
    Case{"SentenceOverARuleIsNoTitle", "  그는 떠났다.\n-----\n\n  본문.\n", {}},
    Case{"SceneBreaksAreNoChapters",
         "1화\n\n가.\n\n* * *\n\n나.\n\n◆◇◆\n\n2화\n\n라.\n", {0, 10}},
    Case{"NamedForms",
         "외전 1화\n\n가.\n\n외전 2화\n\n나.\n\n에필로그\n\n다.\n\n작가의 말\n\n라.\n", {0, 4, 8, 12}},
    Case{"NoHeadings", "  그는 걸었다.\n  하늘이 맑았다.\n", {}}));

TEST(Chapters, RulesAndShapesOfEveryLineAreKept)
{
    const std::string text = crlf("목차\n1화\n2화\n3화\n\n1화\n\n가\n3화 - 나\n다.\n\n* * *\n\n2화\n");
    const quill::ChapterMap map = quill::findChapters(text, Encoding::Utf8);
    ASSERT_EQ(map.lines.size(), 14u);
    EXPECT_EQ(map.lines[1].rule, HeadingRule::InRun);
    EXPECT_EQ(map.lines[5].rule, HeadingRule::Alone);
    EXPECT_EQ(map.lines[8].rule, HeadingRule::NotAlone);
    EXPECT_EQ(map.lines[11].shape, quill::LineShape::SceneBreak);
    EXPECT_EQ(map.lines[13].rule, HeadingRule::Alone);
    for (const auto& line : map.lines)
        EXPECT_STRNE(quill::headingRuleText(line.rule), "");
    ASSERT_EQ(map.chapters.size(), 2u);
    EXPECT_EQ(map.chapters[0].heading, "1화");
    EXPECT_EQ(text.substr(map.chapters[0].bodyBegin, 5), "\r\n\xEA\xB0\x80");
}

TEST(Chapters, APatternDecidesAlone)
{
    const std::string text = crlf("== 첫째 ==\n\n가.\n\n1화\n\n== 둘째 ==\n\n나.\n");
    const std::regex pattern("^== .* ==$");
    const quill::ChapterMap map = quill::findChapters(text, Encoding::Utf8, [&](std::string_view line) {
        return std::regex_search(line.begin(), line.end(), pattern);
    });
    EXPECT_EQ(headingLines(map), (std::vector<std::size_t>{0, 6}));
    EXPECT_EQ(map.lines[0].rule, HeadingRule::Pattern);
    EXPECT_EQ(map.chapters[1].heading, "== 둘째 ==");
}

// A novel of 300 chapters whose prose mentions chapters and counts at line starts.
TEST(Chapters, GeneratedNovelListsExactlyItsChapters)
{
    const testkit::ChapterNovel novel = testkit::generateChapterNovel(300, 6000);
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Cp949}) {
        const std::string text =
            encoding == Encoding::Utf8 ? novel.text : joinbench::recode(novel.text, "UTF-8", "CP949");
        const quill::ChapterMap map = quill::findChapters(text, encoding);
        EXPECT_EQ(headingLines(map), novel.headingLines);
        ASSERT_EQ(map.chapters.size(), 300u);
        // The traps are there: heading-like lines inside paragraphs and stray numbers.
        const auto refused = [&](HeadingRule rule) {
            return std::count_if(map.lines.begin(), map.lines.end(),
                                 [&](const quill::LineVerdict& v) { return v.rule == rule; });
        };
        EXPECT_GT(refused(HeadingRule::NotAlone), 100);
        const std::string last(map.chapters.back().heading);
        EXPECT_EQ(encoding == Encoding::Utf8 ? last : joinbench::recode(last, "CP949", "UTF-8"),
                  novel.headings.back());
    }
}

// A long text's lines are looked at in pieces of about 1 MB, on all cores: the same lines,
// shapes and chapters as in one pass, which a pattern (asked from one thread) still gets.
TEST(Chapters, ALongTextInPiecesReadsAsInOnePass)
{
    const testkit::ChapterNovel novel = testkit::generateChapterNovel(300, 40000);
    const std::string& text = novel.text;
    const quill::ChapterMap pieces = quill::findChapters(text, Encoding::Utf8);
    const quill::ChapterMap whole =
        quill::findChapters(text, Encoding::Utf8, [](std::string_view) { return false; });
    ASSERT_EQ(pieces.lines.size(), whole.lines.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.lines.size(); ++i)
        differing += pieces.lines[i].shape != whole.lines[i].shape;
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(headingLines(pieces), novel.headingLines);
    ASSERT_EQ(pieces.chapters.size(), novel.headings.size());
    for (std::size_t k = 0; k < pieces.chapters.size(); ++k) {
        const quill::ChapterStart& c = pieces.chapters[k];
        EXPECT_EQ(c.heading, novel.headings[k]);
        EXPECT_GE(c.heading.data(), text.data() + c.begin);
        EXPECT_LE(c.heading.data() + c.heading.size(), text.data() + c.bodyBegin);
    }
}

// A file of nothing but heading-like lines is one long list: no line of it starts a chapter,
// in one piece or in many. A million of them is read in about a second; a walk through the
// run from each line would take hours.
TEST(Chapters, AFileOfHeadingsIsAList)
{
    for (const std::size_t lines : {std::size_t(3), std::size_t(1000), std::size_t(1000000)}) {
        std::string headings, numbers;
        for (std::size_t k = 1; k <= lines; ++k) {
            headings += std::to_string(k % 1000) + "화\r\n";
            numbers += std::to_string(k % 1000) + "\n";
        }
        for (const std::string* text : {&headings, &numbers}) {
            const quill::ChapterMap map = quill::findChapters(*text, Encoding::Utf8);
            ASSERT_EQ(map.lines.size(), lines);
            EXPECT_TRUE(map.chapters.empty()) << lines;
            EXPECT_EQ(std::count_if(map.lines.begin(), map.lines.end(),
                                    [](const quill::LineVerdict& v) { return v.rule == HeadingRule::InRun; }),
                      std::ptrdiff_t(lines));
        }
    }
}

// Random mixes of heading-like lines, titles over rules, separators and prose: a line is
// refused as one of a run exactly when the walk from it through its heading-like neighbours
// finds three or more, the rule as it reads.
TEST(Chapters, RunsAreThreeOrMoreHeadingLikeLinesInARow)
{
    const char* const pool[] = {"", "", "1화", "2화", "제3장", "4.", "5", "#6", "프롤로그", "동백꽃",
                                "=====", "-----", "* * *", "  그는 걸었다.", "가나다", "3화보다 좋았다."};
    std::mt19937 random(25);
    std::size_t runs = 0;
    for (int file = 0; file < 3000; ++file) {
        std::string text;
        for (std::size_t n = random() % 40; n > 0; --n)
            text += std::string(pool[random() % std::size(pool)]) + "\n";
        const quill::ChapterMap map = quill::findChapters(text, Encoding::Utf8);
        const std::size_t n = map.lines.size();
        const auto heading = [&](std::size_t i) { return map.lines[i].shape == quill::LineShape::Heading; };
        for (std::size_t i = 0; i < n; ++i) {
            const HeadingRule rule = map.lines[i].rule;
            if (!heading(i) || rule == HeadingRule::Underlined) {
                EXPECT_NE(rule, HeadingRule::InRun) << text << "line " << i;
                continue;
            }
            std::size_t first = i, last = i;
            while (first > 0 && heading(first - 1))
                --first;
            while (last + 1 < n && heading(last + 1))
                ++last;
            EXPECT_EQ(rule == HeadingRule::InRun, last - first >= 2) << text << "line " << i;
            runs += rule == HeadingRule::InRun;
        }
    }
    EXPECT_GT(runs, 1000u);  // the mixes hold runs
}

}  // namespace
