// How a file is wrapped, as the cut-aware mode estimates it from its line lengths: every
// hypothesis it weighed, each with its figures and verdict, and the named rule that chose the
// winner. Plain C++.
#pragma once

#include "smart/tuning.h"
#include "text/encoding.h"
#include "text/lines.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quill {

enum class WrapKind { None, Words, Cut };

struct WrapStyle {
    WrapKind kind = WrapKind::None;  // None: no clear width, the rules decide
    WidthUnit unit = WidthUnit::Bytes;
    std::size_t width = 0;       // a cut in a band: its lowest end, each line in it full
    std::size_t band = 0;        // how far the band reaches above the width
    bool cutKeepsBlanks = true;  // a cut kept the blank it fell on
    bool indents = false;        // paragraphs start indented
    bool mixedIndents = false;   // more than one indent width: dialogue and narration differ
    std::size_t indentWidth = 0; // the most common indent, in blanks
    bool wideIndents = false;    // paragraphs start with full-width blanks, never ASCII ones
    bool doubleSpaced = false;   // a blank line after every line, two between paragraphs
    bool blankLineParagraphs = false;  // blank lines part the paragraphs, and only they
    bool byHand = false;  // no width: lines broken anywhere by a person, blank lines part the paragraphs
};

// What a hypothesis says the file is. Wrapped: lines wrapped at one width in its unit, of a
// kind the rows after it weigh.
enum class WrapGuess { Wrapped, Words, CutKeep, CutDrop, ByHand, None };

// Why a hypothesis fits or was rejected; each has a name and a sentence (wrapReason).
enum class WrapReason {
    Fits,
    NotChosen,        // it fits, but another row won
    TooFewLines,
    NoWidth,
    TooManyOver,
    TooFewNear,
    TooManyOverForUnit,
    NotWrapped,       // no unit fits, so no kind of wrap does
    NotWeighed,       // a unit fits: a file with a width is not broken by hand
    EdgeIsCut,        // a word wrap, rejected: the near lines end at a cut's edge
    BandIsCut,        // a word wrap, rejected: the lines in the band below the width show a cut
    NoWidthWithoutBlanks,
    NoCutEdge,        // a cut, rejected: neither its edge nor a band shows one
    BlanksKept,       // a cut that dropped its blanks, rejected
    NoBlanksKept,     // a cut that kept its blanks, rejected
    NoBlankLineParagraphs,
    FewBreaksInSentence,
    CutSigns,
    OnlyWhenNothingFits,
};

struct WrapReasonInfo {
    std::string_view name;
    std::string_view why;
};
const WrapReasonInfo& wrapReason(WrapReason reason);

// One hypothesis with the figures it was weighed on; a row fills the figures it weighs.
struct WrapHypothesis {
    WrapGuess guess = WrapGuess::None;
    std::optional<WidthUnit> unit;  // none for by hand and none
    std::size_t width = 0;
    std::size_t band = 0;
    // Wrapped rows: the longest length enough lines reach, lines of exactly that length, from
    // the near share of the width up to it, and longer; of the near ones, the share at its
    // cut's edge (at the width or up to two short, one in characters). sharpEdge: too few
    // near, but far more at its edge than elsewhere, and cutShare leaves out the lines spread
    // evenly over the lengths below.
    std::size_t atWidth = 0;
    std::size_t near = 0;
    std::size_t over = 0;
    double cutShare = 0;
    bool sharpEdge = false;
    // Kinds: the lines in the band below the width, those of them that end with a blank and
    // those before a line that starts with a word's end; full lines and blanks kept at cuts.
    std::size_t inBand = 0;
    std::size_t bandTrailing = 0;
    std::size_t bandWordEnds = 0;
    std::size_t fullLines = 0;
    std::size_t blanksAtCuts = 0;
    // By hand: text lines followed by a text line, of them those that end no sentence, and
    // the lines after them that start with a blank or a word's end.
    std::size_t linesInParagraphs = 0;
    std::size_t brokenInSentence = 0;
    std::size_t cutSigns = 0;
    bool fits = false;
    bool winner = false;
    WrapReason reason = WrapReason::Fits;
};

// The rules that choose among the hypotheses, in order: a unit's row over an earlier one's,
// then what the file is. Each has a name and a sentence (wrapRule).
enum class WrapRule {
    // Which unit's wrap wins, tried on each unit in turn.
    FirstUnit,
    SharperCut,
    SharperWords,
    BytesCounted,
    // What the file is, the first that holds.
    TooFewLines,
    ByHand,
    NoWrap,
    CutAtEdge,
    CutInBand,
    NoWidthWithoutBlanks,
    WordWrap,
    Count
};

struct WrapRuleInfo {
    WrapRule id;
    std::string_view name;
    std::string_view why;
};
const WrapRuleInfo& wrapRule(WrapRule rule);

// The figures behind an estimate, for --explain.
struct WrapFigures {
    std::size_t textLines = 0;               // text lines read
    std::vector<WrapHypothesis> hypotheses;  // in the order weighed
    WrapRule rule = WrapRule::TooFewLines;   // what chose the winner
    std::optional<WrapRule> unitRule;        // why its unit won, where a unit did
    std::size_t paragraphStarts = 0;  // lines after a clearly short line
    std::size_t indentedStarts = 0;   // of those, the indented ones
    std::size_t singleGaps = 0;       // text lines followed by exactly one blank line
    std::size_t doubleGaps = 0;       // by exactly two

    const WrapHypothesis* winner() const;
    const WrapHypothesis* row(WrapGuess guess, std::optional<WidthUnit> unit = std::nullopt) const;
};

struct WrapEstimate {
    WrapStyle style;
    WrapFigures figures;
};

WrapEstimate estimateWrapStyle(std::string_view source, Encoding encoding, const Tuning& tuning = Tuning{});

}  // namespace quill
