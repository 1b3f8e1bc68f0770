/*
 * Decides for each line break of wrapped text whether the two lines meet as separate paragraphs,
 * with a space, or with nothing between. A LineRules object, built once from a file's style, keeps
 * a bit mask of the rows worth trying; decide then takes the first of those rows that holds for a
 * break's evidence. When that row is WordLevel, its join is a placeholder, and decideWords has to
 * settle the break from a second table. That table questions a WordEvidence, which fetches a fact
 * when it is first asked for and then keeps it. Row order is part of the logic in both tables.
 */
#include "smart/breakrules.h"

#include "text/charclass.h"
#include "text/lines.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quill {
namespace {

using R = RuleId;

// Which wraps a line rule is tried on.
enum class On { All, Words, CutKeep, CutDrop };

// One row of the line table. A row may count on the rows above it having failed, so moving one
// changes what its test means. For each of the three wrap sorts (Words, CutKeep, CutDrop) the last
// row tried has a test that simply returns true: WordWrap, CutKept and WordLevel. A break in such
// a file therefore gets its decision from the table.
struct LineRule {
    // The id is also the index under which kInfos files the row, so an id belongs to one row: a
    // second row with the same id would replace the first in ruleInfo.
    RuleInfo info;
    On on;
    Join join;
    // Lambdas without captures convert to a plain function pointer, which lets the table be
    // constexpr. Whatever a test needs must therefore come in through the evidence or the style.
    bool (*holds)(const BreakEvidence&, const WrapStyle&);
    // What the rule asks of the file's style alone; a style it fails never tries the rule.
    bool (*fitsStyle)(const WrapStyle&) = nullptr;
};

// Serves as a fitsStyle test, so leading blanks are read as an indent, or as the blank kept at a
// cut, only in files whose style has indents.
bool indented(const WrapStyle& s)
{
    return s.indents;
}

// For the rows that infer a paragraph's end from punctuation. In a file with indents the Indent
// row has already taken the indented lines, so these weaker signs are left out there.
bool notIndented(const WrapStyle& s)
{
    return !s.indents;
}

// A kept blank at a cut is one ASCII blank after a line of the full width: any shorter line
// would have taken the blank.
bool keptBlankAtCut(const BreakEvidence& e, const WrapStyle& s)
{
    // The kind is tested here because the row that calls this is an On::All row and would
    // otherwise see word wraps too. With a width of 80, a line of 79 before a blank fails: the
    // blank would have fitted on it, so it is no leftover of a cut.
    return s.kind == WrapKind::Cut && s.cutKeepsBlanks && e.lengthBefore >= s.width && e.oneAsciiBlankAfter
           && !e.blankBefore;
}

// Means "exactly one short" only after CharAndBlankFit has failed. Width 80, next character 2
// wide: a line of 77 gives 77+1+2 = 80 and is decided by that earlier row; a line of 78 gives 81
// there but 78+2 = 80 here, so this holds; a line of 79 gives 81 here and goes on as a full line.
// ClosingAfterShortLine, ShortLineEndsSentence and ShortByBlank share the test and rely on that
// order.
bool fitsShortByBlank(const BreakEvidence& e, const WrapStyle& s)
{
    return e.lengthBefore + e.nextChar <= s.width;
}

// Lines one after another, paragraphs shown by nothing but a short last line.
bool flushWords(const WrapStyle& s)
{
    return !s.indents && !s.blankLineParagraphs && !s.doubleSpaced;
}

// In order; the first that holds decides. A confidence is the share of right decisions
// where the rule decided, measured on the development half of the joining corpus, every
// text wrapped every standard way in both encodings (quillmend-rulebench --corpus prints it,
// and smart_confidence_tests fails when one stands more than five points off it), and never
// above 0.99; for the rules that decide fewer than 40 breaks there (over-width,
// quote-then-flush, sentence-then-opening, comma-then-opening, char-fits,
// sentence-without-blank, closing-after-short-line, blank-at-cut-edge, dialogue-ends) a
// cautious guess.
constexpr LineRule kLineRules[] = {
    {{R::BlankLine, "blank-line", "A blank line (two in a double-spaced file) separates paragraphs.", 0.99f},
     On::All, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle& s) { return e.blankLines > 0 && !(s.doubleSpaced && e.blankLines == 1); }},
    {{R::OverWidth, "over-width",
      "A line longer than the width was never wrapped: a title, a centred name; but a word wrap sets a word longer than the width (an address) on a line of its own.", 0.9f},
     On::All, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle& s) {
         const bool words = s.kind == WrapKind::Words;
         // The band is slack above the width: with width 78 and band 2, a line of 80 passes and
         // one of 81 is over. Either line being over is enough. The one-word exception is checked
         // for each side on its own and applies to word wraps alone, since a cut would have split
         // the long word.
         return (e.lengthBefore > s.width + s.band && !(words && e.oneWordBefore))
                || (e.lengthAfter > s.width + s.band && !(words && e.oneWordAfter));
     }},
    {{R::Structure, "structure",
      "A heading (\"제3장\", \"12화\", a bare number), a scene break, an underline or a list item stands alone.", 0.99f},
     On::All, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle&) { return e.structureBefore || e.structureAfter; }},
    {{R::KeptBlankAtCut, "kept-blank-at-cut",
      "A full line before one ASCII blank is a cut that kept its blank, unless indents are one blank and the line ends a sentence.", 0.99f},
     On::All, Join::Glue,
     [](const BreakEvidence& e, const WrapStyle& s) {
         // Has to stand before the Indent row, which would take the same blank as the start of a
         // paragraph. Where indents are a single blank the two cases look alike, so a line that
         // ends with a line-end mark is left for Indent to decide.
         return e.indentAfter > 0 && keptBlankAtCut(e, s) && (s.indentWidth >= 2 || s.wideIndents || !e.endsMark);
     },
     indented},
    {{R::Indent, "indent", "In a file that indents its paragraphs, an indented line starts one.", 0.99f},
     On::All, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle&) { return e.indentAfter > 0; }, indented},
    {{R::QuoteThenFlush, "quote-then-flush",
      "Where narration and dialogue are indented differently, a flush line after a short line that closes a quotation is the narration going on after it, a paragraph of its own; after a full line a cut fell inside the paragraph.", 0.5f},
     On::All, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle& s) {
         // Indent, tried just before in such files, has already taken the lines that start with
         // blanks, so what arrives here is flush. A full line fails the last test and goes on to
         // the rows for the file's wrap sort.
         return e.indentAfter == 0 && e.endsClosingQuote && !isFullLine(e.lengthBefore, s.width);
     },
     [](const WrapStyle& s) { return s.indents && s.mixedIndents; }},
    {{R::NoBlankLine, "no-blank-line",
      "Where blank lines part the paragraphs, a line break without one is inside a paragraph, however short the line.", 0.99f},
     On::Words, Join::Space, [](const BreakEvidence& e, const WrapStyle&) { return e.blankLines == 0; },
     [](const WrapStyle& s) { return s.blankLineParagraphs; }},
    {{R::WordFits, "word-fits", "The next line's first word would have fitted on this line: the writer ended it here.", 0.99f},
     On::Words, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle& s) { return e.lengthBefore + 1 + e.nextWord <= s.width; }},
    {{R::SentenceThenOpening, "sentence-then-opening",
      "A line that ends a sentence before one that opens a quotation or bracket ends a paragraph.", 0.95f},
     On::Words, Join::Paragraph, [](const BreakEvidence& e, const WrapStyle&) { return e.endsMark && e.opensMark; }},
    {{R::CommaThenOpening, "comma-then-opening",
      "A flush word wrap shows a paragraph's end only by a short line, weak evidence where the next word is long: a clause ending in a comma before an opening quote or bracket introduces a quotation that stands alone, as the rules decide.", 0.95f},
     On::Words, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle&) { return e.endsComma && e.opensMark; }, flushWords},
    {{R::SentenceAtFullLine, "sentence-at-full-line",
      "A flush word wrap hides the end of a paragraph whose last line is full, and nothing tells it from a sentence's end inside one: the break after a full line that ends a sentence outside a quotation is kept, as the rules keep it; right one time in three, but a wrong join loses two paragraphs and a wrong break one.", 0.31f},
     On::Words, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle&) { return e.endsMark && e.endsSentence && !e.quotationOpen; }, flushWords},
    {{R::WordWrap, "word-wrap", "A full line of a word wrap goes on with the next word, one blank between.", 0.99f},
     On::Words, Join::Space, [](const BreakEvidence&, const WrapStyle&) { return true; }},
    {{R::CharFits, "char-fits", "The next character would have fitted on this line: the writer ended it here.", 0.99f},
     On::CutKeep, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle& s) { return e.lengthBefore + e.nextChar <= s.width; }},
    {{R::SentenceWithoutBlank, "sentence-without-blank",
      "Inside a paragraph a blank follows a sentence's end, on one line or the other; without one the paragraph ended.", 0.85f},
     On::CutKeep, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle&) { return !e.blankBefore && !e.blankAfter && e.endsSentence; },
     notIndented},
    {{R::CutKept, "cut-kept", "A cut that kept every byte is joined with nothing added.", 0.99f},
     On::CutKeep, Join::Glue, [](const BreakEvidence&, const WrapStyle&) { return true; }},
    {{R::CharAndBlankFit, "char-and-blank-fit",
      "The next character and a blank before it would have fitted: the writer ended the line here.", 0.99f},
     On::CutDrop, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle& s) { return e.lengthBefore + 1 + e.nextChar <= s.width; }},
    {{R::ClosingAfterShortLine, "closing-after-short-line",
      "Punctuation that closes what stands before it never follows a blank.", 0.9f},
     On::CutDrop, Join::Glue,
     [](const BreakEvidence& e, const WrapStyle& s) { return fitsShortByBlank(e, s) && e.startsClosing; }},
    {{R::ShortLineEndsSentence, "short-line-ends-sentence",
      "A line one short of full that ends a sentence, in a file without indents, ends its paragraph.", 0.35f},
     On::CutDrop, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle& s) { return fitsShortByBlank(e, s) && e.endsMark; }, notIndented},
    {{R::ShortByBlank, "short-by-blank", "A line one short of full lost the blank the cut fell on.", 0.99f},
     On::CutDrop, Join::Space, [](const BreakEvidence& e, const WrapStyle& s) { return fitsShortByBlank(e, s); }},
    {{R::BlankAtCutEdge, "blank-at-cut-edge", "A blank on either side of a cut is the blank itself.", 0.95f},
     On::CutDrop, Join::Glue, [](const BreakEvidence& e, const WrapStyle&) { return e.blankBefore || e.blankAfter; }},
    {{R::DialogueEnds, "dialogue-ends",
      "A paragraph that opens a quotation ends where it closes, and a sentence's end before an opening quote ends one: dialogue stands alone.", 0.9f},
     On::CutDrop, Join::Paragraph,
     [](const BreakEvidence& e, const WrapStyle&) {
         // Both branches need a sentence's end in the line before. The first looks at what the
         // next line opens with, the second at a paragraph that began with a quote and now closes
         // one. BlankAtCutEdge stands above, so a break with a blank at either edge has been glued
         // before this is asked.
         return e.endsSentence && (e.opensMark || (e.dialogue && e.endsClosingQuote));
     },
     notIndented},
    {{R::WordLevel, "word-level", "A full line cut inside a word or at a dropped blank: the words decide.", 0},
     On::CutDrop, Join::Glue, [](const BreakEvidence&, const WrapStyle&) { return true; }},
};

// One row of the word table, tried on every call without a style filter. Cheap tests on the marks
// at the cut come first, then the file's own words, then the dictionary and the pair counts. The
// last row, ShortPair, holds for anything.
struct WordRule {
    RuleInfo info;
    Join join;
    // The evidence is not const because asking it a question stores the answer.
    bool (*holds)(WordEvidence&, const Tuning&);
};

// Confidences as the line rules'; a cautious guess for particle-after-closing and
// slash-joins, which decide fewer than 40 breaks.
constexpr WordRule kWordRules[] = {
    {{R::ClosingPunctuation, "closing-punctuation", "Punctuation that closes what stands before it never follows a blank.", 0.99f},
     Join::Glue, [](WordEvidence& e, const Tuning&) { return e.rightClosing; }},
    {{R::ClosingStraightQuote, "closing-straight-quote",
      "A straight quote, or a backquote around code, closes when the line before has one open.", 0.95f},
     Join::Glue,
     [](WordEvidence& e, const Tuning&) {
         // The open mark must be the same kind as the one the next piece starts with. If the line
         // before holds three straight quotes, one is open and a leading quote closes it, so the
         // pieces are glued; with two, none is open and the later rows decide.
         return (e.rightToken.starts_with('"') && e.openStraightQuote) || (e.rightToken.starts_with('`') && e.openBackquote);
     }},
    {{R::OpeningBefore, "opening-before", "No blank follows an opening bracket, quote or backquote.", 0.96f},
     Join::Glue, [](WordEvidence& e, const Tuning&) { return e.leftEndsOpening; }},
    {{R::SlashJoins, "slash-joins", "A slash joins what stands on either side of it: \"작성/컴파일\", \"/usr/local/bin\".", 0.9f},
     Join::Glue, [](WordEvidence& e, const Tuning&) { return e.rightToken.starts_with('/') || e.left.ends_with('/'); }},
    {{R::NoWordAfter, "no-word-after", "Before an opening mark or a symbol the blank stays.", 0.61f},
     Join::Space, [](WordEvidence& e, const Tuning&) { return !e.rightIsWord; }},
    {{R::ParticleAfterClosing, "particle-after-closing", "A particle after a closing bracket or quote belongs to it: \"놈)이\".", 0.95f},
     Join::Glue, [](WordEvidence& e, const Tuning&) { return !e.leftEndsWord && e.leftEndsClosing && e.rightParticle(); }},
    {{R::NoWordBefore, "no-word-before", "After punctuation a word starts anew.", 0.82f},
     Join::Space, [](WordEvidence& e, const Tuning&) { return !e.leftEndsWord; }},
    {{R::WholeInFile, "whole-in-file", "The file uses the two pieces together as one word elsewhere.", 0.99f},
     Join::Glue, [](WordEvidence& e, const Tuning&) { return e.joinedWhole(); }},
    {{R::Particle, "particle", "A piece that is a particle or an ending continues the word before it.", 0.97f},
     Join::Glue, [](WordEvidence& e, const Tuning&) { return e.rightParticle(); }},
    {{R::LieulEnding, "lieul-ending",
      "Korean words hardly ever start with ㄹ, endings often do (\"려니까\"): unless the file uses it whole, it continues.", 0.99f},
     Join::Glue, [](WordEvidence& e, const Tuning&) { return e.rightLieul() && !e.rightWhole(); }},
    {{R::StemInFile, "stem-in-file", "A word of the file begins with the joined stem: \"대강|이에서도\" after \"대강이가\".", 0.98f},
     Join::Glue, [](WordEvidence& e, const Tuning&) { return e.stemInFile() && !(e.leftWhole() && e.rightWhole()); }},
    {{R::TwoDictionaryWords, "two-dictionary-words",
      "No word for the two together and a word on each side, one used whole in the file or a syllable before a longer word.", 0.97f},
     Join::Space,
     [](WordEvidence& e, const Tuning&) {
         // The last alternative is looser than twoWords on the left side. A left piece of one
         // character and a right one of three, both in the dictionary and neither whole in the
         // file, get a space here, though twoWords would refuse the single character. The other
         // way round, three and then one, this row does not hold.
         return !e.knowsJoined() && e.knowsLeft() && e.knowsRight()
                && (e.leftWhole() || e.rightWhole() || (e.leftChars() == 1 && e.rightChars() >= 2));
     }},
    {{R::DictionaryOneWord, "dictionary-one-word", "The two together are a word and the two sides are not both words.", 0.99f},
     Join::Glue, [](WordEvidence& e, const Tuning&) { return e.knowsJoined() && !e.twoWords(); }},
    {{R::TwoWords, "two-words", "Both sides are words and together they are none.", 0.96f},
     Join::Space, [](WordEvidence& e, const Tuning&) { return !e.knowsJoined() && e.twoWords(); }},
    {{R::PairsInside, "pairs-inside", "The file writes the two characters at the cut together far more often than apart.", 0.99f},
     Join::Glue, [](WordEvidence& e, const Tuning& t) { return e.pairsInside() > t.pairRatio * e.pairsAcross(); }},
    {{R::PairsAcross, "pairs-across", "The file writes the two characters at the cut apart far more often than together.", 0.89f},
     Join::Space, [](WordEvidence& e, const Tuning& t) { return e.pairsAcross() > t.pairRatio * e.pairsInside(); }},
    {{R::BothReadings, "both-readings",
      "Both readings hold: a cut inside one word is the likelier, even where the file uses each side whole.", 0.95f},
     Join::Glue, [](WordEvidence& e, const Tuning&) { return e.twoWords(); }},
    {{R::LongPair, "long-pair", "Neither reading holds: six characters or more are two words.", 0.77f},
     Join::Space, [](WordEvidence& e, const Tuning& t) { return e.leftChars() + e.rightChars() >= t.longPairChars; }},
    {{R::ShortPair, "short-pair", "Neither reading holds: a short pair is one word cut.", 0.61f},
     Join::Glue, [](WordEvidence&, const Tuning&) { return true; }},
};

// Matches a row to the file's wrap sort. CutKeep and CutDrop split the Cut kind by cutKeepsBlanks,
// so a style tries at most one of the three groups besides the All rows.
bool tried(On on, const WrapStyle& s)
{
    switch (on) {
    case On::All:
        return true;
    case On::Words:
        return s.kind == WrapKind::Words;
    case On::CutKeep:
        return s.kind == WrapKind::Cut && s.cutKeepsBlanks;
    case On::CutDrop:
        return s.kind == WrapKind::Cut && !s.cutKeepsBlanks;
    }
    // The switch has no default label, so a compiler that checks enum switches can point out an On
    // value that was added but not handled.
    return false;
}

// Maps a RuleId to its row's info, across both tables. An id without a row would leave a null
// pointer that ruleInfo then dereferences, so a new RuleId needs a row in one of the tables.
const std::array<const RuleInfo*, std::size_t(R::Count)> kInfos = [] {
    std::array<const RuleInfo*, std::size_t(R::Count)> infos{};
    // The loop variable must stay a reference: the address of its info is kept, and a copy would
    // be gone after the step.
    for (const LineRule& r : kLineRules)
        infos[std::size_t(r.info.id)] = &r.info;
    for (const WordRule& r : kWordRules)
        infos[std::size_t(r.info.id)] = &r.info;
    return infos;
}();

}  // namespace

// The id must be a real rule; Count is one past the end of the array. The reference points into
// the constant tables and stays valid for the whole run.
const RuleInfo& ruleInfo(RuleId id)
{
    return *kInfos[std::size_t(id)];
}

// tried_ has one bit for each row in 32 bits; a row with index 32 would make the shift in the
// constructor undefined.
static_assert(std::size(kLineRules) <= LineRules::kMaxRules);

// Does the style tests once, so decide is left with one bit test for each row. The style is
// copied, so later changes to the caller's object do not reach the rules.
LineRules::LineRules(const WrapStyle& style) : style_(style)
{
    for (std::size_t i = 0; i < std::size(kLineRules); ++i) {
        const LineRule& r = kLineRules[i];
        // A row without fitsStyle suits any style of its wrap sort. A word wrap without indents,
        // blank-line paragraphs or double spacing sets bits 0 to 2 and 7 to 11, which makes 0xF87.
        if (tried(r.on, style) && (!r.fitsStyle || r.fitsStyle(style)))
            tried_ |= std::uint32_t(1) << i;
    }
}

namespace {

// The first rule of the table that holds, in its order: a fold over the table's rows, so each
// row's test is known where it is asked and compiled in place. `tried` leaves rows out.
template <std::size_t... I>
std::size_t firstLineRule(std::uint32_t tried, const BreakEvidence& e, const WrapStyle& s, std::index_sequence<I...>)
{
    // Starts at the row count, which means "none". In the fold, a row that holds stores its index
    // and yields true, and || then stops, so later tests do not run.
    std::size_t found = sizeof...(I);
    (void)((((tried >> I) & 1) && kLineRules[I].holds(e, s) && (found = I, true)) || ...);
    return found;
}

template <std::size_t... I>
std::size_t firstWordRule(WordEvidence& e, const Tuning& t, std::index_sequence<I...>)
{
    // Stopping at the first hit matters more here than in the line table: a later test could call
    // whole, knows or pairs, and asked() would then report questions the decision did not need.
    std::size_t found = sizeof...(I);
    (void)((kWordRules[I].holds(e, t) && (found = I, true)) || ...);
    return found;
}

}  // namespace

BreakDecision LineRules::decide(const BreakEvidence& e) const
{
    const std::size_t i = firstLineRule(tried_, e, style_, std::make_index_sequence<std::size(kLineRules)>());
    // Reached when the style's kind is neither Words nor Cut and none of the On::All rows held.
    // The break is kept, and confidence 0 marks the decision as a default and not a measured rule.
    if (i == std::size(kLineRules))
        return {Join::Paragraph, R::BlankLine, 0};
    const LineRule& r = kLineRules[i];
    return {r.join, r.info.id, r.info.confidence};
}

// Takes a break whose line decision was WordLevel. The pieces and flags of the evidence must be
// filled in beforehand; afterwards its asked() shows which questions the rules put.
BreakDecision decideWords(WordEvidence& e, const Tuning& tuning)
{
    // Four bytes a character at most, and two characters past the longest length asked about.
    e.countCharsTo = 4 * (tuning.longPairChars + 2);
    const std::size_t i = firstWordRule(e, tuning, std::make_index_sequence<std::size(kWordRules)>());
    if (i == std::size(kWordRules))
        return {Join::Glue, R::ShortPair, 0};
    const WordRule& r = kWordRules[i];
    return {r.join, r.info.id, r.info.confidence};
}

namespace {

// Asks once, then keeps the answer.
template <typename T, typename Ask>
T once(std::optional<T>& kept, Ask ask)
{
    // An empty optional means "not asked yet", which differs from an answer of false or 0. Those
    // answers are kept as well and not asked for again.
    if (!kept)
        kept = ask();
    return *kept;
}

}  // namespace

// Kept answers are not tied to the text they were given for. The pieces have to be set before the
// first question and left alone after it, so each break needs fresh evidence.
bool WordEvidence::leftWhole() { return once(asked_.leftWhole, [&] { return whole(Piece::Left); }); }
bool WordEvidence::rightWhole() { return once(asked_.rightWhole, [&] { return whole(Piece::Right); }); }
bool WordEvidence::joinedWhole() { return once(asked_.joinedWhole, [&] { return whole(Piece::Joined); }); }
bool WordEvidence::stemInFile() { return once(asked_.stem, [&] { return stem(); }); }
bool WordEvidence::knowsJoined() { return once(asked_.knowsJoined, [&] { return knows(Piece::Joined); }); }
bool WordEvidence::knowsLeft() { return once(asked_.knowsLeft, [&] { return knows(Piece::Left); }); }
bool WordEvidence::knowsRight() { return once(asked_.knowsRight, [&] { return knows(Piece::Right); }); }

// Asks the file before the dictionary on each side, and the right side only if the left one
// passes. A left piece of one character that the file does not use whole ends it at once, with no
// dictionary call.
bool WordEvidence::twoWords()
{
    // A single character is nearly always some word to the dictionary, so it counts only
    // when the file has it standing alone.
    return (leftWhole() || (leftChars() > 1 && knowsLeft())) && (rightWhole() || (rightChars() > 1 && knowsRight()));
}

// This answer and the next three are kept outside asked_, so asked() does not list them.
bool WordEvidence::rightParticle() { return once(particle_, [&] { return isParticle(right, encoding); }); }
bool WordEvidence::rightLieul() { return once(lieul_, [&] { return startsWithLieul(right, encoding); }); }
// The count is kept too, so countCharsTo has an effect only if it is set before the first call;
// decideWords sets it before trying any rule.
std::size_t WordEvidence::leftChars() { return once(leftChars_, [&] { return charsOf(left); }); }
std::size_t WordEvidence::rightChars() { return once(rightChars_, [&] { return charsOf(right); }); }

std::size_t WordEvidence::charsOf(std::string_view piece) const
{
    // The limit is in bytes, so a long piece may be cut inside a character and its count may fall
    // short of the true one. The rules' comparisons do not suffer: with longPairChars at 6 the
    // limit is 4 * 8 = 32 bytes, and a piece that reaches it already counts well past 6.
    return lines::length(piece.substr(0, std::min(piece.size(), countCharsTo)), WidthUnit::Chars, encoding);
}

void WordEvidence::askPairs()
{
    // One call to pairs() fills both counts, so testing inside alone is enough.
    if (!asked_.inside) {
        const auto [inside, across] = pairs();
        asked_.inside = inside;
        asked_.across = across;
    }
}

// PairsInside and PairsAcross compare the same two counts with a strict >. With a ratio of 4,
// counts of 9 inside and 2 across give 9 > 8, so the pieces are glued; 8 and 2 decide nothing, nor
// do two zeros, and the next rows take over.
std::uint32_t WordEvidence::pairsInside()
{
    askPairs();
    return *asked_.inside;
}

std::uint32_t WordEvidence::pairsAcross()
{
    askPairs();
    return *asked_.across;
}

}  // namespace quill
