#include "convert/encoding.h"

#include "convert/charclass.h"

#include <cstdint>
#include <cstring>

namespace quill {
namespace {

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
        const std::size_t len = utf8SequenceLength(p + i, n - i);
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
