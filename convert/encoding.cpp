#include "convert/encoding.h"

#include <cstdint>
#include <cstring>

namespace quill {
namespace {

// The length of a well-formed UTF-8 sequence at p, 0 when there is none.
std::size_t utf8Sequence(const unsigned char* p, std::size_t left)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < left && p[i] >= lo && p[i] <= hi;
    };
    if (b >= 0xC2 && b <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const unsigned char lo = b == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// Validation with an ASCII fast path; `multi` tells whether a multi-byte character was seen.
bool scanUtf8(std::string_view bytes, bool& multi)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    multi = false;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t len = utf8Sequence(p + i, n - i);
        if (len == 0)
            return false;
        multi = multi || len > 1;
        i += len;
    }
    return true;
}

}  // namespace

bool hasUtf8Bom(std::string_view bytes)
{
    return bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
}

bool isValidUtf8(std::string_view bytes)
{
    bool multi;
    return scanUtf8(bytes, multi);
}

Encoding resolveEncoding(std::string_view bytes, Encoding requested)
{
    if (requested != Encoding::Auto)
        return requested;
    if (hasUtf8Bom(bytes))
        return Encoding::Utf8;
    bool multi;
    return scanUtf8(bytes, multi) && multi ? Encoding::Utf8 : Encoding::Cp949;
}

std::size_t charLength(std::string_view text, std::size_t at, Encoding encoding)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const std::size_t left = text.size() - at;
    if (encoding == Encoding::Utf8) {
        const std::size_t len = utf8Sequence(p, left);
        return len == 0 ? 1 : len;
    }
    return p[0] >= 0x81 && p[0] <= 0xFE && left > 1 ? 2 : 1;
}

CharSet defaultLineEndUtf8()
{
    return {".", "*", "~", "!", ")", "-", "_", "=", "]", "}", "\"", "\u201D",
            "'", "'", "\u2019", ";", ">", "?", "/", "\u300D", "\u300F"};
}

CharSet defaultLineStartUtf8()
{
    return {"*", "(", "-", "_", "+", "=", "[", "{", "'", "'", "\u2018", "\"",
            "\u201C", "<", "\u300C", "\u300E"};
}

CharSet charSetFromUtf8(std::string_view utf8)
{
    CharSet set;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = charLength(utf8, i, Encoding::Utf8);
        set.emplace_back(utf8.substr(i, len));
        i += len;
    }
    return set;
}

}  // namespace quill
