// The wrap width and style of a file, from the distribution of its line lengths: each
// hypothesis a row with its figures and verdict, the winner chosen by a named rule.
#include "text/charclass.h"
#include "text/lines.h"
#include "text/scan.h"
#include "smart/wrapstyle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>

namespace quill {
namespace {

using G = WrapGuess;
using W = WrapRule;

// In order: the unit rules are tried on each unit in turn, then the first of the rest that
// holds says what the file is.
constexpr WrapRuleInfo kRules[] = {
    {W::FirstUnit, "first-unit",
     "The first unit whose wrap fits, columns before bytes before characters: Hangul is two columns as in code page 949 bytes."},
    {W::SharperCut, "sharper-cut",
     "A later unit read as a cut wins when clearly more of its near lines end at its cut's edge."},
    {W::SharperWords, "sharper-words",
     "A later unit read as a word wrap wins when clearly more lines are near its width, or end at it: in a wrong unit the lengths smear."},
    {W::BytesCounted, "bytes-counted",
     "Bytes leave no more lines past their width than columns and end as many at it: a tool counted bytes, and lines with curly quotes or \"…\" only look short in columns."},
    {W::TooFewLines, "too-few-lines", "Fewer than six text lines show no wrap: the rules decide."},
    {W::ByHand, "by-hand",
     "No width, blank lines part the paragraphs and many lines break inside a sentence with no sign of a cut: a person broke them."},
    {W::NoWrap, "no-wrap", "In no unit do enough lines reach one width with few past it and many near it: the rules decide."},
    {W::CutAtEdge, "cut-at-edge",
     "Most lines near the width end at it or a character's width short: a tool cut them wherever the width ran out."},
    {W::CutInBand, "cut-in-band",
     "The lines in a band below the width keep a blank at their end or are followed by a word's end: a tool cut anywhere in the band."},
    {W::NoWidthWithoutBlanks, "no-width-without-blanks",
     "With the blanks kept at line ends left out, no width is left: the rules decide."},
    {W::WordWrap, "word-wrap", "Lines end near one width at no cut's edge: a word wrap."},
};
static_assert(std::size(kRules) == std::size_t(W::Count));

constexpr WrapReasonInfo kReasons[] = {
    {"fits", "Its figures fit."},
    {"not-chosen", "It fits, but another row won."},
    {"too-few-lines", "Fewer than six text lines."},
    {"no-width", "No length that enough lines reach."},
    {"too-many-over", "More than one line in fifty is longer than the width."},
    {"too-few-near", "Too few lines near the width, and no sharp edge at it."},
    {"too-many-over-for-unit", "More than one line in two hundred is longer than the width."},
    {"not-wrapped", "No unit fits, so no kind of wrap does."},
    {"not-weighed", "A unit fits: a file with a width was not broken by hand."},
    {"edge-is-cut", "Most near lines end at the cut's edge: a cut."},
    {"band-is-cut", "The lines in the band below the width show a cut: kept blanks or a word's end after them."},
    {"no-width-without-blanks", "No width is left once the blanks kept at line ends are left out."},
    {"no-cut-edge", "Too few near lines end at the cut's edge and the band shows no cut."},
    {"blanks-kept", "Full lines show blanks kept at the cut."},
    {"no-blanks-kept", "Too few full lines show a blank kept at the cut."},
    {"no-blank-line-paragraphs", "Blank lines do not part the paragraphs."},
    {"few-breaks-in-sentence", "Too few lines followed by a text line end inside a sentence."},
    {"cut-signs", "Many lines after them start with a blank or a word's end: a cut whose width was not found."},
    {"only-when-nothing-fits", "A wrap fits."},
};
static_assert(std::size(kReasons) == std::size_t(WrapReason::OnlyWhenNothingFits) + 1);

}  // namespace

const WrapRuleInfo& wrapRule(WrapRule rule)
{
    return kRules[std::size_t(rule)];
}

const WrapReasonInfo& wrapReason(WrapReason reason)
{
    return kReasons[std::size_t(reason)];
}

const WrapHypothesis* WrapFigures::winner() const
{
    for (const WrapHypothesis& h : hypotheses)
        if (h.winner && h.guess != G::Wrapped)
            return &h;
    return nullptr;
}

const WrapHypothesis* WrapFigures::row(WrapGuess guess, std::optional<WidthUnit> unit) const
{
    for (const WrapHypothesis& h : hypotheses)
        if (h.guess == guess && (!unit || h.unit == unit))
            return &h;
    return nullptr;
}

namespace {

WrapHypothesis hypothesis(G guess, std::optional<WidthUnit> unit = std::nullopt, WrapReason reason = WrapReason::Fits)
{
    WrapHypothesis h;
    h.guess = guess;
    h.unit = unit;
    h.reason = reason;
    return h;
}

struct Estimate {
    std::size_t width = 0;
    std::size_t atWidth = 0;
    std::size_t near = 0;
    double cutShare = 0;   // of the lines near the width, those at its cut's edge
    bool fewOver = false;
    bool wrapped = false;
    bool sharpEdge = false;  // few lines near the width, but far more at its edge than elsewhere
    std::size_t over = 0;
};

// Lines that end this many units short of the width, or fewer, show a cut.
std::size_t cutEdge(WidthUnit unit, const Tuning& t)
{
    return unit == WidthUnit::Chars ? t.cutEdgeChars : t.cutEdgeUnits;
}

// The share of near lines at a cut's edge that makes a cut.
double cutShareFor(WidthUnit unit, const Tuning& t)
{
    return unit == WidthUnit::Chars ? t.cutShareChars : t.cutShare;
}

// A line that starts with a particle or ending standing alone ("다.", "을 "), or with
// punctuation that closes what stands before it: the rest of a word a cut split.
bool startsWithWordEnd(const lines::Line& line, Encoding encoding, const Punctuation& marks)
{
    const std::string_view t = line.text;
    if (line.leadBytes > 0 || t.empty())
        return false;
    for (std::string_view c : marks.startsClosing)
        if (t.starts_with(c))
            return true;
    return isParticle(leadingWord(t, encoding), encoding);
}

Estimate estimate(const std::vector<std::size_t>& lengths, std::size_t edgeUnits, const Tuning& t)
{
    Estimate e;
    const std::size_t maxWidth = t.maxWidth;
    std::vector<std::size_t> count(maxWidth + 2);
    for (std::size_t len : lengths)
        ++count[std::min(len, maxWidth + 1)];
    const std::size_t n = lengths.size();
    const std::size_t enough = std::max(t.widthMinLines, n * t.widthLinesPerMille / 1000);
    for (std::size_t w = maxWidth; w >= t.minWidth; --w) {
        if (count[w] >= enough) {
            e.width = w;
            break;
        }
    }
    if (e.width == 0)
        return e;
    std::size_t over = 0;
    for (std::size_t w = e.width + 1; w <= maxWidth + 1; ++w)
        over += count[w];
    const std::size_t from = e.width * t.nearPercent / 100;
    std::size_t near = 0;
    for (std::size_t w = from; w <= e.width; ++w)
        near += count[w];
    std::size_t edge = 0;
    for (std::size_t w = e.width - edgeUnits; w <= e.width; ++w)
        edge += count[w];
    e.over = over;
    e.atWidth = count[e.width];
    e.near = near;
    e.fewOver = over * t.overOneIn <= n + t.overOneIn;
    e.wrapped = e.fewOver && near * 100 >= n * t.nearLinesPercent;
    e.cutShare = near ? double(edge) / double(near) : 0;
    if (e.fewOver && !e.wrapped && edgeUnits + 1 < e.width - from) {
        // Short paragraphs leave few lines near the width, and those are mostly paragraphs'
        // last lines, spread evenly over the lengths as below the near ones. A cut still
        // ends lines at its edge far more often than at any other length: the lines of that
        // spread taken away from both, the edge's share of the near lines tells the cut.
        const std::size_t lowFrom = e.width * t.spreadFromPercent / 100;
        std::size_t spread = 0;
        for (std::size_t w = lowFrom; w < from; ++w)
            spread += count[w];
        const double perLength = from > lowFrom ? double(spread) / double(from - lowFrom) : 0;
        const double edgeOver = double(edge) - perLength * double(edgeUnits + 1);
        const double nearOver = double(near) - perLength * double(e.width - from + 1);
        const double rest = double(near - edge) / double(e.width - from - edgeUnits);
        e.sharpEdge = edge >= t.sharpEdgeMinLines
                      && double(edge) >= t.sharpEdgeRatio * double(edgeUnits + 1) * std::max(rest, perLength);
        if (e.sharpEdge) {
            e.wrapped = true;
            e.cutShare = nearOver > 0 ? std::clamp(edgeOver / nearOver, 0.0, 1.0) : 0;
        }
    }
    return e;
}

// Lines of no common width, blank lines between paragraphs and many lines broken inside a
// sentence: a person broke the lines where they liked (Markdown, a translator's editor), and
// only the blank lines part paragraphs. A file of one paragraph a line never breaks inside a
// sentence, nor one whose lines without a blank between are dialogue; and a person breaks at
// a blank, so lines that start with one, or with the end of a word, show a cut whose width
// was not found.
WrapHypothesis byHandRow(const std::vector<lines::Line>& all, Encoding encoding, const WrapStyle& style,
                         const Tuning& t)
{
    WrapHypothesis h = hypothesis(G::ByHand);
    if (!style.blankLineParagraphs) {
        h.reason = WrapReason::NoBlankLineParagraphs;
        return h;
    }
    const Punctuation marks = punctuation(encoding);
    for (std::size_t i = 0; i + 1 < all.size() && h.linesInParagraphs < t.byHandSampleLines; ++i) {
        if (all[i].blank() || all[i + 1].blank())
            continue;
        ++h.linesInParagraphs;
        const std::string_view a = all[i].content();
        bool sentence = false;
        for (std::string_view q : marks.sentenceEnd)
            sentence = sentence || a.ends_with(q);
        h.brokenInSentence += !sentence;
        h.cutSigns += all[i + 1].leadBytes > 0 || startsWithWordEnd(all[i + 1], encoding, marks);
    }
    if (h.brokenInSentence < t.byHandMinBreaks
        || h.brokenInSentence * 100 < h.linesInParagraphs * t.byHandInSentencePercent)
        h.reason = WrapReason::FewBreaksInSentence;
    else if (h.cutSigns * 100 >= h.linesInParagraphs * t.byHandCutSignsPercent)
        h.reason = WrapReason::CutSigns;
    else
        h.fits = true;
    return h;
}

// Why a unit's wrap was rejected, or Fits.
WrapReason unitVerdict(const Estimate& e, bool wrapped)
{
    return e.width == 0    ? WrapReason::NoWidth
           : !e.fewOver    ? WrapReason::TooManyOver
           : !e.wrapped    ? WrapReason::TooFewNear
           : !wrapped      ? WrapReason::TooManyOverForUnit
                           : WrapReason::Fits;
}

WrapHypothesis& find(std::vector<WrapHypothesis>& rows, G guess)
{
    return *std::find_if(rows.begin(), rows.end(), [&](const WrapHypothesis& h) { return h.guess == guess; });
}

// The lines the estimate reads: a novel's start shows its wrap.
struct Sample {
    std::vector<lines::Line> all;
    std::vector<const lines::Line*> text;  // pointed at: a sample of short lines holds hundreds of thousands
    std::vector<lines::Lengths> measured;  // of each text line, in every unit
};

// A unit's wrap against the best of the units before it.
struct UnitCandidate {
    WidthUnit unit;
    const Estimate& e;
    const Estimate& best;
    std::optional<WidthUnit> bestUnit;
    bool lengthsDiffer;  // from those in columns
    std::size_t lines;
    const Tuning& t;

    bool readsAsCut() const { return e.cutShare >= cutShareFor(unit, t); }
    // A word wrap in the right unit ends many lines at the width itself; in a wrong one the
    // lengths smear and hardly any do.
    static double atShare(const Estimate& x) { return x.near ? double(x.atWidth) / double(x.near) : 0; }
};

struct UnitRule {
    WrapRule id;
    bool (*holds)(const UnitCandidate&);
};

// Tried on each unit whose wrap fits, in order; the first that holds makes it the best so far.
constexpr UnitRule kUnitRules[] = {
    {W::FirstUnit, [](const UnitCandidate& c) { return !c.best.wrapped; }},
    {W::SharperCut,
     [](const UnitCandidate& c) { return c.readsAsCut() && c.e.cutShare > c.best.cutShare + c.t.sharperUnit; }},
    {W::SharperWords,
     [](const UnitCandidate& c) {
         return !c.readsAsCut()
                && (c.e.near > c.best.near + c.lines * c.t.sharperUnit
                    || UnitCandidate::atShare(c.e) > UnitCandidate::atShare(c.best) + c.t.sharperUnit);
     }},
    // Curly quotes and "…" make a line shorter in columns than in bytes and never longer.
    // Where bytes, for all that, leave no more lines past their width and end as many at it
    // (at the same width) or more, a tool counted bytes: in columns its full lines with those
    // marks would look short.
    {W::BytesCounted,
     [](const UnitCandidate& c) {
         return c.unit == WidthUnit::Bytes && c.bestUnit == WidthUnit::Columns && c.best.wrapped && c.lengthsDiffer
                && c.e.over <= c.best.over
                && (c.e.atWidth > c.best.atWidth || (c.e.atWidth == c.best.atWidth && c.e.width == c.best.width));
     }},
};

// Every unit that shows a wrap is a hypothesis, measured alike in both encodings. Columns first
// (Hangul two, as in code page 949 bytes); a later unit explains the file better only when its
// lines end clearly more sharply at its width (all-Hangul lines are nearly as sharp in
// characters, bytes where a tool gave curly quotes and "…" two). Returns the best unit's
// estimate; its unit is the row taken.
Estimate weighUnits(const Sample& s, const Tuning& t, WrapFigures& f, std::optional<WidthUnit>& taken)
{
    Estimate best;
    std::vector<std::size_t> columns;
    std::size_t chosen = 0;  // in the rows, from 1
    for (WidthUnit unit : {WidthUnit::Columns, WidthUnit::Bytes, WidthUnit::Chars}) {
        std::vector<std::size_t> lengths;
        lengths.reserve(s.text.size());
        for (const lines::Lengths& m : s.measured)
            lengths.push_back(m.in(unit));
        const Estimate e = estimate(lengths, cutEdge(unit, t), t);
        const bool wrapped = e.wrapped && e.over * t.overOneInForUnit <= s.text.size() + t.overOneInForUnit;
        const WrapReason verdict = unitVerdict(e, wrapped);
        WrapHypothesis& h = f.hypotheses.emplace_back(hypothesis(G::Wrapped, unit, verdict));
        h.width = e.width;
        h.atWidth = e.atWidth;
        h.near = e.near;
        h.over = e.over;
        h.cutShare = e.cutShare;
        h.sharpEdge = e.sharpEdge;
        h.fits = verdict == WrapReason::Fits;
        const UnitCandidate c{unit, e, best, taken, lengths != columns, s.text.size(), t};
        if (unit == WidthUnit::Columns)
            columns = lengths;
        if (!h.fits)
            continue;
        for (const UnitRule& r : kUnitRules) {
            if (r.holds(c)) {
                f.unitRule = r.id;
                best = e;
                taken = unit;
                chosen = f.hypotheses.size();
                break;
            }
        }
    }
    for (std::size_t i = 0; i < f.hypotheses.size(); ++i) {
        WrapHypothesis& h = f.hypotheses[i];
        h.winner = i + 1 == chosen;
        if (h.fits && !h.winner)
            h.reason = WrapReason::NotChosen;
    }
    return best;
}

// Double spacing: nearly every text line followed by one blank line, or two where a paragraph
// ends; both must be seen, or each blank line simply parts paragraphs. Paragraphs parted by
// blank lines: many text lines followed by one.
void weighSpacing(const Sample& s, const Tuning& t, WrapFigures& f, WrapStyle& style)
{
    const std::vector<lines::Line>& all = s.all;
    std::size_t pairs = 0;
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i].blank())
            continue;
        ++pairs;
        if (all[i + 1].blank() && i + 2 < all.size() && !all[i + 2].blank())
            ++f.singleGaps;
        else if (all[i + 1].blank() && i + 3 < all.size() && all[i + 2].blank() && !all[i + 3].blank())
            ++f.doubleGaps;
    }
    style.doubleSpaced = pairs > 0 && f.singleGaps > 0 && f.doubleGaps > 0
                         && (f.singleGaps + f.doubleGaps) * 100 >= pairs * t.doubleSpacedPercent;
    style.blankLineParagraphs = !style.doubleSpaced && f.singleGaps >= t.indentMinStarts
                                && f.singleGaps * 100 >= pairs * t.blankLineParagraphsPercent;
}

// What the choosing rules ask of the file, each worked out once, when a rule first asks, and
// written into its rows.
class Kinds {
public:
    Kinds(const Sample& s, Encoding encoding, const Tuning& t, WrapEstimate& out, const Estimate& best,
          std::optional<WidthUnit> unit)
        : s_(s), encoding_(encoding), t_(t), out_(out), best_(best), unit_(unit)
    {
    }

    bool tooFewLines() const { return s_.text.size() < t_.minTextLines; }
    bool unitFits() const { return unit_.has_value(); }

    bool byHand()
    {
        if (!byHand_) {
            WrapHypothesis& row = find(out_.figures.hypotheses, G::ByHand);
            row = byHandRow(s_.all, encoding_, out_.style, t_);
            byHand_ = row.fits;
        }
        return *byHand_;
    }

    bool edgeIsCut() const { return best_.cutShare >= cutShareFor(*unit_, t_); }

    // A word wrap leaves a blank at the end of no line or of nearly every one, and starts no
    // line with a particle or with punctuation that closes what stands before it. A cut keeps
    // the blank it fell on at the end of some lines, or drops it and starts some with the end
    // of a word. Where lines in a band below the width show either, the tool cut anywhere in
    // the band: every line in it is full.
    bool bandIsCut()
    {
        if (band_)
            return bandCut_;
        const Punctuation marks = punctuation(encoding_);
        const std::size_t width = best_.width;
        std::vector<std::size_t> inBand(t_.bandUnits + 1);
        std::size_t band = 0;
        std::size_t trailing = 0;
        std::size_t fragments = 0;
        for (std::size_t i = 0; i + 1 < s_.text.size(); ++i) {
            const std::size_t len = s_.measured[i].in(*unit_);
            if (len <= width && len + t_.bandUnits >= width) {
                ++inBand[width - len];
                ++band;
                trailing += s_.text[i]->trailBytes > 0;
                fragments += startsWithWordEnd(*s_.text[i + 1], encoding_, marks);
            }
        }
        for (G g : {G::Words, G::CutKeep, G::CutDrop}) {
            WrapHypothesis& h = find(out_.figures.hypotheses, g);
            h.inBand = band;
            h.bandTrailing = trailing;
            h.bandWordEnds = fragments;
        }
        const bool keptBlanks = trailing * 100 >= band * t_.bandTrailingMinPercent
                                && trailing * 100 <= band * t_.bandTrailingMaxPercent;
        const bool droppedBlanks = fragments * 100 >= band * t_.bandWordEndPercent;
        bandCut_ = band > 0 && (keptBlanks || droppedBlanks);
        // The band reaches down as far as lines end in it about as often as at the width.
        std::size_t low = 0;
        while (bandCut_ && low < t_.bandUnits && inBand[low + 1] * t_.bandReachRatio >= inBand[0])
            ++low;
        band_ = low;
        return bandCut_;
    }
    std::size_t band() const { return band_.value_or(0); }

    // A blank kept at the wrap is no part of the width the words had to fit.
    std::size_t widthWithoutBlanks()
    {
        if (!wordsWidth_) {
            std::vector<std::size_t> lengths;
            lengths.reserve(s_.text.size());
            for (const lines::Line* l : s_.text)
                lengths.push_back(lines::length(l->text.substr(0, l->text.size() - l->trailBytes), *unit_, encoding_));
            wordsWidth_ = estimate(lengths, cutEdge(*unit_, t_), t_).width;
        }
        return *wordsWidth_;
    }

private:
    const Sample& s_;
    Encoding encoding_;
    const Tuning& t_;
    WrapEstimate& out_;
    const Estimate& best_;
    std::optional<WidthUnit> unit_;
    std::optional<bool> byHand_;
    std::optional<std::size_t> band_;
    bool bandCut_ = false;
    std::optional<std::size_t> wordsWidth_;
};

struct KindRule {
    WrapRule id;
    WrapKind picks;  // None for by hand too, which the rule's id tells
    bool (*holds)(Kinds&);
    // What the rule says of the rows it did not pick, where a unit fits.
    WrapReason words;
    WrapReason cuts;
};

// In order; the first that holds decides what the file is.
constexpr KindRule kKindRules[] = {
    {W::TooFewLines, WrapKind::None, [](Kinds& k) { return k.tooFewLines(); }, WrapReason::TooFewLines,
     WrapReason::TooFewLines},
    {W::ByHand, WrapKind::Words, [](Kinds& k) { return !k.unitFits() && k.byHand(); }, WrapReason::NotWrapped,
     WrapReason::NotWrapped},
    {W::NoWrap, WrapKind::None, [](Kinds& k) { return !k.unitFits(); }, WrapReason::NotWrapped,
     WrapReason::NotWrapped},
    {W::CutAtEdge, WrapKind::Cut, [](Kinds& k) { return k.edgeIsCut(); }, WrapReason::EdgeIsCut, WrapReason::Fits},
    {W::CutInBand, WrapKind::Cut, [](Kinds& k) { return k.bandIsCut(); }, WrapReason::BandIsCut, WrapReason::Fits},
    {W::NoWidthWithoutBlanks, WrapKind::None, [](Kinds& k) { return k.widthWithoutBlanks() == 0; },
     WrapReason::NoWidthWithoutBlanks, WrapReason::NoCutEdge},
    {W::WordWrap, WrapKind::Words, [](Kinds&) { return true; }, WrapReason::Fits, WrapReason::NoCutEdge},
};

// Indents and blanks at cuts, judged on the lines that follow a clearly short line (paragraph
// starts) and on those that follow a full one (continuations). Returns the blanks at cuts and
// the full lines.
std::pair<std::size_t, std::size_t> weighIndents(const Sample& s, const Tuning& t, WrapFigures& f, WrapStyle& style)
{
    const std::size_t w = style.width;
    std::map<std::size_t, std::size_t> indentWidths;
    std::size_t afterShort = 0;
    std::size_t indentedAfterShort = 0;
    std::size_t asciiIndents = 0;
    std::size_t full = 0;
    std::size_t trailAtCut = 0;  // a full line that ends with a blank
    std::size_t leadAtCut = 0;   // a full line before one that starts with one ASCII blank
    for (std::size_t i = 0; i + 1 < s.text.size(); ++i) {
        const std::size_t len = s.measured[i].in(style.unit);
        const lines::Line& next = *s.text[i + 1];
        if (len * 100 < w * t.shortLinePercent) {
            ++afterShort;
            if (next.leadBlanks > 0) {
                ++indentedAfterShort;
                ++indentWidths[next.leadBlanks];
                asciiIndents += next.text[0] == ' ' || next.text[0] == '\t';
            }
        } else if (isFullLine(len, w)) {
            ++full;
            // A cut falls on an ASCII blank; a full-width one at a line's start is an indent.
            if (s.text[i]->trailBytes > 0)
                ++trailAtCut;
            else if (next.leadBytes == 1 && next.text[0] == ' ')
                ++leadAtCut;
        }
    }
    f.paragraphStarts = afterShort;
    f.indentedStarts = indentedAfterShort;
    style.indents = afterShort >= t.indentMinStarts && indentedAfterShort * 100 >= afterShort * t.indentedStartsPercent;
    if (style.indents) {
        std::size_t most = 0;
        std::size_t widths = 0;
        for (const auto& [width, count] : indentWidths) {
            if (count > most) {
                most = count;
                style.indentWidth = width;
            }
            if (count * 100 >= indentedAfterShort * t.indentWidthPercent)
                ++widths;
        }
        style.mixedIndents = widths > 1;
        style.wideIndents = asciiIndents * 100 < indentedAfterShort * t.indentWidthPercent;
    }
    // Where paragraphs start with one ASCII blank, a line that starts so after a full one may be
    // either: only blanks kept at line ends tell.
    const bool oneBlankIndents = style.indents && style.indentWidth == 1 && !style.wideIndents;
    const std::size_t blankAtCut = trailAtCut + (oneBlankIndents ? 0 : leadAtCut);
    style.cutKeepsBlanks = blankAtCut * t.keptBlankOneIn >= full + t.keptBlankOneIn || blankAtCut >= t.keptBlankMinCuts;
    return {blankAtCut, full};
}

}  // namespace

WrapEstimate estimateWrapStyle(std::string_view source, Encoding encoding, const Tuning& t)
{
    WrapEstimate out;
    WrapStyle& style = out.style;
    WrapFigures& f = out.figures;
    std::vector<WrapHypothesis>& rows = f.hypotheses;
    Sample s;
    const std::string_view bom = encoding == Encoding::Utf8 && hasUtf8Bom(source) ? kUtf8Bom : "";
    s.all = lines::split(source.substr(bom.size(), t.sampleBytesPerLine * t.sampleLines), encoding);
    s.text.reserve(s.all.size());
    for (const lines::Line& l : s.all)
        if (!l.blank())
            s.text.push_back(&l);
    f.textLines = s.text.size();

    Estimate best;
    std::optional<WidthUnit> unit;
    const bool enoughLines = s.text.size() >= t.minTextLines;
    if (enoughLines) {
        s.measured.reserve(s.text.size());
        for (const lines::Line* l : s.text)
            s.measured.push_back(lines::lengths(l->text, encoding));
        best = weighUnits(s, t, f, unit);
        weighSpacing(s, t, f, style);
    } else {
        for (WidthUnit u : {WidthUnit::Columns, WidthUnit::Bytes, WidthUnit::Chars})
            rows.push_back(hypothesis(G::Wrapped, u, WrapReason::TooFewLines));
    }
    for (G g : {G::Words, G::CutKeep, G::CutDrop})
        rows.push_back(hypothesis(g, unit));
    rows.push_back(hypothesis(G::ByHand, std::nullopt, !enoughLines ? WrapReason::TooFewLines : WrapReason::NotWeighed));
    rows.push_back(hypothesis(G::None, std::nullopt, WrapReason::OnlyWhenNothingFits));

    Kinds kinds(s, encoding, t, out, best, unit);
    const KindRule& rule = *std::find_if(std::begin(kKindRules), std::end(kKindRules),
                                         [&](const KindRule& r) { return r.holds(kinds); });
    f.rule = rule.id;
    find(rows, G::Words).reason = rule.words;
    for (G g : {G::CutKeep, G::CutDrop})
        find(rows, g).reason = rule.cuts;
    WrapHypothesis* winner = nullptr;
    if (rule.id == W::ByHand) {
        // A word wrap as wide as any line: only blank lines, headings and list items end paragraphs.
        style.kind = WrapKind::Words;
        style.byHand = true;
        style.unit = WidthUnit::Columns;
        style.width = std::numeric_limits<std::size_t>::max() / 2;
        winner = &find(rows, G::ByHand);
    } else if (rule.picks == WrapKind::None) {
        style = WrapStyle{};
        winner = &find(rows, G::None);
    } else {
        style.kind = rule.picks;
        style.unit = *unit;
        style.band = kinds.band();
        style.width = rule.picks == WrapKind::Words ? kinds.widthWithoutBlanks() : best.width - style.band;
        const auto [blanksAtCuts, fullLines] = weighIndents(s, t, f, style);
        for (G g : {G::Words, G::CutKeep, G::CutDrop}) {
            WrapHypothesis& h = find(rows, g);
            h.width = style.width;
            h.band = style.band;
            h.fullLines = fullLines;
            h.blanksAtCuts = blanksAtCuts;
        }
        if (style.kind == WrapKind::Words) {
            winner = &find(rows, G::Words);
        } else {
            find(rows, style.cutKeepsBlanks ? G::CutDrop : G::CutKeep).reason =
                style.cutKeepsBlanks ? WrapReason::BlanksKept : WrapReason::NoBlanksKept;
            winner = &find(rows, style.cutKeepsBlanks ? G::CutKeep : G::CutDrop);
        }
    }
    winner->fits = winner->winner = true;
    winner->reason = WrapReason::Fits;
    return out;
}

}  // namespace quill
