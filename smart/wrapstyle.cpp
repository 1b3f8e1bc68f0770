// The wrap width and style of a file, from the distribution of its line lengths.
#include "text/charclass.h"
#include "text/lines.h"
#include "text/scan.h"
#include "smart/tuning.h"
#include "smart/wrapstyle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>

namespace quill {
namespace {

const Tuning kTuning;
constexpr std::size_t kMaxWidth = Tuning{}.maxWidth;

struct Estimate {
    std::size_t width = 0;
    std::size_t atWidth = 0;
    std::size_t near = 0;
    double cutShare = 0;   // of the lines near the width, those at it or one short
    bool wrapped = false;
    bool sharpEdge = false;  // few lines near the width, but far more at its edge than elsewhere
    std::size_t over = 0;
};

// Lines that end this many units short of the width, or fewer, show a cut: a two-unit
// character that did not fit and a dropped blank; in characters only the blank.
std::size_t cutEdge(WidthUnit unit)
{
    return unit == WidthUnit::Chars ? 1 : 2;
}

// The share of near lines at a cut's edge that makes a cut.
double cutShareFor(WidthUnit unit)
{
    return unit == WidthUnit::Chars ? kTuning.cutShareChars : kTuning.cutShare;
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

Estimate estimate(const std::vector<std::size_t>& lengths, std::size_t edgeUnits)
{
    Estimate e;
    std::array<std::size_t, kMaxWidth + 2> count{};
    for (std::size_t len : lengths)
        ++count[std::min(len, kMaxWidth + 1)];
    const std::size_t n = lengths.size();
    const std::size_t enough = std::max(kTuning.widthMinLines, n * kTuning.widthLinesPerMille / 1000);
    for (std::size_t w = kMaxWidth; w >= kTuning.minWidth; --w) {
        if (count[w] >= enough) {
            e.width = w;
            break;
        }
    }
    if (e.width == 0)
        return e;
    std::size_t over = 0;
    for (std::size_t w = e.width + 1; w <= kMaxWidth + 1; ++w)
        over += count[w];
    const std::size_t from = e.width * kTuning.nearPercent / 100;
    std::size_t near = 0;
    for (std::size_t w = from; w <= e.width; ++w)
        near += count[w];
    std::size_t edge = 0;
    for (std::size_t w = e.width - edgeUnits; w <= e.width; ++w)
        edge += count[w];
    e.over = over;
    e.atWidth = count[e.width];
    e.near = near;
    const bool fewOver = over * kTuning.overOneIn <= n + kTuning.overOneIn;
    e.wrapped = fewOver && near * 100 >= n * kTuning.nearLinesPercent;
    e.cutShare = near ? double(edge) / double(near) : 0;
    if (fewOver && !e.wrapped && edgeUnits + 1 < e.width - from) {
        // Short paragraphs leave few lines near the width, and those are mostly paragraphs'
        // last lines, spread evenly over the lengths as below the near ones. A cut still
        // ends lines at its edge far more often than at any other length: the lines of that
        // spread taken away from both, the edge's share of the near lines tells the cut.
        const std::size_t lowFrom = e.width * kTuning.spreadFromPercent / 100;
        std::size_t spread = 0;
        for (std::size_t w = lowFrom; w < from; ++w)
            spread += count[w];
        const double perLength = from > lowFrom ? double(spread) / double(from - lowFrom) : 0;
        const double edgeOver = double(edge) - perLength * double(edgeUnits + 1);
        const double nearOver = double(near) - perLength * double(e.width - from + 1);
        const double rest = double(near - edge) / double(e.width - from - edgeUnits);
        e.sharpEdge = edge >= kTuning.sharpEdgeMinLines
                      && double(edge) >= kTuning.sharpEdgeRatio * double(edgeUnits + 1) * std::max(rest, perLength);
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
bool linesBrokenByHand(const std::vector<lines::Line>& all, Encoding encoding, WrapStyle& style, WrapFigures& f)
{
    if (!style.blankLineParagraphs)
        return false;
    const Punctuation marks = punctuation(encoding);
    for (std::size_t i = 0; i + 1 < all.size() && f.linesInParagraphs < kTuning.byHandSampleLines; ++i) {
        if (all[i].blank() || all[i + 1].blank())
            continue;
        ++f.linesInParagraphs;
        const std::string_view a = all[i].content();
        bool sentence = false;
        for (std::string_view q : marks.sentenceEnd)
            sentence = sentence || a.ends_with(q);
        f.brokenInSentence += !sentence;
        f.cutSigns += all[i + 1].leadBytes > 0 || startsWithWordEnd(all[i + 1], encoding, marks);
    }
    if (f.brokenInSentence < kTuning.byHandMinBreaks
        || f.brokenInSentence * 100 < f.linesInParagraphs * kTuning.byHandInSentencePercent
        || f.cutSigns * 100 >= f.linesInParagraphs * kTuning.byHandCutSignsPercent)
        return false;
    // A word wrap as wide as any line: only blank lines, headings and list items end paragraphs.
    style.kind = WrapKind::Words;
    style.byHand = true;
    style.unit = WidthUnit::Columns;
    style.width = std::numeric_limits<std::size_t>::max() / 2;
    return true;
}

}  // namespace

WrapStyle estimateWrapStyle(std::string_view source, Encoding encoding, WrapFigures* figures)
{
    WrapFigures scratch;
    WrapFigures& f = figures ? *figures : scratch;
    f = WrapFigures{};
    WrapStyle style;
    const std::string_view bom = encoding == Encoding::Utf8 && hasUtf8Bom(source) ? kUtf8Bom : "";
    std::vector<lines::Line> all = lines::split(source.substr(bom.size(), 80 * kTuning.sampleLines), encoding);
    // The text lines, pointed at: a sample of short lines holds hundreds of thousands.
    std::vector<const lines::Line*> text;
    text.reserve(all.size());
    for (const lines::Line& l : all)
        if (!l.blank())
            text.push_back(&l);
    f.textLines = text.size();
    if (text.size() < 6) {
        f.whyRules = "fewer than six text lines";
        return style;
    }

    // Every unit that shows a wrap is a hypothesis, measured alike in both encodings. Columns
    // first (Hangul two, as in code page 949 bytes); a later unit explains the file better only
    // when its lines end clearly more sharply at its width (all-Hangul lines are nearly as
    // sharp in characters, bytes where a tool gave curly quotes and "…" two).
    const std::array<WidthUnit, 3> units = {WidthUnit::Columns, WidthUnit::Bytes, WidthUnit::Chars};
    Estimate best;
    std::size_t chosen = 0;  // in f.units, from 1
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
        const Estimate e = estimate(lengths, cutEdge(unit));
        const bool wrapped = e.wrapped && e.over * kTuning.overOneInForUnit <= text.size() + kTuning.overOneInForUnit;
        f.units.push_back({unit, e.width, e.atWidth, e.near, e.over, e.cutShare, e.sharpEdge, false});
        // A word wrap in the right unit ends many lines at the width itself; in a wrong one
        // the lengths smear and hardly any do.
        const auto atShare = [](const Estimate& x) { return x.near ? double(x.atWidth) / double(x.near) : 0; };
        const bool sharper = e.cutShare >= cutShareFor(unit)
                                 ? e.cutShare > best.cutShare + kTuning.sharperUnit
                                 : e.near > best.near + text.size() * kTuning.sharperUnit
                                       || atShare(e) > atShare(best) + kTuning.sharperUnit;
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
            best = e;
            style.unit = unit;
            chosen = f.units.size();
        }
    }
    if (chosen)
        f.units[chosen - 1].taken = true;

    // Double spacing: nearly every text line followed by one blank line, or two where a
    // paragraph ends; both must be seen, or each blank line simply parts paragraphs.
    // Paragraphs parted by blank lines: many text lines followed by one.
    std::size_t singleGaps = 0;
    std::size_t doubleGaps = 0;
    std::size_t pairs = 0;
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i].blank())
            continue;
        ++pairs;
        if (all[i + 1].blank() && i + 2 < all.size() && !all[i + 2].blank())
            ++singleGaps;
        else if (all[i + 1].blank() && i + 3 < all.size() && all[i + 2].blank() && !all[i + 3].blank())
            ++doubleGaps;
    }
    f.singleGaps = singleGaps;
    f.doubleGaps = doubleGaps;
    style.doubleSpaced = pairs > 0 && singleGaps > 0 && doubleGaps > 0
                         && (singleGaps + doubleGaps) * 100 >= pairs * kTuning.doubleSpacedPercent;
    style.blankLineParagraphs = !style.doubleSpaced && singleGaps >= kTuning.indentMinStarts
                                && singleGaps * 100 >= pairs * kTuning.blankLineParagraphsPercent;

    if (!best.wrapped) {
        if (linesBrokenByHand(all, encoding, style, f))
            return style;
        f.whyRules = "no hard wrap: in no unit do enough lines reach one width with few past it and many near it";
        return WrapStyle{};
    }
    style.width = best.width;
    style.kind = best.cutShare >= cutShareFor(style.unit) ? WrapKind::Cut : WrapKind::Words;
    if (style.kind == WrapKind::Words) {
        // A word wrap leaves a blank at the end of no line or of nearly every one, and starts
        // no line with a particle or with punctuation that closes what stands before it. A cut
        // keeps the blank it fell on at the end of some lines, or drops it and starts some with
        // the end of a word. Where lines in a band below the width show either, the tool cut
        // anywhere in the band: every line in it is full.
        const Punctuation marks = punctuation(encoding);
        std::array<std::size_t, kMaxWidth + 2> inBand{};
        std::size_t band = 0;
        std::size_t trailing = 0;
        std::size_t fragments = 0;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            const std::size_t len = measured[i].in(style.unit);
            if (len <= style.width && len + kTuning.bandUnits >= style.width) {
                ++inBand[style.width - len];
                ++band;
                trailing += text[i]->trailBytes > 0;
                fragments += startsWithWordEnd(*text[i + 1], encoding, marks);
            }
        }
        const bool keptBlanks = trailing * 100 >= band * kTuning.bandTrailingMinPercent
                                && trailing * 100 <= band * kTuning.bandTrailingMaxPercent;
        const bool droppedBlanks = fragments * 100 >= band * kTuning.bandWordEndPercent;
        if (band > 0 && (keptBlanks || droppedBlanks)) {
            // The band reaches down as far as lines end in it about as often as at the width.
            std::size_t low = 0;
            while (low < kTuning.bandUnits && inBand[low + 1] * 2 >= inBand[0])
                ++low;
            style.kind = WrapKind::Cut;
            style.band = low;
            style.width -= low;
        }
    }
    if (style.kind == WrapKind::Words) {
        // A blank kept at the wrap is no part of the width the words had to fit.
        std::vector<std::size_t> lengths;
        lengths.reserve(text.size());
        for (const lines::Line* l : text)
            lengths.push_back(lines::length(l->text.substr(0, l->text.size() - l->trailBytes), style.unit, encoding));
        style.width = estimate(lengths, cutEdge(style.unit)).width;
        if (style.width == 0) {
            f.whyRules = "no width left once the blanks kept at line ends are left out";
            return WrapStyle{};
        }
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
        if (len * 100 < w * kTuning.shortLinePercent) {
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
    f.fullLines = full;
    style.indents = afterShort >= kTuning.indentMinStarts && indentedAfterShort * 2 >= afterShort;
    if (style.indents) {
        std::size_t most = 0;
        std::size_t widths = 0;
        for (const auto& [width, count] : indentWidths) {
            if (count > most) {
                most = count;
                style.indentWidth = width;
            }
            if (count * 100 >= indentedAfterShort * kTuning.indentWidthPercent)
                ++widths;
        }
        style.mixedIndents = widths > 1;
        style.wideIndents = asciiIndents * 100 < indentedAfterShort * kTuning.indentWidthPercent;
    }
    // Where paragraphs start with one ASCII blank, a line that starts so after a full one
    // may be either: only blanks kept at line ends tell.
    const bool oneBlankIndents = style.indents && style.indentWidth == 1 && !style.wideIndents;
    const std::size_t blankAtCut = trailAtCut + (oneBlankIndents ? 0 : leadAtCut);
    f.blanksAtCuts = blankAtCut;
    style.cutKeepsBlanks = blankAtCut * kTuning.keptBlankOneIn >= full + kTuning.keptBlankOneIn
                           || blankAtCut >= kTuning.keptBlankMinCuts;
    return style;
}

}  // namespace quill
