// The two refusals, the progress points and the percentage title of a run.
#include "convert/convert.h"
#include "tests/support/enginediff.h"
#include "rules/reference.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct GuardCase {
    const char* label;
    std::string source;
    // None marks a source that is long enough to be converted.
    quill::Refusal refusal;
};

// googletest finds this overload by argument-dependent lookup and prints the label in failure
// messages instead of a byte dump, so it has to stay in the namespace of GuardCase.
void PrintTo(const GuardCase& c, std::ostream* os)
{
    *os << c.label;
}

class Guards : public testing::TestWithParam<GuardCase> {};

// Both entry points get the same source and must agree: convert through its refusal field, check
// through its return value.
TEST_P(Guards, RefuseShortSources)
{
    const GuardCase& c = GetParam();
    int calls = 0;
    const quill::Conversion out =
        quill::convert(c.source, quill::Options{}, [&](int, int) { ++calls; });
    EXPECT_EQ(out.refusal, c.refusal);
    EXPECT_EQ(quill::check(c.source), c.refusal);
    // Accepted sources skip this block, so for them a case proves only the refusal value.
    if (!out.ok()) {
        EXPECT_EQ(calls, 0) << "a refused run reports no progress";
        EXPECT_TRUE(out.result.empty());
    }
}

// Three lines are the least that passes, and the last may be left open. "x\r\ny\r\n" only closes
// its second line and stays at two, while "x\r\n\r\ny" has three because the empty line in the
// middle counts. A CR or LF alone ends no line, so "x\ny\nz\n" is a single line.
INSTANTIATE_TEST_SUITE_P(
    LineCounts, Guards,
    testing::Values(GuardCase{"empty", "", quill::Refusal::Empty},
                    GuardCase{"one_line", "x", quill::Refusal::TooFewLines},
                    GuardCase{"two_lines", "x\r\ny", quill::Refusal::TooFewLines},
                    GuardCase{"two_lines_closed", "x\r\ny\r\n", quill::Refusal::TooFewLines},
                    GuardCase{"two_empty_lines", "\r\n\r\n", quill::Refusal::TooFewLines},
                    GuardCase{"bare_line_feeds", "x\ny\nz\n", quill::Refusal::TooFewLines},
                    GuardCase{"bare_carriage_returns", "x\ry\rz\r", quill::Refusal::TooFewLines},
                    GuardCase{"three_lines", "x\r\n\r\ny", quill::Refusal::None},
                    GuardCase{"three_lines_closed", "x\r\ny\r\nz\r\n", quill::Refusal::None},
                    GuardCase{"three_empty_lines", "\r\n\r\n\r\n", quill::Refusal::None}),
    [](const testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.label); });

TEST(Guards, StatusTexts)
{
    EXPECT_STREQ(quill::refusalText(quill::Refusal::Empty), "변환할 내용이 없습니다.");
    EXPECT_STREQ(quill::refusalText(quill::Refusal::TooFewLines),
                 "파일 내용과 코드페이지를 확인해주세요.");
    EXPECT_STREQ(quill::refusalText(quill::Refusal::None), "");
}

TEST(SourceLineCount, CountsCrLfLinesWithoutAnEmptyLastOne)
{
    // "\r\r\n\n" gives 2: the first CR is text, the CR LF pair ends line one, and the LF left over
    // is the text of an open second line.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},          {"x", 1},       {"\r\n", 1},        {"x\r\n", 1},
        {"x\r\ny", 2},    {"\r\n\r\n", 2}, {"x\r\n\r\ny", 3}, {"x\ny\rz", 1},
        {"\r\r\n\n", 2},  {"a\r\nb\r\nc\r\n", 3},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(quill::sourceLineCount(text), lines) << testing::PrintToString(text);
}

testsupport::Calls progressOf(const quill::Options& options)
{
    // Three lines are the fewest that get past the guard; a refused run would report no points to
    // compare.
    const std::string source = "a\r\nb\r\nc\r\n";
    const testsupport::Run fast = testsupport::run(quill::convert, source, options);
    const testsupport::Run slow = testsupport::run(quill::reference::convert, source, options);
    EXPECT_TRUE(fast.conversion.ok());
    EXPECT_EQ(fast.calls, slow.calls) << "both engines report the same progress points";
    return fast.calls;
}

std::vector<int> percentages(const testsupport::Calls& points)
{
    std::vector<int> out;
    for (const auto& [n, total] : points)
        out.push_back(quill::progressPercent(n, total));
    return out;
}

TEST(Progress, DefaultSetsGiveFiftyFivePoints)
{
    const quill::Options options;
    EXPECT_EQ(quill::effectiveLineEnd(options).size(), 31u);
    // 8 fixed points, 31 for the line-end entries and the remaining 16 for the line-start entries.
    EXPECT_EQ(quill::progressTotal(options), 55);

    const auto points = progressOf(options);
    // Fatal, because front(), back() and percent[1] below need a filled list.
    ASSERT_EQ(points.size(), 55u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].first, static_cast<int>(i) + 1);
        EXPECT_EQ(points[i].second, 55);
    }
    const auto percent = percentages(points);
    // 1/55 is 1.8% and 2/55 is 3.6%; both round up.
    EXPECT_EQ(percent.front(), 2);
    EXPECT_EQ(percent[1], 4);
    EXPECT_EQ(percent.back(), 100);
}

TEST(Progress, EmptySetsGiveEightPoints)
{
    quill::Options options;
    options.lineEnd.clear();
    options.lineStart.clear();
    options.digitLineEnds = false;
    EXPECT_EQ(quill::progressTotal(options), 8);
    // Each point is worth 12.5%, so every odd one ends in a half and rounds up: 12.5 to 13, 37.5
    // to 38.
    EXPECT_EQ(percentages(progressOf(options)), (std::vector<int>{13, 25, 38, 50, 63, 75, 88, 100}));
}

TEST(Progress, SkippedPassesStillCount)
{
    // The four switched-off passes still belong to the fixed 8, so the total does not shrink with
    // them.
    quill::Options options;
    options.removeTrailingBlanks = false;
    options.mergeBlanks = false;
    options.mergeDoubleBreaks = false;
    options.removeIndent = false;
    options.lineEnd = {"'", "'", "\xA1\xAF"};  // duplicates count once each
    options.lineStart = {"("};
    // 13 is the three line-end entries, the repeated one included, plus ten digits, which are on
    // by default.
    EXPECT_EQ(quill::progressTotal(options), 8 + 13 + 1);
    EXPECT_EQ(progressOf(options).size(), 22u);
}

TEST(Progress, PercentRoundsUp)
{
    // Exact values stay as they are (1/4 is 25), and any fraction goes up: 54/55 is 98.2 and gives
    // 99, 1/200 is 0.5 and gives 1. 100 therefore shows only at the last point in these cases.
    const std::vector<std::tuple<int, int, int>> cases = {
        {1, 55, 2}, {54, 55, 99}, {55, 55, 100}, {1, 4, 25}, {1, 3, 34}, {2, 3, 67}, {1, 8, 13},
        {1, 200, 1},
    };
    for (const auto& [n, total, percent] : cases)
        EXPECT_EQ(quill::progressPercent(n, total), percent) << n << "/" << total;
}

TEST(Progress, TitleSuffix)
{
    EXPECT_EQ(quill::progressTitleSuffix("a.txt", 2), ": [a.txt] 변환중 2%");
    EXPECT_EQ(quill::progressTitleSuffix("소설.txt", 100), ": [소설.txt] 변환중 100%");
    EXPECT_EQ(quill::progressTitleSuffix("", 13), ": [] 변환중 13%");
}

}  // namespace
