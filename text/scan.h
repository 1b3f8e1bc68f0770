// The fast engine's scanners: where a run of bytes that no pass can change ends, how many
// bytes of a text can grow into line breaks, where the next one is, where two spaces in a row
// are, and a UTF-8 text's continuation and lead bytes. Each comes as a portable loop and, where the
// compiler offers SSE2, as a sixteen-bytes-at-a-time variant that must give the same
// answers; both are built there so that tests can hold one against the other. They are
// inline because the engine calls them once for every line.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUILL_SSE2 1
#endif

namespace quill::scan {

inline constexpr unsigned char kCr = 0x0D;
inline constexpr unsigned char kLf = 0x0A;
inline constexpr unsigned char kMark = 0x0B;  // paragraph mark
inline constexpr unsigned char kSp = 0x20;

// 0 passes every stage unchanged, 1 a space that does so between two such bytes, 2 anything
// a stage may act on.
using ByteClasses = std::array<unsigned char, 256>;

inline ByteClasses byteClasses(bool singleSpacesInert)
{
    ByteClasses cls{};
    cls[kCr] = cls[kLf] = cls[kMark] = 2;
    cls[kSp] = singleSpacesInert ? 1 : 2;
    return cls;
}

// UTF-8 continuation bytes (80 to BF) and lead bytes (C0 to FF) of a text: its characters and
// its width in code page 949 bytes follow from them.
struct Utf8Bytes {
    std::size_t continuation = 0;
    std::size_t lead = 0;
};

namespace portable {

// The length of the plain run at p: the first byte from which it cannot go on.
inline std::size_t plainRun(const unsigned char* p, const unsigned char* end,
                            const ByteClasses& cls)
{
    const unsigned char* q = p;
    while (q < end) {
        const unsigned char c = cls[*q];
        if (c == 0)
            ++q;
        else if (c == 1 && q + 1 < end && cls[q[1]] == 0)
            q += 2;
        else
            break;
    }
    return static_cast<std::size_t>(q - p);
}

// Line breaks and paragraph marks.
inline std::size_t countBreaks(std::string_view text)
{
    std::size_t n = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        n += (b == kLf) | (b == kMark);
    }
    return n;
}

// Where the first two spaces in a row start, from `from` on; npos if nowhere.
inline std::size_t findTwoSpaces(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i + 1 < text.size(); ++i)
        if (text[i] == char(kSp) && text[i + 1] == char(kSp))
            return i;
    return std::string_view::npos;
}

// The first CR or LF from `from` on; the text's size if none.
inline std::size_t findLineBreak(std::string_view text, std::size_t from)
{
    for (; from < text.size(); ++from)
        if (text[from] == char(kCr) || text[from] == char(kLf))
            return from;
    return text.size();
}

inline Utf8Bytes countUtf8Bytes(std::string_view text)
{
    Utf8Bytes n;
    std::size_t i = 0;
    // Eight bytes at a time: of each byte's two top bits, 10 marks a continuation, 11 a lead.
    constexpr std::uint64_t kTop = 0x8080808080808080ULL;
    // One bit a byte, summed by a multiplication: not every processor counts bits in one step.
    const auto bytes = [](std::uint64_t bits) {
        return static_cast<std::size_t>(((bits >> 7) * 0x0101010101010101ULL) >> 56);
    };
    for (; text.size() - i >= 8; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        const std::uint64_t top = w & kTop;
        const std::uint64_t second = (w << 1) & kTop;
        n.continuation += bytes(top & ~second);
        n.lead += bytes(top & second);
    }
    for (; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        n.continuation += (b & 0xC0) == 0x80;
        n.lead += b >= 0xC0;
    }
    return n;
}

}  // namespace portable

#ifdef QUILL_SSE2
namespace sse2 {

inline std::size_t plainRun(const unsigned char* p, const unsigned char* end,
                            const ByteClasses& cls)
{
    const bool spacesInert = cls[kSp] == 1;
    const __m128i cr = _mm_set1_epi8(kCr);
    const __m128i lf = _mm_set1_epi8(kLf);
    const __m128i mark = _mm_set1_epi8(kMark);
    const __m128i sp = _mm_set1_epi8(kSp);
    auto breaking = [&](__m128i v) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                            _mm_cmpeq_epi8(v, mark));
    };
    const unsigned char* q = p;
    // More than sixteen bytes left, so the load of the byte after each one stays inside.
    while (end - q > 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i spaces = _mm_cmpeq_epi8(v, sp);
        __m128i stop = breaking(v);
        if (spacesInert) {
            // A space stops the run only when no plain byte follows it.
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
            stop = _mm_or_si128(stop, _mm_and_si128(spaces, _mm_or_si128(breaking(next),
                                                                         _mm_cmpeq_epi8(next, sp))));
        } else {
            stop = _mm_or_si128(stop, spaces);
        }
        if (const int mask = _mm_movemask_epi8(stop))
            return static_cast<std::size_t>(q - p) + std::countr_zero(static_cast<unsigned>(mask));
        q += 16;
    }
    return static_cast<std::size_t>(q - p) + portable::plainRun(q, end, cls);
}

inline std::size_t countBreaks(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    const __m128i lf = _mm_set1_epi8(kLf);
    const __m128i mark = _mm_set1_epi8(kMark);
    std::size_t n = 0;
    while (end - p >= 16) {
        // Byte-wise counters, summed before any of them can overflow.
        __m128i counts = _mm_setzero_si128();
        for (int i = 0; i < 255 && end - p >= 16; ++i, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            counts = _mm_sub_epi8(counts, _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, mark)));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        n += static_cast<std::size_t>(_mm_cvtsi128_si32(sums))
            + static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
    return n + portable::countBreaks(
               std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
}

// Text has a space every few characters and hardly ever two: sixteen places at a time, each
// space and the byte after it, instead of a search that stops at every space.
inline std::size_t findTwoSpaces(std::string_view text, std::size_t from)
{
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const __m128i sp = _mm_set1_epi8(kSp);
    std::size_t i = from;
    for (; i + 17 <= n; i += 16) {
        const __m128i here = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), sp);
        const __m128i next = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1)), sp);
        if (const int mask = _mm_movemask_epi8(_mm_and_si128(here, next)))
            return i + std::size_t(std::countr_zero(static_cast<unsigned>(mask)));
    }
    return i < n ? portable::findTwoSpaces(text, i) : std::string_view::npos;
}

inline std::size_t findLineBreak(std::string_view text, std::size_t from)
{
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    const __m128i cr = _mm_set1_epi8(kCr);
    const __m128i lf = _mm_set1_epi8(kLf);
    for (; from + 16 <= text.size(); from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))))
            return from + std::size_t(std::countr_zero(static_cast<unsigned>(mask)));
    }
    return portable::findLineBreak(text, from);
}

inline Utf8Bytes countUtf8Bytes(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto sum = [](__m128i counts) {
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        return static_cast<std::size_t>(_mm_cvtsi128_si32(sums))
               + static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    };
    // All ones where a byte is one. As signed bytes: 80 to BF are -128 to -65, C0 to FF are -64 to -1.
    const auto continuations = [](__m128i v) { return _mm_cmplt_epi8(v, _mm_set1_epi8(-64)); };
    const auto leads = [](__m128i v) {
        return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-65)), _mm_cmplt_epi8(v, _mm_setzero_si128()));
    };
    Utf8Bytes n;
    std::size_t i = 0;
    while (text.size() - i >= 16) {
        // Byte-wise counters, summed before any of them can overflow.
        __m128i continuation = _mm_setzero_si128();
        __m128i lead = _mm_setzero_si128();
        for (int round = 0; round < 255 && text.size() - i >= 16; ++round, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            continuation = _mm_sub_epi8(continuation, continuations(v));
            lead = _mm_sub_epi8(lead, leads(v));
        }
        n.continuation += sum(continuation);
        n.lead += sum(lead);
    }
    if (i == text.size())
        return n;
    if (text.size() < 16) {
        const Utf8Bytes rest = portable::countUtf8Bytes(text);
        n.continuation += rest.continuation;
        n.lead += rest.lead;
        return n;
    }
    // The rest as the last sixteen bytes, those already counted masked off: sixteen zeros and
    // sixteen ones, read from where the fresh bytes start to show.
    static constexpr unsigned char kFresh[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + text.size() - 16));
    const __m128i fresh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFresh + (text.size() - i)));
    n.continuation += sum(_mm_and_si128(fresh, continuations(v)));
    n.lead += sum(_mm_and_si128(fresh, leads(v)));
    return n;
}

}  // namespace sse2

using sse2::countBreaks;
using sse2::countUtf8Bytes;
using sse2::findLineBreak;
using sse2::findTwoSpaces;
using sse2::plainRun;
#else
using portable::countBreaks;
using portable::countUtf8Bytes;
using portable::findLineBreak;
using portable::findTwoSpaces;
using portable::plainRun;
#endif

}  // namespace quill::scan
