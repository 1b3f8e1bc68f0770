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

// The rows of what the file is when no unit fits; the winner is by hand or none.
void nothingWrapped(std::vector<WrapHypothesis>& rows, WrapReason why)
{
    for (G g : {G::Words, G::CutKeep, G::CutDrop})
        rows.push_back(hypothesis(g, std::nullopt, why));
}

WrapHypothesis& find(std::vector<WrapHypothesis>& rows, G guess)
{
    return *std::find_if(rows.begin(), rows.end(), [&](const WrapHypothesis& h) { return h.guess == guess; });
}

// The winner: the none row, when the rules decide.
WrapEstimate rulesDecide(WrapEstimate& out, WrapRule rule)
{
    WrapHypothesis& none = find(out.figures.hypotheses, G::None);
    none.fits = true;
    none.winner = true;
    none.reason = WrapReason::Fits;
    out.figures.rule = rule;
    out.style = WrapStyle{};
    return out;
}

}  // namespace

WrapEstimate estimateWrapStyle(std::string_view source, Encoding encoding, const Tuning& t)
{
    WrapEstimate out;
    WrapStyle& style = out.style;
    WrapFigures& f = out.figures;
    std::vector<WrapHypothesis>& rows = f.hypotheses;
    const std::string_view bom = encoding == Encoding::Utf8 && hasUtf8Bom(source) ? kUtf8Bom : "";
    std::vector<lines::Line> all =
        lines::split(source.substr(bom.size(), t.sampleBytesPerLine * t.sampleLines), encoding);
    // The text lines, pointed at: a sample of short lines holds hundreds of thousands.
    std::vector<const lines::Line*> text;
    text.reserve(all.size());
    for (const lines::Line& l : all)
        if (!l.blank())
            text.push_back(&l);
    f.textLines = text.size();
    const std::array<WidthUnit, 3> units = {WidthUnit::Columns, WidthUnit::Bytes, WidthUnit::Chars};
    if (text.size() < t.minTextLines) {
        for (WidthUnit unit : units)
            rows.push_back(hypothesis(G::Wrapped, unit, WrapReason::TooFewLines));
        nothingWrapped(rows, WrapReason::TooFewLines);
        rows.push_back(hypothesis(G::ByHand, std::nullopt, WrapReason::TooFewLines));
        rows.push_back(hypothesis(G::None));
        return rulesDecide(out, W::TooFewLines);
    }

    // Every unit that shows a wrap is a hypothesis, measured alike in both encodings. Columns
    // first (Hangul two, as in code page 949 bytes); a later unit explains the file better only
    // when its lines end clearly more sharply at its width (all-Hangul lines are nearly as
    // sharp in characters, bytes where a tool gave curly quotes and "…" two).
    Estimate best;
    std::size_t chosen = 0;  // in rows, from 1
    std::vector<std::size_t> columns;
    std::vector<lines::Lengths> measured;  // of each text line, in every unit
    measured.reserve(text.size());
    for (const lines::Line* l : text)
        measured.push_back(lines::lengths(l->text, encoding));
    for (WidthUnit unit : units) {
        std::vector<std::size_t> lengths;
        lengths.reserve(text.size());
        for (const lines::Lengths& m : measured)
            lengths.push_back(m.in(unit));
        const Estimate e = estimate(lengths, cutEdge(unit, t), t);
        const bool wrapped = e.wrapped && e.over * t.overOneInForUnit <= text.size() + t.overOneInForUnit;
        const WrapReason verdict = unitVerdict(e, wrapped);
        WrapHypothesis& h = rows.emplace_back(hypothesis(G::Wrapped, unit, verdict));
        h.width = e.width;
        h.atWidth = e.atWidth;
        h.near = e.near;
        h.over = e.over;
        h.cutShare = e.cutShare;
        h.sharpEdge = e.sharpEdge;
        h.fits = verdict == WrapReason::Fits;
        // A word wrap in the right unit ends many lines at the width itself; in a wrong one
        // the lengths smear and hardly any do.
        const auto atShare = [](const Estimate& x) { return x.near ? double(x.atWidth) / double(x.near) : 0; };
        const bool readsAsCut = e.cutShare >= cutShareFor(unit, t);
        const bool sharper = readsAsCut ? e.cutShare > best.cutShare + t.sharperUnit
                                        : e.near > best.near + text.size() * t.sharperUnit
                                              || atShare(e) > atShare(best) + t.sharperUnit;
        // Curly quotes and "…" make a line shorter in columns than in bytes and never longer.
        // Where bytes, for all that, leave no more lines past their width and end as many at it
        // (at the same width) or more, a tool counted bytes: in columns its full lines with
        // those marks would look short.
        const bool bytesFit = unit == WidthUnit::Bytes && style.unit == WidthUnit::Columns && best.wrapped
                              && lengths != columns && e.over <= best.over
                              && (e.atWidth > best.atWidth || (e.atWidth == best.atWidth && e.width == best.width));
        if (unit == WidthUnit::Columns)
            columns = lengths;
        if (wrapped && (!best.wrapped || sharper || bytesFit)) {
            f.unitRule = !best.wrapped ? W::FirstUnit : sharper ? readsAsCut ? W::SharperCut : W::SharperWords
                                                                : W::BytesCounted;
            best = e;
            style.unit = unit;
            chosen = rows.size();
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].winner = i + 1 == chosen;
        if (rows[i].fits && !rows[i].winner)
            rows[i].reason = WrapReason::NotChosen;
    }

    // Double spacing: nearly every text line followed by one blank line, or two where a
    // paragraph ends; both must be seen, or each blank line simply parts paragraphs.
    // Paragraphs parted by blank lines: many text lines followed by one.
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

    if (!best.wrapped) {
        nothingWrapped(rows, WrapReason::NotWrapped);
        rows.push_back(byHandRow(all, encoding, style, t));
        rows.push_back(hypothesis(G::None));
        WrapHypothesis& byHand = rows[rows.size() - 2];
        if (!byHand.fits)
            return rulesDecide(out, W::NoWrap);
        // A word wrap as wide as any line: only blank lines, headings and list items end paragraphs.
        byHand.winner = true;
        rows.back().reason = WrapReason::OnlyWhenNothingFits;
        f.rule = W::ByHand;
        style.kind = WrapKind::Words;
        style.byHand = true;
        style.unit = WidthUnit::Columns;
        style.width = std::numeric_limits<std::size_t>::max() / 2;
        return out;
    }
    for (G g : {G::Words, G::CutKeep, G::CutDrop})
        rows.push_back(hypothesis(g, style.unit));
    rows.push_back(hypothesis(G::ByHand, std::nullopt, WrapReason::NotWeighed));
    rows.push_back(hypothesis(G::None, std::nullopt, WrapReason::OnlyWhenNothingFits));
    WrapHypothesis& words = find(rows, G::Words);
    style.width = best.width;
    const bool edgeIsCut = best.cutShare >= cutShareFor(style.unit, t);
    style.kind = edgeIsCut ? WrapKind::Cut : WrapKind::Words;
    f.rule = W::CutAtEdge;
    words.reason = WrapReason::EdgeIsCut;
    if (!edgeIsCut) {
        // A word wrap leaves a blank at the end of no line or of nearly every one, and starts
        // no line with a particle or with punctuation that closes what stands before it. A cut
        // keeps the blank it fell on at the end of some lines, or drops it and starts some with
        // the end of a word. Where lines in a band below the width show either, the tool cut
        // anywhere in the band: every line in it is full.
        const Punctuation marks = punctuation(encoding);
        std::vector<std::size_t> inBand(t.bandUnits + 1);
        std::size_t band = 0;
        std::size_t trailing = 0;
        std::size_t fragments = 0;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            const std::size_t len = measured[i].in(style.unit);
            if (len <= style.width && len + t.bandUnits >= style.width) {
                ++inBand[style.width - len];
                ++band;
                trailing += text[i]->trailBytes > 0;
                fragments += startsWithWordEnd(*text[i + 1], encoding, marks);
            }
        }
        for (WrapHypothesis& h : rows)
            if (h.guess == G::Words || h.guess == G::CutKeep || h.guess == G::CutDrop) {
                h.inBand = band;
                h.bandTrailing = trailing;
                h.bandWordEnds = fragments;
            }
        const bool keptBlanks = trailing * 100 >= band * t.bandTrailingMinPercent
                                && trailing * 100 <= band * t.bandTrailingMaxPercent;
        const bool droppedBlanks = fragments * 100 >= band * t.bandWordEndPercent;
        if (band > 0 && (keptBlanks || droppedBlanks)) {
            // The band reaches down as far as lines end in it about as often as at the width.
            std::size_t low = 0;
            while (low < t.bandUnits && inBand[low + 1] * t.bandReachRatio >= inBand[0])
                ++low;
            style.kind = WrapKind::Cut;
            style.band = low;
            style.width -= low;
            f.rule = W::CutInBand;
            words.reason = WrapReason::BandIsCut;
        }
    }
    if (style.kind == WrapKind::Words) {
        // A blank kept at the wrap is no part of the width the words had to fit.
        std::vector<std::size_t> lengths;
        lengths.reserve(text.size());
        for (const lines::Line* l : text)
            lengths.push_back(lines::length(l->text.substr(0, l->text.size() - l->trailBytes), style.unit, encoding));
        style.width = estimate(lengths, cutEdge(style.unit, t), t).width;
        for (G g : {G::CutKeep, G::CutDrop})
            find(rows, g).reason = WrapReason::NoCutEdge;
        if (style.width == 0) {
            find(rows, G::Words).reason = WrapReason::NoWidthWithoutBlanks;
            return rulesDecide(out, W::NoWidthWithoutBlanks);
        }
        f.rule = W::WordWrap;
    }

    // Indents and blanks at cuts, judged on the lines that follow a clearly short line
    // (paragraph starts) and on those that follow a full one (continuations).
    const std::size_t w = style.width;
    std::map<std::size_t, std::size_t> indentWidths;
    std::size_t afterShort = 0;
    std::size_t indentedAfterShort = 0;
    std::size_t asciiIndents = 0;
    std::size_t full = 0;
    std::size_t trailAtCut = 0;  // a full line that ends with a blank
    std::size_t leadAtCut = 0;   // a full line before one that starts with one ASCII blank
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const std::size_t len = measured[i].in(style.unit);
        const lines::Line& next = *text[i + 1];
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
            if (text[i]->trailBytes > 0)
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
    // Where paragraphs start with one ASCII blank, a line that starts so after a full one
    // may be either: only blanks kept at line ends tell.
    const bool oneBlankIndents = style.indents && style.indentWidth == 1 && !style.wideIndents;
    const std::size_t blankAtCut = trailAtCut + (oneBlankIndents ? 0 : leadAtCut);
    style.cutKeepsBlanks = blankAtCut * t.keptBlankOneIn >= full + t.keptBlankOneIn
                           || blankAtCut >= t.keptBlankMinCuts;

    for (WrapHypothesis& h : rows) {
        if (h.guess != G::Words && h.guess != G::CutKeep && h.guess != G::CutDrop)
            continue;
        h.width = style.width;
        h.band = style.band;
        h.fullLines = full;
        h.blanksAtCuts = blankAtCut;
        const bool kind = h.guess == G::Words ? style.kind == WrapKind::Words : style.kind == WrapKind::Cut;
        if (!kind)
            continue;
        if (h.guess == G::CutKeep && !style.cutKeepsBlanks)
            h.reason = WrapReason::NoBlanksKept;
        else if (h.guess == G::CutDrop && style.cutKeepsBlanks)
            h.reason = WrapReason::BlanksKept;
        else {
            h.fits = h.winner = true;
            h.reason = WrapReason::Fits;
        }
    }
    return out;
}

}  // namespace quill
