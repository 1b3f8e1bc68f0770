// The wrap width and style of a file, from the distribution of its line lengths.
#include "convert/charclass.h"
#include "convert/lines.h"
#include "convert/scan.h"
#include "convert/tuning.h"
#include "convert/wrapstyle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace quill {
namespace lines {

bool isBlankAt(std::string_view s, std::size_t at, Encoding encoding, std::size_t* bytes)
{
    *bytes = blankAt(s, at, encoding);
    return *bytes > 0;
}

bool Reader::next(Line& line)
{
    if (pos_ >= text_.size())
        return false;
    // A line ends at CR LF; a CR or LF alone stays inside it.
    std::size_t end = scan::findLineBreak(text_, pos_);
    while (end < text_.size() && !(text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n'))
        end = scan::findLineBreak(text_, end + 1);
    const std::size_t next = end < text_.size() ? end + 2 : text_.size();
    line = Line{};
    line.text = text_.substr(pos_, end - pos_);
    std::size_t at = 0;
    std::size_t n;
    while (at < line.text.size() && isBlankAt(line.text, at, enc_, &n)) {
        at += n;
        ++line.leadBlanks;
    }
    line.leadBytes = at;
    std::size_t t = line.text.size();
    while (t > at && line.text[t - 1] == ' ')
        --t;
    line.trailBytes = line.text.size() - t;
    pos_ = next;
    return true;
}

std::vector<Line> split(std::string_view text, Encoding encoding)
{
    // As many as the breaks allow: a sample of short lines never grows the array by copies.
    std::vector<Line> out;
    out.reserve(scan::countBreaks(text) + 1);
    Reader reader(text, encoding);
    for (Line line; reader.next(line);)
        out.push_back(line);
    return out;
}

namespace {

// A code page 949 line's pairs and its pairs one column wide, in one pass: every byte of 81 to
// FE leads a pair with the byte after it, and only the symbol rows and the private ones hold
// narrow pairs, so Hangul and Hanja, nearly every pair of a novel, need no look-up. A lone 80
// or FF, no character at all, has always counted two columns.
struct Cp949Counts {
    std::size_t pairs = 0;
    std::size_t narrow = 0;
    std::size_t wideStrays = 0;
};

// Lead bytes of pairs that are all two columns wide.
constexpr std::array<unsigned char, 256> kPlainLead = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = isCp949LeadByte(static_cast<unsigned char>(b)) && !mayLeadNarrowPair(static_cast<unsigned char>(b));
    return t;
}();

Cp949Counts cp949CountsByWalk(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    Cp949Counts c;
    for (std::size_t i = 0; i < n;) {
        // Two pairs at a time while both lead with Hangul, Hanja or the extended Hangul rows.
        while (i + 4 <= n && (kPlainLead[p[i]] & kPlainLead[p[i + 2]])) {
            c.pairs += 2;
            i += 4;
        }
        if (i >= n)
            break;
        const unsigned char b = p[i];
        if (b < 0x80 || i + 1 == n || !isCp949LeadByte(b)) {
            c.wideStrays += b == 0x80 || b == 0xFF;
            i += 1;
            continue;
        }
        if (mayLeadNarrowPair(b))
            c.narrow += columnsAt(s, i, Encoding::Cp949) == 1;
        ++c.pairs;
        i += 2;
    }
    return c;
}

#if defined(__SSE2__) || defined(_M_X64)
// Bit j stands for byte j of a block.
struct BlockMasks {
    std::uint64_t high = 0;    // 81 to FE: a lead wherever a character starts
    std::uint64_t symbol = 0;  // A1 to AC, C9, FE: where mayLeadNarrowPair holds
    std::uint64_t stray = 0;   // 80 or FF

    // Sixteen bytes at p, of which the last `keep` are put at bit `at` on.
    void add(const unsigned char* p, unsigned keep, unsigned at)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto between = [&](int lo, int hi) {  // as signed bytes: 80 is -128, FF is -1
            return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(char(lo - 1))),
                                 _mm_cmplt_epi8(v, _mm_set1_epi8(char(hi + 1))));
        };
        const auto is = [&](int b) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(char(b))); };
        const auto bits = [&](__m128i m) { return std::uint64_t(unsigned(_mm_movemask_epi8(m)) >> (16 - keep)) << at; };
        high |= bits(between(-127, -2));
        symbol |= bits(_mm_or_si128(between(-95, -84), _mm_or_si128(is(-55), is(-2))));
        stray |= bits(_mm_or_si128(is(-128), is(-1)));
    }
};

// The pairs, narrow pairs and stray bytes, 32 bytes at a time, for lines of sixteen bytes or
// more. A run of lead-range bytes pairs up from its first byte, so its leads are every other
// byte from there: adding the run's first bit to the mask clears the runs that start at an even
// place, and the two kinds of run take the even or the odd bits. No branch depends on where
// words and blanks fall.
Cp949Counts cp949CountsByBlocks(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    constexpr std::uint64_t kEven = 0x5555555555555555ULL;
    Cp949Counts c;
    std::uint64_t leadBefore = 0;  // the block's first byte is the trail of the byte before it
    for (std::size_t at = 0; at < n; at += 32) {
        const auto len = unsigned(std::min<std::size_t>(32, n - at));
        BlockMasks m;
        // Blocks past the first sixteen bytes are read ending at the line's end, never past it.
        if (len >= 16) {
            m.add(p + at, 16, 0);
            if (len > 16)
                m.add(p + at + len - 16, len - 16, 16);
        } else {
            m.add(p + at + len - 16, len, 0);
        }
        const std::uint64_t starts = (m.high & ~(m.high << 1) & ~std::uint64_t(1)) | (m.high & 1 & ~leadBefore);
        const std::uint64_t evenRuns = m.high & ~(m.high + (starts & kEven));
        const std::uint64_t leads = (evenRuns & kEven) | (m.high & ~evenRuns & ~kEven);
        if (m.stray != 0) {
            const std::uint64_t trails = (leads << 1) | leadBefore;
            c.wideStrays += std::size_t(std::popcount(m.stray & ~trails));
        }
        for (std::uint64_t narrow = leads & m.symbol; narrow != 0; narrow &= narrow - 1) {
            const std::size_t i = at + std::size_t(std::countr_zero(narrow));
            if (i + 1 < n)
                c.narrow += columnsAt(s, i, Encoding::Cp949) == 1;
        }
        c.pairs += std::size_t(std::popcount(leads));
        leadBefore = (leads >> (len - 1)) & 1;
    }
    // A lead byte at the very end has no byte to pair with.
    c.pairs -= leadBefore;
    return c;
}
#endif

// A long line by blocks, a short one by the walk.
Cp949Counts cp949Counts(std::string_view s)
{
#if defined(__SSE2__) || defined(_M_X64)
    if (s.size() >= 16)
        return cp949CountsByBlocks(s);
#endif
    return cp949CountsByWalk(s);
}

// Display columns of a UTF-8 line, a character at a time.
std::size_t utf8Columns(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t columns = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (p[i] < 0x80) {
            ++columns;
            ++i;
        } else if (isUtf8SyllableAt(p + i, s.size() - i)) {
            columns += 2;
            i += 3;
        } else {
            columns += columnsAt(s, i, Encoding::Utf8);
            i += charLength(s, i, Encoding::Utf8);
        }
    }
    return columns;
}

// The units from the counts behind them. Bytes are code page 949's in both encodings, two for
// each character past ASCII: no Korean wrapper counted UTF-8 bytes, and a file's two forms must
// measure alike.
Lengths fromCounts(std::size_t size, const Cp949Counts& c)
{
    return {size - c.narrow + c.wideStrays, size, size - c.pairs};
}

Lengths fromCounts(std::size_t size, const scan::Utf8Bytes& n, std::size_t columns)
{
    return {columns, size - n.continuation + n.lead, size - n.continuation};
}

}  // namespace

std::size_t length(std::string_view s, WidthUnit unit, Encoding encoding)
{
    if (encoding == Encoding::Cp949)
        return unit == WidthUnit::Bytes ? s.size() : fromCounts(s.size(), cp949Counts(s)).in(unit);
    if (unit == WidthUnit::Columns)
        return utf8Columns(s);
    return fromCounts(s.size(), scan::countUtf8Bytes(s), 0).in(unit);
}

Lengths lengths(std::string_view s, Encoding encoding)
{
    if (encoding == Encoding::Cp949)
        return fromCounts(s.size(), cp949Counts(s));
    return fromCounts(s.size(), scan::countUtf8Bytes(s), utf8Columns(s));
}

}  // namespace lines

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
