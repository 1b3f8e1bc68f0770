// The look of one line: heading forms, separators and the traps that only look like them,
// in UTF-8 and in code page 949.
#include "testkit/joinvariants.h"
#include "structure/headings.h"

#include <gtest/gtest.h>

namespace {

using quill::Encoding;
using quill::HeadingForm;
using quill::LineShape;

// One line and the look expected of it. A row that gives only line and shape still asserts the
// rest through the defaults: no form, and no number.
struct Row {
    const char* line;  // UTF-8
    LineShape shape;
    HeadingForm form = HeadingForm::None;
    // -1 stands for no number. A heading may carry it as well: "프롤로그" has no digits, and "외전
    // 12345678901234567890" has too many to be read.
    long number = -1;
};

// googletest finds this by argument-dependent lookup and uses it to name the row in a failure.
// Without it the struct would be shown as raw bytes. The quotes make blanks at either end visible.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << '"' << row.line << '"';
}

// Holds no state of its own. The three tables below instantiate it, so one row is one test, and
// that test covers both encodings.
class LineLookTest : public testing::TestWithParam<Row> {};

TEST_P(LineLookTest, InBothEncodings)
{
    const Row& row = GetParam();
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Cp949}) {
        // The tables are written in UTF-8, so the second pass has to recode the row first. A new
        // row therefore needs characters that code page 949 has too.
        const std::string line = encoding == Encoding::Utf8
                                     ? std::string(row.line)
                                     : joinbench::recode(row.line, "UTF-8", "CP949");
        const quill::LineLook look = quill::lookOfLine(line, encoding);
        // Only the shape check names the encoding. The checks don't stop the test, so one run can
        // report shape, form and number for both passes.
        EXPECT_EQ(look.shape, row.shape) << (encoding == Encoding::Utf8 ? "UTF-8" : "cp949");
        EXPECT_EQ(look.form, row.form);
        EXPECT_EQ(look.number, row.number);
        if (row.shape == LineShape::Heading) {
            // The heading without the blanks around it.
            const std::string_view text = look.text;
            EXPECT_FALSE(text.empty());
            // "  3화  " has two blanks at each end, so a look that kept them would fail both this
            // check and the next.
            EXPECT_NE(text.front(), ' ');
            EXPECT_NE(text.back(), ' ');
        }
    }
}

// N is a heading known by its number, K one known by its word. K may still count: "외전 2화" is K
// with number 2.
constexpr auto N = HeadingForm::Numbered;
constexpr auto K = HeadingForm::Named;

// With two units the last one gives the number: "제1부 제3장 귀환" is 3. Six digits are the most that
// are read, so "999999화" is a heading while "1234567화" is prose in the Traps table; a named
// heading stays one and only loses its number. "제3장" is a heading but a bare "10장" is not, and
// "12. 새로운 시작" needs the blank that "1.시작" lacks.
INSTANTIATE_TEST_SUITE_P(Headings, LineLookTest, testing::Values(
    Row{"1화", LineShape::Heading, N, 1},
    Row{"877화. 혈식", LineShape::Heading, N, 877},
    Row{"877화 - 혈식", LineShape::Heading, N, 877},
    Row{"12화: 돌아온 자", LineShape::Heading, N, 12},
    Row{"  3화  ", LineShape::Heading, N, 3},
    Row{"\xE3\x80\x80" "3화", LineShape::Heading, N, 3},
    Row{"제1화", LineShape::Heading, N, 1},
    Row{"제 2 화 동백꽃", LineShape::Heading, N, 2},
    Row{"제3장", LineShape::Heading, N, 3},
    Row{"제3장 어둠 속으로", LineShape::Heading, N, 3},
    Row{"제2부", LineShape::Heading, N, 2},
    Row{"제1부 제3장 귀환", LineShape::Heading, N, 3},
    Row{"1부 3화", LineShape::Heading, N, 3},
    Row{"12.", LineShape::Heading, N, 12},
    Row{"12. 새로운 시작", LineShape::Heading, N, 12},
    Row{"42", LineShape::Heading, N, 42},
    Row{"프롤로그", LineShape::Heading, K},
    Row{"프롤로그. 봄", LineShape::Heading, K},
    Row{"에필로그", LineShape::Heading, K},
    Row{"외전", LineShape::Heading, K},
    Row{"외전 2화", LineShape::Heading, K, 2},
    Row{"외전 3. 여름", LineShape::Heading, K, 3},
    Row{"후기", LineShape::Heading, K},
    Row{"작가의 말", LineShape::Heading, K},
    Row{"작가의말", LineShape::Heading, K},
    Row{"Chapter 7", LineShape::Heading, N, 7},
    Row{"CHAPTER 12: The Return", LineShape::Heading, N, 12},
    Row{"#5", LineShape::Heading, N, 5},
    Row{"#15 비밀", LineShape::Heading, N, 15},
    Row{"999999화", LineShape::Heading, N, 999999},
    Row{"외전 12345678901234567890", LineShape::Heading, K}));

// Form and number stay at their defaults, so these rows also assert that a separator carries
// neither. Spacing and text decide between the dash forms: "----------" is a rule, "- - -" a scene
// break, "- 검 한 자루" a list item, and the "--" among the traps is prose.
INSTANTIATE_TEST_SUITE_P(Separators, LineLookTest, testing::Values(
    Row{"* * *", LineShape::SceneBreak},
    Row{"***", LineShape::SceneBreak},
    Row{"*", LineShape::SceneBreak},
    Row{"◆◇◆", LineShape::SceneBreak},
    Row{"  ◆  ", LineShape::SceneBreak},
    Row{"☆ ☆ ☆", LineShape::SceneBreak},
    Row{"ㅡㅡㅡㅡㅡㅡ", LineShape::SceneBreak},
    Row{"- - -", LineShape::SceneBreak},
    Row{"~~~", LineShape::SceneBreak},
    Row{"###", LineShape::SceneBreak},
    Row{"===", LineShape::Rule},
    Row{"----------", LineShape::Rule},
    Row{"- 검 한 자루", LineShape::ListItem},
    Row{"", LineShape::Blank},
    Row{"   ", LineShape::Blank},
    Row{"\xE3\x80\x80", LineShape::Blank}));

// Lines that hold a heading's pieces but are prose.
INSTANTIATE_TEST_SUITE_P(Traps, LineLookTest, testing::Values(
    Row{"3화보다 재미있었다.", LineShape::Prose},
    Row{"3화에서 그는 죽었다.", LineShape::Prose},
    Row{"10장의 종이를 넘겼다.", LineShape::Prose},
    Row{"사진 10장", LineShape::Prose},
    Row{"10장", LineShape::Prose},
    Row{"3부", LineShape::Prose},
    Row{"제3장에서 말했듯이", LineShape::Prose},
    Row{"3화 보고 잤다.", LineShape::Prose},
    Row{"프롤로그에서 그가 말했다.", LineShape::Prose},
    Row{"후기를 남겨 주세요", LineShape::Prose},
    Row{"작가의 말이 길었다", LineShape::Prose},
    Row{"외전이 나온다고?", LineShape::Prose},
    Row{"3.14", LineShape::Prose},
    Row{"3명이 왔다", LineShape::Prose},
    Row{"2.5배나 빨랐다", LineShape::Prose},
    Row{"1.시작", LineShape::Prose},
    Row{"#해시태그", LineShape::Prose},
    Row{"Chapter", LineShape::Prose},
    Row{"Chapters 3", LineShape::Prose},
    Row{"1234567화", LineShape::Prose},
    // Digits past the sixth are counted, not read: a number may run to the line's end.
    Row{"1234567890123456789", LineShape::Prose},
    Row{"9999999999999999999999999999999999999999", LineShape::Prose},
    Row{"12345678901234567890화", LineShape::Prose},
    Row{"제 98765432109876543210 장", LineShape::Prose},
    Row{"12345678901234567890. 시작", LineShape::Prose},
    Row{"#12345678901234567890", LineShape::Prose},
    Row{"Chapter 12345678901234567890", LineShape::Prose},
    Row{"\"3화?\"", LineShape::Prose},
    Row{"그는 3화를 다시 읽었다.", LineShape::Prose},
    Row{"--", LineShape::Prose},
    Row{"-그날-", LineShape::Prose},
    Row{"……", LineShape::Prose},
    Row{"!!!", LineShape::Prose},
    Row{"3화 그리고 그는 집으로 돌아와 밥을 먹고 한참 동안이나 창밖을 바라보며 생각했다", LineShape::Prose}));

// Each kind of number runs its own sequence, so the look names the unit it counts.
TEST(LineLook, NamesTheUnitOfTheNumber)
{
    // "제1부 3화" counts in its last unit, and "외전 3화" has none although it has a number. "3. 봄" and
    // "3" differ only by the dot and title, yet run as separate sequences.
    const std::pair<const char*, quill::NumberUnit> rows[] = {
        {"3화", quill::NumberUnit::Hwa},        {"제3장 귀환", quill::NumberUnit::Jang},
        {"제2부", quill::NumberUnit::Bu},       {"제1부 3화", quill::NumberUnit::Hwa},
        {"3. 봄", quill::NumberUnit::Dot},       {"3", quill::NumberUnit::Bare},
        {"Chapter 3", quill::NumberUnit::Chapter}, {"#3", quill::NumberUnit::Hash},
        {"외전 3화", quill::NumberUnit::None},   {"프롤로그", quill::NumberUnit::None},
    };
    // All rows share one test, so the line is added to the message to tell which one failed.
    for (const auto& [line, unit] : rows)
        EXPECT_EQ(quill::lookOfLine(line, Encoding::Utf8).unit, unit) << line;
}

TEST(LineLook, AutoResolvesTheLineAndDropsAByteOrderMark)
{
    // The literal is in two pieces because a hex escape takes every hex digit after it: joined,
    // the 1 of "1화" would become part of the last escape.
    const quill::LineLook look = quill::lookOfLine("\xEF\xBB\xBF" "1화 시작", Encoding::Auto);
    EXPECT_EQ(look.shape, LineShape::Heading);
    EXPECT_EQ(look.text, "1화 시작");
}

}  // namespace
