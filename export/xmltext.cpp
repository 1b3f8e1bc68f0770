#include "export/xmltext.h"

#include "text/charclass.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>

namespace epub {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

void appendXmlText(std::string& out, std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t run = 0;  // start of the bytes not yet copied
    const auto flush = [&](std::size_t at) { out.append(s.data() + run, at - run); };
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // Hangul and most other three-byte characters first: nearly all of a Korean novel.
        if (c >= 0xE1 && c <= 0xED && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80
            && (c != 0xED || p[i + 1] < 0xA0)) {
            i += 3;
            continue;
        }
        if (c >= 0x20 && c < 0x80) {
            if (c == '&' || c == '<' || c == '>') {
                flush(i);
                out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
                run = ++i;
            } else {
                ++i;
            }
            continue;
        }
        if (c < 0x20) {
            flush(i);
            if (c == '\t' || c == '\n' || c == '\r')
                out += ' ';
            else
                out += kReplacement;
            run = ++i;
            continue;
        }
        // A well-formed UTF-8 sequence. U+FFFE and U+FFFF are no characters in XML: one
        // replacement for the three bytes.
        const std::size_t length = quill::utf8SequenceLength(p + i, n - i);
        if (length == 3 && c == 0xEF && p[i + 1] == 0xBF && p[i + 2] >= 0xBE) {
            flush(i);
            out += kReplacement;
            run = i += 3;
            continue;
        }
        if (length) {
            i += length;
            continue;
        }
        flush(i);
        out += kReplacement;
        run = ++i;
    }
    flush(n);
}

namespace {

// ASCII's markup characters and control characters, and the lead byte of U+FFFE and U+FFFF.
bool asksForALook(unsigned char c)
{
    return c < 0x20 || c == '&' || c == '<' || c == '>' || c == 0xEF;
}

// Where the next such byte is, 16 bytes at a time: in well-formed UTF-8 they never stand
// inside a character, so the blocks need not follow the characters.
std::size_t nextLook(const char* p, std::size_t i, std::size_t n)
{
#if defined(__SSE2__)
    const __m128i amp = _mm_set1_epi8('&'), lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>');
    const __m128i ef = _mm_set1_epi8(char(0xEF)), control = _mm_set1_epi8(0x1F);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i markup = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)),
                                            _mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, ef)));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, control), v);
        if (const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(markup, low))))
            return i + std::size_t(std::countr_zero(mask));
    }
#endif
    while (i < n && !asksForALook(static_cast<unsigned char>(p[i])))
        ++i;
    return i;
}

}  // namespace

void appendWellFormedXmlText(std::string& out, std::string_view s)
{
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = nextLook(p, 0, n); i < n; i = nextLook(p, i, n)) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c == 0xEF) {
            // U+FFFE and U+FFFF are no characters in XML; other characters from U+F000 pass.
            if (i + 2 < n && static_cast<unsigned char>(p[i + 1]) == 0xBF && static_cast<unsigned char>(p[i + 2]) >= 0xBE) {
                out.append(p + run, i - run);
                out += kReplacement;
                run = i + 3;
            }
            i += 3;
            continue;
        }
        out.append(p + run, i - run);
        if (c == '&' || c == '<' || c == '>')
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
        else if (c == '\t' || c == '\n' || c == '\r')
            out += ' ';
        else
            out += kReplacement;
        run = ++i;
    }
    out.append(p + run, n - run);
}

void appendXmlAttribute(std::string& out, std::string_view utf8)
{
    // A quote is ASCII, never part of a longer character, so the text between quotes is
    // escaped as the whole would be.
    for (std::size_t quote; (quote = utf8.find('"')) != std::string_view::npos; utf8.remove_prefix(quote + 1)) {
        appendXmlText(out, utf8.substr(0, quote));
        out += "&quot;";
    }
    appendXmlText(out, utf8);
}

namespace detail {

std::string xml(std::string_view text)
{
    std::string out;
    appendXmlText(out, text);
    return out;
}

std::string attribute(std::string_view text)
{
    std::string out;
    appendXmlAttribute(out, text);
    return out;
}

}  // namespace detail
}  // namespace epub
