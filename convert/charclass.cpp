#include "convert/charclass.h"

namespace quill {
namespace {

constexpr std::uint32_t kStrayByte = 0x110000;  // above every code point

bool inRange(std::uint32_t c, std::uint32_t from, std::uint32_t to)
{
    return c >= from && c <= to;
}

}  // namespace

std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left)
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

std::size_t charLength(std::string_view text, std::size_t at, Encoding encoding)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const std::size_t left = text.size() - at;
    if (encoding == Encoding::Utf8) {
        const std::size_t len = utf8SequenceLength(p, left);
        return len == 0 ? 1 : len;
    }
    return isCp949LeadByte(p[0]) && left > 1 ? 2 : 1;
}

std::size_t lastCharStart(std::string_view s, Encoding encoding)
{
    if (s.empty())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t end = s.size();
    if (encoding == Encoding::Utf8) {
        // A character is at most four bytes: look back that far and walk forwards.
        std::size_t at = end > 4 ? end - 4 : 0;
        while (at < end && (p[at] & 0xC0) == 0x80)
            ++at;
        if (at == end)  // stray continuation bytes stand alone
            return end - 1;
        std::size_t last = at;
        for (; at < end; at += charLength(s, at, encoding))
            last = at;
        return last;
    }
    // Code page 949: a byte below 81 ends whatever character it belongs to, and from there
    // every byte of a run of 81 to FE leads a pair. Only that run before the last byte counts.
    std::size_t run = end - 1;
    while (run > 0 && isCp949LeadByte(p[run - 1]))
        --run;
    return (end - 1 - run) % 2 == 1 ? end - 2 : end - 1;
}

std::uint32_t charCode(std::string_view s, std::size_t at, Encoding encoding)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
    const std::size_t n = charLength(s, at, encoding);
    if (encoding == Encoding::Cp949)
        return n == 2 ? (std::uint32_t(p[0]) << 8) | p[1] : (isCp949LeadByte(p[0]) ? kStrayByte | p[0] : p[0]);
    switch (n == 1 ? utf8SequenceLength(p, 1) : n) {
    case 0:
        return kStrayByte | p[0];
    case 1:
        return p[0];
    case 2:
        return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    case 3:
        return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    default:
        return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    }
}

bool isWordChar(std::string_view s, Encoding encoding)
{
    if (s.empty())
        return false;
    const std::uint32_t c = charCode(s, 0, encoding);
    if (c < 0x80)
        return inRange(c, '0', '9') || inRange(c | 0x20, 'a', 'z');
    if (encoding == Encoding::Cp949) {
        if (c > 0xFFFF)
            return false;
        const std::uint32_t lead = c >> 8;
        const std::uint32_t trail = c & 0xFF;
        return inRange(lead, 0x81, 0xA0) || inRange(lead, 0xB0, 0xC8)
               || (inRange(lead, 0xA1, 0xC6) && trail < 0xA1) || inRange(lead, 0xCA, 0xFD);
    }
    return inRange(c, 0xC0, 0x7FF)  // Latin and other alphabets
           || inRange(c, 0xAC00, 0xD7A3) || inRange(c, 0x3131, 0x318E) || inRange(c, 0x4E00, 0x9FFF)
           || inRange(c, 0x20000, 0x3134F);  // the rarer Hanja, four bytes each
}

bool startsWithLieul(std::string_view s, Encoding encoding)
{
    if (s.empty())
        return false;
    const std::uint32_t c = charCode(s, 0, encoding);
    if (encoding == Encoding::Cp949)  // 라 to the last syllable before 마
        return inRange(c, 0xB6F3, 0xB6FE) || inRange(c, 0xB7A1, 0xB7FE) || inRange(c, 0xB8A1, 0xB8B5);
    return c >= 0xB77C && c < 0xB9C8;
}

}  // namespace quill
