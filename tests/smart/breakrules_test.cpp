// Each rule of the cut-aware mode on the line break it is for: rows of (the line before, the
// line after, the decision, the deciding rule), each at the end of the sample story wrapped
// the way the rule needs, as a line-breaking standard's test data names the rule that
// decides each position.
#include "testkit/joinvariants.h"
#include "text/lines.h"
#include "convert/textconvert.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using quill::Join;
using quill::RuleId;
using joinbench::Indent;
using joinbench::Style;

// Builds a small file for a table row, runs it through the explained conversion and compares the
// join and the rule reported at one line break. frame() wraps the sample story in one of eight
// ways, so that the converter has a body of lines to read the wrap style from. decide() appends
// the row's context and its two lines, works out the number of the second line and catches the
// decision reported there. The table test then checks style, decision, rule and join in that
// order. A second test checks the rule table itself, whose names the first one compares.
enum class Frame { WordsFlush, WordsIndent, WordsBlankLines, KeepFlush, KeepIndent, DropFlush, DropMixed, DropDouble };

// Used for failure messages through at(), which throws on a missing key, so a new Frame needs an
// entry here as well.
const std::map<Frame, const char*> kFrameNames = {
    {Frame::WordsFlush, "words flush"}, {Frame::WordsIndent, "words indented"},
    {Frame::WordsBlankLines, "words, blank lines between paragraphs"},
    {Frame::KeepFlush, "cut kept flush"}, {Frame::KeepIndent, "cut kept indented"},
    {Frame::DropFlush, "cut dropped flush"}, {Frame::DropMixed, "cut dropped, mixed indents"},
    {Frame::DropDouble, "cut dropped, double-spaced"}};

// Shared by frame() and line(), so a row's line is full by the same measure as the story around
// it. Some rows depend on the number itself: w20 twice is 80 columns and so over the width, and
// the rows that call substr(1) need line() to start with its one-byte "x".
constexpr std::size_t kWidth = 60;

// The story wrapped at 60 bytes, which in UTF-8 are 60 display columns.
std::string frame(Frame f)
{
    std::ifstream in(std::string(QUILLMEND_FIXTURES) + "/dongbaekkot-utf8.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::vector<std::string> cp949;
    for (const std::string& p : joinbench::paragraphs(s.str()))
        cp949.push_back(joinbench::recode(p, "UTF-8", "CP949"));
    // A frame not named in these conditions falls through to CutDrop, and below to no indent and
    // no extra spacing; DropFlush gets its settings that way.
    const Style style = f == Frame::WordsFlush || f == Frame::WordsIndent || f == Frame::WordsBlankLines ? Style::Words
                        : f == Frame::KeepFlush || f == Frame::KeepIndent                             ? Style::CutKeep
                                                                                                       : Style::CutDrop;
    // Rows in the KeepIndent frame lean on the two-blank indent: a next line that starts with two
    // blanks opens a paragraph there, while one that starts with a single blank is a blank kept at
    // the cut and joins with Glue.
    const Indent indent = f == Frame::WordsIndent || f == Frame::KeepIndent ? Indent::Two
                          : f == Frame::DropMixed                           ? Indent::Mixed
                                                                            : Indent::None;
    wrapgen::Wrap w = joinbench::Variant{style, kWidth, indent, true}.wrap();
    // Set after wrap() has built the settings, so the spacing chosen here is the one wrapText()
    // sees.
    w.spacing = f == Frame::WordsBlankLines ? wrapgen::Spacing::Blank
                : f == Frame::DropDouble    ? wrapgen::Spacing::Double
                                            : wrapgen::Spacing::None;
    std::vector<std::string> utf8;
    // Back to UTF-8 before wrapping, because decide() appends UTF-8 rows to the result and
    // declares the whole text UTF-8.
    for (const std::string& p : cp949)
        utf8.push_back(joinbench::recode(p, "CP949", "UTF-8"));
    std::string text = wrapgen::wrapText(utf8, w);
    return text;
}

// Display columns, not bytes: "그는" is six bytes in UTF-8 but four columns, and line() has to pad
// by the latter.
std::size_t columns(std::string_view s)
{
    return quill::lines::length(s, quill::WidthUnit::Columns, quill::Encoding::Utf8);
}

// A line of the width less `shortBy` columns that ends with `tail` after a blank.
std::string line(std::string_view tail, std::size_t shortBy = 0)
{
    // The last 1 is the blank before the tail. For "그는" (4 columns) the fill is 60 - 0 - 4 - 1 =
    // 55: one "x" and 27 "하", 60 columns with blank and tail. With shortBy 2 it is 53 and the line
    // ends at 58. The sum is unsigned, so tail, blank and shortBy together must not exceed kWidth,
    // or it wraps round to a huge count.
    std::size_t fill = kWidth - shortBy - columns(tail) - 1;
    // A Hangul syllable takes two columns, so an odd fill needs one narrow character. It stands
    // first, which lets rows swap it for a quote with substr(1) and keep the width: for "그는퓽퓽" the
    // fill is 51. With an even fill substr(1) would cut into the bytes of the first "하".
    std::string s = fill % 2 ? "x" : "";
    for (fill /= 2; fill > 0; --fill)
        s += "하";
    return s + " " + std::string(tail);
}

// Filled by position in the table, so the order of the fields matters; the last three may be left
// out.
struct Row {
    Frame frame;
    std::string before;
    std::string after;
    Join join;
    RuleId rule;
    // Evidence for the word rules: 퓽퓽 | 퀑퀑 falls to ShortPair with no context or words, but a
    // context line holding 퓽퓽퀑퀑 makes it WholeInFile.
    std::vector<std::string> context = {};  // short lines of the file's own words
    // Views, not copies; the rows pass string literals, which outlive the run.
    std::vector<std::string_view> words = {};  // what the dictionary knows
    // What a blank line means depends on the frame. Double-spaced, one is the ordinary gap and
    // leaves the break to a rule such as ShortByBlank, and two part paragraphs; in the other
    // frames that use it, one is enough.
    int blankLines = 0;
};

// The decision stays empty when no break was reported at the row's line, which the test tells
// apart from a wrong decision.
struct Decided {
    quill::WrapStyle style;
    std::optional<quill::BreakDecision> decision;
};

Decided decide(const Row& row)
{
    std::string text = frame(row.frame) + "\r\n";
    // The blank line after a context line keeps it in a paragraph of its own, away from the break
    // under test.
    for (const std::string& c : row.context)
        text += c + "\r\n\r\n";
    text += row.before + "\r\n";
    for (int i = 0; i < row.blankLines; ++i)
        text += "\r\n";
    // Counted before `after` is appended, so the result is the 1-based number of the line `after`
    // will take, blank lines included. With "a\r\nb\r\n" so far it is 3. The search looks for
    // "\r\n", so the frame has to be wrapped with those line ends too.
    std::size_t lineNumber = 1;
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        ++lineNumber;
    text += row.after + "\r\n";

    // Knows just the row's words, so no installed dictionary can sway a result. The transparent
    // std::less<> lets count() take a string_view without building a string.
    struct Words final : quill::Dictionary {
        std::set<std::string, std::less<>> known;
        bool isWord(std::string_view w, quill::Encoding) const override { return known.count(w) > 0; }
    } dictionary;
    for (std::string_view w : row.words)
        dictionary.known.emplace(w);
    quill::TextOptions t;
    t.encoding = quill::Encoding::Utf8;
    t.dictionary = &dictionary;
    Decided d;
    quill::Explanation explain;
    // A break is identified by the line that follows it, hence the comparison with the number of
    // `after`. The callback holds references to locals, which live until the conversion returns.
    explain.onBreak = [&](const quill::ExplainedBreak& b) {
        if (b.line == lineNumber)
            d.decision = b.decision;
    };
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(quill::convertExplained(text, {}, t, explain).ok());
    d.style = explain.style;
    return d;
}

// Turns the join into a word, so a failed row prints "space" or "glue" instead of a raw enum
// value.
const char* joinName(Join j)
{
    return j == Join::Paragraph ? "paragraph" : j == Join::Space ? "space" : "glue";
}

TEST(BreakRules, EachRuleDecidesItsRow)
{
    const std::string w20 = "퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽퓽";  // forty columns, no word of the story
    // Rows with a longer prefix keep the width by hand: "\"" + line(..., 1) is 1 + 59 columns, and
    // line("그는", 1) + " " is a full line whose last column is the blank.
    const std::vector<Row> rows = {
        {Frame::DropFlush, line("끝났다."), "다음 날이었다.", Join::Paragraph, RuleId::BlankLine, {}, {}, 1},
        {Frame::DropDouble, line("끝났다."), "다음 날이었다.", Join::Paragraph, RuleId::BlankLine, {}, {}, 2},
        {Frame::DropDouble, line("그는", 2), "다음날이었다고 말했다.", Join::Space, RuleId::ShortByBlank, {}, {}, 1},
        {Frame::DropFlush, w20 + w20, "다음 날이었다.", Join::Paragraph, RuleId::OverWidth},
        {Frame::DropFlush, line("그는 웃으며"), "제3장", Join::Paragraph, RuleId::Structure},
        {Frame::DropFlush, line("그는 웃으며"), "* * *", Join::Paragraph, RuleId::Structure},
        {Frame::DropFlush, line("그는 웃으며"), "### 학생", Join::Paragraph, RuleId::Structure},
        {Frame::WordsFlush, "12", line("그날 밤이었다."), Join::Paragraph, RuleId::Structure},
        {Frame::KeepIndent, line("나는"), " 갔다.", Join::Glue, RuleId::KeptBlankAtCut},
        {Frame::KeepIndent, line("끝났다.", 10), "  다음 날이었다.", Join::Paragraph, RuleId::Indent},
        {Frame::DropMixed, line("하지 마.\"", 6), "하고 그는 웃었다.", Join::Paragraph, RuleId::QuoteThenFlush},
        // After a full line the cut fell inside the paragraph; the quote there closes.
        {Frame::DropMixed, line("하지 마.\""), "하고 그는 웃었다.", Join::Space, RuleId::NoWordBefore},
        {Frame::WordsBlankLines, line("끝났다.", 20), "다음 날이었다.", Join::Space, RuleId::NoBlankLine},
        {Frame::WordsBlankLines, line("끝났다.", 20), "다음 날이었다.", Join::Paragraph, RuleId::BlankLine, {}, {}, 1},
        {Frame::WordsFlush, line("끝났다.", 20), "다음 날이었다.", Join::Paragraph, RuleId::WordFits},
        {Frame::WordsFlush, line("끝났다."), "\"다음 날이었다.\"", Join::Paragraph, RuleId::SentenceThenOpening},
        // A comma before an opening quote ends the paragraph only where short lines alone tell.
        {Frame::WordsFlush, line("그는 와서,"), "\"다음날이었다고\" 말했다.", Join::Paragraph, RuleId::CommaThenOpening},
        {Frame::WordsFlush, line("그는 와서,"), "(다음날이었다고) 말했다.", Join::Paragraph, RuleId::CommaThenOpening},
        {Frame::WordsFlush, line("그는 와서,"), "다음날이었다고 말했다.", Join::Space, RuleId::WordWrap},
        // A full line that ends a sentence may end a paragraph unseen, unless a quotation is open.
        {Frame::WordsFlush, line("끝났다."), "다음날이었다고 말했다.", Join::Paragraph, RuleId::SentenceAtFullLine},
        {Frame::WordsFlush, "\"" + line("끝났다.", 1), "다음날이었다고 말했다.\"", Join::Space, RuleId::WordWrap},
        {Frame::WordsFlush, "\u201C" + line("끝났다.", 1), "다음날이었다고 말했다.\u201D", Join::Space, RuleId::WordWrap},
        {Frame::WordsIndent, line("끝났다."), "다음날이었다고 말했다.", Join::Space, RuleId::WordWrap},
        {Frame::WordsIndent, line("그는 와서,"), "\"다음날이었다고\" 말했다.", Join::Space, RuleId::WordWrap},
        {Frame::WordsBlankLines, line("그는 와서,"), "\"다음날이었다고\" 말했다.", Join::Space, RuleId::NoBlankLine},
        {Frame::WordsFlush, line("그는"), "다음날이었다고 말했다.", Join::Space, RuleId::WordWrap},
        // A word longer than the width stands on its own line, inside the paragraph.
        {Frame::WordsFlush, "그는 `GNU Readline", "<https://tiswww.case.edu/php/chet/readline/rltop.html#index-0>`_",
         Join::Space, RuleId::WordWrap},
        {Frame::WordsFlush, "<https://tiswww.case.edu/php/chet/readline/rltop.html#index-0>`_", "라이브러리를 지원한다.",
         Join::Space, RuleId::WordWrap},
        {Frame::DropFlush, "<https://tiswww.case.edu/php/chet/readline/rltop.html#index-0>`_", "라이브러리를 지원한다.",
         Join::Paragraph, RuleId::OverWidth},
        {Frame::KeepFlush, line("끝났다.", 10), "다음 날이었다.", Join::Paragraph, RuleId::CharFits},
        {Frame::KeepFlush, line("끝났다."), "다음 날이었다.", Join::Paragraph, RuleId::SentenceWithoutBlank},
        {Frame::KeepFlush, line("그는 갔"), "다. 다음 날이었다.", Join::Glue, RuleId::CutKept},
        {Frame::DropFlush, line("끝났다.", 10), "다음 날이었다.", Join::Paragraph, RuleId::CharAndBlankFit},
        {Frame::DropFlush, line("그는 갔다", 2), "… 다음 날이었다.", Join::Glue, RuleId::ClosingAfterShortLine},
        {Frame::DropFlush, line("끝났다.", 2), "다음 날이었다.", Join::Paragraph, RuleId::ShortLineEndsSentence},
        {Frame::DropFlush, line("그는", 2), "다음 날이었다.", Join::Space, RuleId::ShortByBlank},
        {Frame::DropFlush, line("그는", 1) + " ", "다음 날이었다.", Join::Glue, RuleId::BlankAtCutEdge},
        {Frame::DropFlush, line("끝났다.."), "\"다음 날이었다.\"", Join::Paragraph, RuleId::DialogueEnds},
        // The word level, at a full line whose cut dropped its blank.
        {Frame::DropFlush, line("그는퓽퓽"), ", 웃었다.", Join::Glue, RuleId::ClosingPunctuation},
        {Frame::DropFlush, "\"" + line("그는퓽퓽").substr(1), "\"하고 웃었다.", Join::Glue, RuleId::ClosingStraightQuote},
        {Frame::DropFlush, "`" + line("그는퓽퓽").substr(1), "`하고 웃었다.", Join::Glue, RuleId::ClosingStraightQuote},
        {Frame::DropFlush, line("그는 웃었다.`"), "퓽퓽` 하고 웃었다.", Join::Glue, RuleId::OpeningBefore},
        {Frame::DropFlush, line("그는 웃었다.("), "퓽퓽) 웃었다.", Join::Glue, RuleId::OpeningBefore},
        {Frame::DropFlush, line("코드작성"), "/컴파일 순환이다.", Join::Glue, RuleId::SlashJoins},
        {Frame::DropFlush, line("그는퓽퓽"), "(웃었다.)", Join::Space, RuleId::NoWordAfter},
        {Frame::DropFlush, line("그는 웃었다.`퓽`"), "`퓽` 하고 웃었다.", Join::Space, RuleId::NoWordAfter},
        {Frame::DropFlush, line("(퓽퓽퓽)"), "이 웃었다.", Join::Glue, RuleId::ParticleAfterClosing},
        {Frame::DropFlush, line("(퓽퓽퓽)"), "그는 웃었다.", Join::Space, RuleId::NoWordBefore},
        {Frame::DropFlush, line("퓽퓽"), "퀑퀑 웃었다.", Join::Glue, RuleId::WholeInFile, {"그는 퓽퓽퀑퀑 웃었다."}},
        {Frame::DropFlush, line("퓽퓽퓽"), "이 웃었다.", Join::Glue, RuleId::Particle},
        {Frame::DropFlush, line("퓽퓽퓽"), "려니까 웃었다.", Join::Glue, RuleId::LieulEnding},
        {Frame::DropFlush, line("퓽퓽"), "퀑에서도 웃었다.", Join::Glue, RuleId::StemInFile, {"그는 퓽퓽퀑이 웃었다."}},
        {Frame::DropFlush, line("퓽"), "퀑퀑 웃었다.", Join::Space, RuleId::TwoDictionaryWords, {}, {"퓽", "퀑퀑"}},
        {Frame::DropFlush, line("퓽퓽"), "퀑퀑 웃었다.", Join::Glue, RuleId::DictionaryOneWord, {}, {"퓽퓽퀑퀑"}},
        {Frame::DropFlush, line("퓽퓽"), "퀑퀑 웃었다.", Join::Space, RuleId::TwoWords, {}, {"퓽퓽", "퀑퀑"}},
        {Frame::DropFlush, line("퓽퓽"), "퀑퀑 웃었다.", Join::Glue, RuleId::PairsInside,
         {"그는 쀼퓽퀑쀼 웃었다.", "나는 쀼퓽퀑쀼 갔다.", "너는 쀼퓽퀑쀼 왔다."}},
        {Frame::DropFlush, line("퓽퓽"), "퀑퀑 웃었다.", Join::Space, RuleId::PairsAcross,
         {"그는 쀼퓽 퀑쀼 웃었다.", "나는 쀼퓽 퀑쀼 갔다.", "너는 쀼퓽 퀑쀼 왔다."}},
        {Frame::DropFlush, line("퓽퓽"), "퀑퀑 웃었다.", Join::Glue, RuleId::BothReadings, {}, {"퓽퓽퀑퀑", "퓽퓽", "퀑퀑"}},
        {Frame::DropFlush, line("퓽퓽"), "퀑퀑 웃었다.", Join::Glue, RuleId::BothReadings, {"그는 퓽퓽", "퀑퀑 웃었다."},
         {"퓽퓽퀑퀑"}},
        {Frame::DropFlush, line("퓽퓽퓽"), "퀑퀑퀑 웃었다.", Join::Space, RuleId::LongPair},
        {Frame::DropFlush, line("퓽퓽"), "퀑퀑 웃었다.", Join::Glue, RuleId::ShortPair},
    };
    // Collects the expected rules, as a set, so two rows for BothReadings count once. A rule added
    // to the enum makes the final count fail until the table has a row for it.
    std::set<RuleId> covered;
    for (const Row& row : rows) {
        const std::string name = std::string(kFrameNames.at(row.frame)) + ": " + row.before + " | " + row.after;
        const Decided d = decide(row);
        // Fatal, because without a recognised wrap or a reported break there is nothing to
        // compare; it ends the whole test at that row, while the checks below let later rows run.
        ASSERT_NE(d.style.kind, quill::WrapKind::None) << name;
        ASSERT_TRUE(d.decision) << name;
        // Compared by name so that a failure prints readable rules.
        EXPECT_EQ(quill::ruleInfo(d.decision->rule).name, quill::ruleInfo(row.rule).name) << name;
        EXPECT_STREQ(joinName(d.decision->join), joinName(row.join)) << name;
        covered.insert(row.rule);
    }
    // One row at least for every rule but the hand-over to the words, which never decides.
    EXPECT_EQ(covered.size(), std::size_t(RuleId::Count) - 1);
}

TEST(BreakRules, EveryRuleHasANameAReasonAndAConfidence)
{
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < std::size_t(RuleId::Count); ++i) {
        const quill::RuleInfo& r = quill::ruleInfo(RuleId(i));
        // The entry for an id must carry that same id, so a table entry out of enum order shows up
        // here.
        EXPECT_EQ(std::size_t(r.id), i);
        EXPECT_FALSE(r.why.empty()) << r.name;
        // insert() reports false for a name already seen. Names must differ because
        // EachRuleDecidesItsRow compares rules by name, and two rules sharing one would pass for
        // each other.
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        // WordLevel passes the break on to the word rules and decides nothing itself, so its
        // confidence is not held to the range above 0 and up to 1.
        if (r.id != RuleId::WordLevel) {
            EXPECT_GT(r.confidence, 0.f) << r.name;
            EXPECT_LE(r.confidence, 1.f) << r.name;
        }
    }
}

}  // namespace
