// Lines and their lengths: a code page 949 line's columns come from one pass over its pairs,
// a UTF-8 line's from the character widths.
#include "text/charclass.h"
#include "text/lines.h"
#include "text/scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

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

LineSpan lineAt(std::string_view text, std::size_t at, LineEnd rule)
{
    if (rule == LineEnd::Lf) {
        const std::size_t lf = std::min(text.find('\n', at), text.size());
        const std::size_t end = lf > at && text[lf - 1] == '\r' ? lf - 1 : lf;
        return {at, end, lf < text.size() ? lf + 1 : text.size()};
    }
    std::size_t end = scan::findLineBreak(text, at);
    while (end < text.size() && !(text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n'))
        end = scan::findLineBreak(text, end + 1);
    return {at, end, end < text.size() ? end + 2 : text.size()};
}

bool Reader::next(Line& line)
{
    if (pos_ >= text_.size())
        return false;
    const LineSpan span = lineAt(text_, pos_, LineEnd::CrLf);
    const std::size_t next = span.next;
    line = Line{};
    line.text = text_.substr(pos_, span.end - pos_);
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

}  // namespace quill
