// The wrap estimate's hypotheses and the rules that choose among them: rows of (a file's
// shape, the winning hypothesis, the rule that chose it, a rejected row with its reason), each
// on the sample story wrapped as the row needs, as the break rules' test names the rule that
// decides each break.
#include "convert/textconvert.h"
#include "smart/wrapstyle.h"
#include "testkit/wrapgen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

namespace {

using quill::Encoding;
using quill::WidthUnit;
using quill::WrapGuess;
using quill::WrapReason;
using quill::WrapRule;
using wrapgen::Kind;
using wrapgen::Spacing;
using wrapgen::Unit;
using wrapgen::Wrap;

const std::vector<std::string>& story()
{
    static const std::vector<std::string> paragraphs = [] {
        std::ifstream in(std::string(QUILLMEND_FIXTURES) + "/dongbaekkot-utf8.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return wrapgen::paragraphs(s.str());
    }();
    return paragraphs;
}

Wrap wrap(Kind kind, Unit unit, std::size_t width, std::size_t jitter = 0, Spacing spacing = Spacing::None)
{
    Wrap w;
    w.kind = kind;
    w.unit = unit;
    w.width = width;
    w.jitter = jitter;
    w.spacing = spacing;
    return w;
}

// The story wrapped so, in UTF-8 or code page 949.
std::string wrapped(const Wrap& w, Encoding encoding)
{
    const std::string utf8 = wrapgen::wrapText(story(), w);
    return encoding == Encoding::Cp949 ? wrapgen::toCp949(utf8) : utf8;
}

// The story's lines broken by hand, as translators write Markdown: after a comma or every
// other sentence, a blank line between paragraphs.
std::string brokenByHand()
{
    std::string text;
    for (const std::string& p : story()) {
        int sentences = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const bool breakHere =
                p[i] == ' ' && i > 0 && (p[i - 1] == ',' || (p[i - 1] == '.' && ++sentences % 2 == 0));
            text += breakHere ? std::string("\r\n") : std::string(1, p[i]);
        }
        text += "\r\n\r\n";
    }
    return text;
}

// One paragraph a line, a blank line between: no width, and nothing broken inside a sentence.
std::string spaced()
{
    std::string text;
    for (const std::string& p : story())
        text += p + "\r\n\r\n";
    return text;
}

std::string onePerLine()
{
    std::string text;
    for (const std::string& p : story())
        text += p + "\r\n";
    return text;
}

// Lines padded with blanks to lengths near one width, their words of lengths spread so evenly
// that without the blanks no length is common: a word wrap with nothing left of its width.
std::string paddedToNoWidth()
{
    std::string text;
    for (std::size_t i = 0; i < 80; ++i) {
        const std::size_t words = 8 + i % 40;
        text += std::string(words, 'x') + std::string(52 + i % 9 - words, ' ') + "\r\n";
    }
    return text;
}

// ASCII lines of the given lengths, in that order.
std::string asciiLines(const std::vector<std::size_t>& lengths)
{
    std::string text;
    for (std::size_t n : lengths)
        text += std::string(n, 'x') + "\r\n";
    return text;
}

struct Row {
    WrapGuess guess;
    std::optional<WidthUnit> unit;
    WrapReason reason;
};

struct Case {
    const char* label;
    std::function<std::string()> file;
    Encoding encoding;
    WrapGuess winner;
    std::optional<WidthUnit> unit;  // of the winner
    WrapRule rule;
    std::optional<WrapRule> unitRule;
    std::vector<Row> rows;  // rows that must be there, with these verdicts
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"three lines", [] { return std::string("가.\r\n나\r\n다\r\n"); }, Encoding::Utf8, WrapGuess::None,
         std::nullopt, WrapRule::TooFewLines, std::nullopt,
         {{WrapGuess::Wrapped, WidthUnit::Columns, WrapReason::TooFewLines},
          {WrapGuess::ByHand, std::nullopt, WrapReason::TooFewLines}}},
        {"broken by hand", brokenByHand, Encoding::Utf8, WrapGuess::ByHand, std::nullopt, WrapRule::ByHand,
         std::nullopt,
         {{WrapGuess::Wrapped, WidthUnit::Columns, WrapReason::TooManyOver},
          {WrapGuess::CutDrop, std::nullopt, WrapReason::NotWrapped},
          {WrapGuess::None, std::nullopt, WrapReason::OnlyWhenNothingFits}}},
        {"one paragraph a line, blank lines between", spaced, Encoding::Utf8, WrapGuess::None, std::nullopt,
         WrapRule::NoWrap, std::nullopt, {{WrapGuess::ByHand, std::nullopt, WrapReason::FewBreaksInSentence}}},
        {"one paragraph a line", [] { return wrapgen::toCp949(onePerLine()); }, Encoding::Cp949, WrapGuess::None,
         std::nullopt, WrapRule::NoWrap, std::nullopt,
         {{WrapGuess::ByHand, std::nullopt, WrapReason::NoBlankLineParagraphs}}},
        // The story's "…" and curly quotes are two bytes and one column: its full lines with them
        // look short in columns.
        {"cut dropping blanks at 60 bytes", [] { return wrapped(wrap(Kind::CutDrop, Unit::Bytes, 60), Encoding::Cp949); },
         Encoding::Cp949, WrapGuess::CutDrop, WidthUnit::Bytes, WrapRule::CutAtEdge, WrapRule::BytesCounted,
         {{WrapGuess::Words, WidthUnit::Bytes, WrapReason::EdgeIsCut},
          {WrapGuess::CutKeep, WidthUnit::Bytes, WrapReason::NoBlanksKept},
          {WrapGuess::Wrapped, WidthUnit::Columns, WrapReason::NotChosen},
          {WrapGuess::ByHand, std::nullopt, WrapReason::NotWeighed}}},
        {"cut keeping blanks at 60 bytes", [] { return wrapped(wrap(Kind::CutKeep, Unit::Bytes, 60), Encoding::Cp949); },
         Encoding::Cp949, WrapGuess::CutKeep, WidthUnit::Bytes, WrapRule::CutAtEdge, WrapRule::BytesCounted,
         {{WrapGuess::CutDrop, WidthUnit::Bytes, WrapReason::BlanksKept}}},
        {"cut in a band of 56 to 60 bytes",
         [] { return wrapped(wrap(Kind::CutDrop, Unit::Bytes, 60, 4), Encoding::Cp949); }, Encoding::Cp949,
         WrapGuess::CutDrop, WidthUnit::Bytes, WrapRule::CutInBand, WrapRule::BytesCounted,
         {{WrapGuess::Words, WidthUnit::Bytes, WrapReason::BandIsCut}}},
        {"word wrap at 60 bytes", [] { return wrapped(wrap(Kind::Words, Unit::Bytes, 60), Encoding::Cp949); },
         Encoding::Cp949, WrapGuess::Words, WidthUnit::Bytes, WrapRule::WordWrap, WrapRule::BytesCounted,
         {{WrapGuess::CutKeep, WidthUnit::Bytes, WrapReason::NoCutEdge},
          {WrapGuess::CutDrop, WidthUnit::Bytes, WrapReason::NoCutEdge}}},
        // Without its two "…" the story is as long in columns as in bytes: columns come first.
        {"cut at 60 columns, no mark of two bytes and one column",
         [] {
             std::string file = wrapped(wrap(Kind::CutDrop, Unit::Columns, 60), Encoding::Utf8);
             for (std::size_t at; (at = file.find("\u2026")) != std::string::npos;)
                 file.replace(at, 3, "..");
             return file;
         },
         Encoding::Utf8, WrapGuess::CutDrop, WidthUnit::Columns, WrapRule::CutAtEdge, WrapRule::FirstUnit,
         {{WrapGuess::Wrapped, WidthUnit::Bytes, WrapReason::NotChosen}}},
        {"cut at 40 characters", [] { return wrapped(wrap(Kind::CutDrop, Unit::Chars, 40), Encoding::Utf8); },
         Encoding::Utf8, WrapGuess::CutDrop, WidthUnit::Chars, WrapRule::CutAtEdge, WrapRule::SharperCut, {}},
        {"word wrap at 40 characters", [] { return wrapped(wrap(Kind::Words, Unit::Chars, 40), Encoding::Utf8); },
         Encoding::Utf8, WrapGuess::Words, WidthUnit::Chars, WrapRule::WordWrap, WrapRule::SharperWords, {}},
        {"lines too short for any width", [] { return asciiLines(std::vector<std::size_t>(10, 5)); }, Encoding::Utf8,
         WrapGuess::None, std::nullopt, WrapRule::NoWrap, std::nullopt,
         {{WrapGuess::Wrapped, WidthUnit::Columns, WrapReason::NoWidth}}},
        {"lengths spread evenly from 8 to 60",
         [] {
             std::vector<std::size_t> lengths;
             for (std::size_t n = 8; n <= 60; ++n)
                 lengths.insert(lengths.end(), 3, n);
             return asciiLines(lengths);
         },
         Encoding::Utf8, WrapGuess::None, std::nullopt, WrapRule::NoWrap, std::nullopt,
         {{WrapGuess::Wrapped, WidthUnit::Columns, WrapReason::TooFewNear}}},
        {"one width, one line in sixty longer",
         [] {
             std::vector<std::size_t> lengths(300, 60);
             for (std::size_t i = 0; i < 5; ++i)
                 lengths[i * 60] = 70 + i;
             return asciiLines(lengths);
         },
         Encoding::Utf8, WrapGuess::None, std::nullopt, WrapRule::NoWrap, std::nullopt,
         {{WrapGuess::Wrapped, WidthUnit::Chars, WrapReason::TooManyOverForUnit}}},
        {"cut anywhere from 30 to 80 characters, blank lines between",
         [] { return wrapped(wrap(Kind::CutDrop, Unit::Chars, 80, 50, Spacing::Blank), Encoding::Utf8); },
         Encoding::Utf8, WrapGuess::None, std::nullopt, WrapRule::NoWrap, std::nullopt,
         {{WrapGuess::ByHand, std::nullopt, WrapReason::CutSigns}}},
        {"padded to no width", paddedToNoWidth, Encoding::Utf8, WrapGuess::None, std::nullopt,
         WrapRule::NoWidthWithoutBlanks, WrapRule::FirstUnit,
         {{WrapGuess::Words, WidthUnit::Columns, WrapReason::NoWidthWithoutBlanks}}},
    };
    return all;
}

std::string describe(const quill::WrapFigures& f)
{
    std::string s = std::string(quill::wrapRule(f.rule).name) + "\n";
    for (const quill::WrapHypothesis& h : f.hypotheses)
        s += "  " + std::to_string(int(h.guess)) + " unit " + (h.unit ? std::to_string(int(*h.unit)) : "-") + " "
             + std::string(quill::wrapReason(h.reason).name) + (h.winner ? " winner" : "") + "\n";
    return s;
}

TEST(WrapHypotheses, EachFileShapeIsChosenByItsRule)
{
    for (const Case& c : cases()) {
        const quill::WrapEstimate e = quill::estimateWrapStyle(c.file(), c.encoding);
        const quill::WrapFigures& f = e.figures;
        SCOPED_TRACE(std::string(c.label) + "\n" + describe(f));
        EXPECT_EQ(f.rule, c.rule);
        EXPECT_EQ(f.unitRule, c.unitRule);
        const quill::WrapHypothesis* winner = f.winner();
        EXPECT_TRUE(winner && winner->guess == c.winner && winner->unit == c.unit && winner->fits);
        for (const Row& r : c.rows) {
            const quill::WrapHypothesis* h = f.row(r.guess, r.unit);
            EXPECT_TRUE(h && h->reason == r.reason) << "row " << int(r.guess);
        }
    }
}

// Whatever the file, the table is whole and says the same as the style: three units, three
// kinds, by hand and none; one winner among what the file is and at most one unit taken, the
// winner's unit; every other row rejected or passed over with a reason; and the style that of
// the winner.
TEST(WrapHypotheses, TheTableAgreesWithTheStyle)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.label);
        const quill::WrapEstimate e = quill::estimateWrapStyle(c.file(), c.encoding);
        const quill::WrapFigures& f = e.figures;
        ASSERT_EQ(f.hypotheses.size(), 8u);
        int winners = 0;
        int taken = 0;
        for (const quill::WrapHypothesis& h : f.hypotheses) {
            (h.guess == WrapGuess::Wrapped ? taken : winners) += h.winner;
            if (h.winner) {
                EXPECT_TRUE(h.fits);
                EXPECT_EQ(h.reason, WrapReason::Fits);
            } else {
                EXPECT_NE(h.reason, WrapReason::Fits);
            }
            if (h.guess == WrapGuess::Wrapped && h.winner && e.style.kind != quill::WrapKind::None) {
                EXPECT_EQ(h.unit, e.style.unit);
            }
        }
        EXPECT_EQ(winners, 1);
        EXPECT_EQ(taken, f.unitRule ? 1 : 0);
        const quill::WrapHypothesis& w = *f.winner();
        const WrapGuess fromStyle = e.style.kind == quill::WrapKind::None ? WrapGuess::None
                                    : e.style.byHand                      ? WrapGuess::ByHand
                                    : e.style.kind == quill::WrapKind::Words ? WrapGuess::Words
                                    : e.style.cutKeepsBlanks                 ? WrapGuess::CutKeep
                                                                             : WrapGuess::CutDrop;
        EXPECT_EQ(w.guess, fromStyle);
        if (w.unit) {
            EXPECT_EQ(w.width, e.style.width);
            EXPECT_EQ(w.band, e.style.band);
        }
    }
}

// Every choosing rule and every reason is some row's: one no file shape reaches is dead or
// untested.
TEST(WrapHypotheses, EveryRuleAndReasonHasARow)
{
    std::set<WrapReason> reasons;
    for (const Case& c : cases()) {
        for (const Row& r : c.rows)
            reasons.insert(r.reason);
        reasons.insert(WrapReason::Fits);  // every winner
    }
    for (std::size_t i = 0; i <= std::size_t(WrapReason::OnlyWhenNothingFits); ++i)
        EXPECT_TRUE(reasons.count(WrapReason(i))) << quill::wrapReason(WrapReason(i)).name;

    std::set<WrapRule> seen;
    for (const Case& c : cases()) {
        seen.insert(c.rule);
        if (c.unitRule)
            seen.insert(*c.unitRule);
    }
    for (std::size_t i = 0; i < std::size_t(WrapRule::Count); ++i)
        EXPECT_TRUE(seen.count(WrapRule(i))) << quill::wrapRule(WrapRule(i)).name;
}

// The thresholds are the caller's: a tuning that asks for more text lines than the file has
// keeps it for the rules, where the defaults find its cut; the conversion reads the tuning
// its options carry.
TEST(WrapHypotheses, TheTuningPassedDecides)
{
    const std::string file = wrapped(wrap(Kind::CutDrop, Unit::Bytes, 60), Encoding::Cp949);
    ASSERT_EQ(quill::estimateWrapStyle(file, Encoding::Cp949).style.kind, quill::WrapKind::Cut);
    quill::Tuning strict;
    strict.minTextLines = 1000000;
    const quill::WrapEstimate e = quill::estimateWrapStyle(file, Encoding::Cp949, strict);
    EXPECT_EQ(e.style.kind, quill::WrapKind::None);
    EXPECT_EQ(e.figures.rule, WrapRule::TooFewLines);

    quill::TextOptions t;
    t.encoding = Encoding::Cp949;
    t.smart = true;
    const std::string joined = quill::convertText(file, {}, t).result;
    t.tuning = strict;
    const std::string kept = quill::convertText(file, {}, t).result;
    EXPECT_NE(kept, joined);
    t.smart = false;
    EXPECT_EQ(kept, quill::convertText(file, {}, t).result);
}

}  // namespace
