#include "text/charclass.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quill {
namespace {

constexpr std::uint32_t kStrayByte = 0x110000;  // above every code point

constexpr Particle kParticles[] = {
    {"는", "\xB4\xC2"}, {"은", "\xC0\xBA"}, {"이", "\xC0\xCC"}, {"가", "\xB0\xA1"},
    {"을", "\xC0\xBB"}, {"를", "\xB8\xA6"}, {"의", "\xC0\xC7"}, {"에", "\xBF\xA1"},
    {"와", "\xBF\xCD"}, {"과", "\xB0\xFA"}, {"도", "\xB5\xB5"}, {"만", "\xB8\xB8"},
    {"로", "\xB7\xCE"}, {"으로", "\xC0\xB8\xB7\xCE"}, {"에서", "\xBF\xA1\xBC\xAD"},
    {"에게", "\xBF\xA1\xB0\xD4"}, {"께", "\xB2\xB2"}, {"한테", "\xC7\xD1\xC5\xD7"},
    {"다", "\xB4\xD9"}, {"고", "\xB0\xED"}, {"며", "\xB8\xE7"}, {"면", "\xB8\xE9"},
    {"서", "\xBC\xAD"}, {"지", "\xC1\xF6"}, {"게", "\xB0\xD4"}, {"죠", "\xC1\xD2"},
    {"요", "\xBF\xE4"}, {"네", "\xB3\xD7"}, {"니", "\xB4\xCF"}, {"냐", "\xB3\xC4"}, {"야", "\xBE\xDF"},
    {"었다", "\xBE\xFA\xB4\xD9"}, {"았다", "\xBE\xD2\xB4\xD9"}, {"였다", "\xBF\xB4\xB4\xD9"},
    {"했다", "\xC7\xDF\xB4\xD9"}, {"겠다", "\xB0\xDA\xB4\xD9"},
    {"습니다", "\xBD\xC0\xB4\xCF\xB4\xD9"}, {"니다", "\xB4\xCF\xB4\xD9"}, {"까", "\xB1\xEE"},
    {"듯", "\xB5\xED"}, {"던", "\xB4\xF8"}, {"랴", "\xB7\xAA"}, {"려", "\xB7\xC1"},
    {"라", "\xB6\xF3"}, {"란", "\xB6\xF5"}, {"랑", "\xB6\xFB"}, {"든", "\xB5\xE7"},
    {"거든", "\xB0\xC5\xB5\xE7"}, {"이다", "\xC0\xCC\xB4\xD9"}, {"처럼", "\xC3\xB3\xB7\xB3"},
    {"보다", "\xBA\xB8\xB4\xD9"}, {"부터", "\xBA\xCE\xC5\xCD"}, {"까지", "\xB1\xEE\xC1\xF6"},
    {"마저", "\xB8\xB6\xC0\xFA"}, {"조차", "\xC1\xB6\xC2\xF7"}, {"밖에", "\xB9\xDB\xBF\xA1"},
    {"에서도", "\xBF\xA1\xBC\xAD\xB5\xB5"}, {"에서는", "\xBF\xA1\xBC\xAD\xB4\xC2"}, {"에게는", "\xBF\xA1\xB0\xD4\xB4\xC2"},
    {"에게도", "\xBF\xA1\xB0\xD4\xB5\xB5"}, {"으로는", "\xC0\xB8\xB7\xCE\xB4\xC2"}, {"으로도", "\xC0\xB8\xB7\xCE\xB5\xB5"},
    {"에는", "\xBF\xA1\xB4\xC2"}, {"에도", "\xBF\xA1\xB5\xB5"}, {"로는", "\xB7\xCE\xB4\xC2"},
    {"로도", "\xB7\xCE\xB5\xB5"}, {"까지도", "\xB1\xEE\xC1\xF6\xB5\xB5"}, {"부터는", "\xBA\xCE\xC5\xCD\xB4\xC2"},
    {"라고", "\xB6\xF3\xB0\xED"}, {"이라고", "\xC0\xCC\xB6\xF3\xB0\xED"}, {"서는", "\xBC\xAD\xB4\xC2"},
    {"서야", "\xBC\xAD\xBE\xDF"},
};

constexpr std::string_view kOpeningQuoteUtf8[] = {"\"", "'", "\u201C", "\u2018", "\u300C", "\u300E"};
constexpr std::string_view kOpeningQuoteCp949[] = {"\"", "'", "\xA1\xB0", "\xA1\xAE", "\xA1\xB8", "\xA1\xBA"};
constexpr std::string_view kClosingQuoteUtf8[] = {"\"", "'", "\u201D", "\u2019", "\u300D", "\u300F"};
constexpr std::string_view kClosingQuoteCp949[] = {"\"", "'", "\xA1\xB1", "\xA1\xAF", "\xA1\xB9", "\xA1\xBB"};
constexpr std::string_view kClosingUtf8[] = {")", "]", "}", "\"", "'", "\u201D", "\u2019", "\u300D", "\u300F"};
constexpr std::string_view kClosingCp949[] = {")", "]", "}", "\"", "'", "\xA1\xB1", "\xA1\xAF", "\xA1\xB9", "\xA1\xBB"};
constexpr std::string_view kStartsClosingUtf8[] = {".", ",", "?", "!", ")", "]", "}", "~", ":", ";",
                                                   "\u201D", "\u2019", "\u300D", "\u300F", "\u2026"};
constexpr std::string_view kStartsClosingCp949[] = {".", ",", "?", "!", ")", "]", "}", "~", ":", ";",
                                                    "\xA1\xB1", "\xA1\xAF", "\xA1\xB9", "\xA1\xBB", "\xA1\xA6"};
// What a sentence ends with: its marks, and the quotes that close after them. Not "~", which
// joins a range ("3~4") and draws a word out inside a sentence, nor ")", which closes an aside
// inside a sentence as often as at its end: with them the cut-aware mode gave back fewer
// paragraphs, and a heading needs prose that surely ended above it.
constexpr std::string_view kSentenceEndUtf8[] = {".", "?", "!", "\"", "'", "\u201D", "\u2019",
                                                 "\u300D", "\u300F", "\u2026"};
constexpr std::string_view kSentenceEndCp949[] = {".", "?", "!", "\"", "'", "\xA1\xB1", "\xA1\xAF",
                                                  "\xA1\xB9", "\xA1\xBB", "\xA1\xA6"};



bool inRange(std::uint32_t c, std::uint32_t from, std::uint32_t to)
{
    return c >= from && c <= to;
}

// Letters among code page 949's symbols: compatibility jamo, Greek, Latin, Cyrillic. The same
// characters are word characters in UTF-8; the test against the platform's converter holds
// the two to each other.
struct Run {
    std::uint16_t from;
    std::uint16_t to;
};
constexpr Run kCp949Letters[] = {
    {0xA4A1, 0xA4FE}, {0xA5C1, 0xA5D8}, {0xA5E1, 0xA5F8}, {0xA8A1, 0xA8A2}, {0xA8A4, 0xA8A4},
    {0xA8A6, 0xA8A6}, {0xA8A8, 0xA8AB}, {0xA8AD, 0xA8AF}, {0xA9A1, 0xA9B0}, {0xACA1, 0xACC1},
    {0xACD1, 0xACF1},
};

// Code page 949's two-byte characters that are one column wide: curly quotes, "…", "―", "·",
// Greek, Cyrillic, Roman numerals, box drawing and other symbols of the first rows. The test
// against the platform's converter holds them to the UTF-8 widths.
constexpr Run kCp949Narrow[] = {
    {0xA1A4, 0xA1A7}, {0xA1A9, 0xA1AB}, {0xA1AD, 0xA1B1}, {0xA1BE, 0xA1CA}, {0xA1CE, 0xA1EA},
    {0xA1EC, 0xA1FD}, {0xA2A1, 0xA2A5}, {0xA2A7, 0xA2DD}, {0xA2E0, 0xA2E0}, {0xA2E2, 0xA2E2},
    {0xA2E5, 0xA2E7}, {0xA5A1, 0xA5AA}, {0xA5B0, 0xA5B9}, {0xA5C1, 0xA5D8}, {0xA5E1, 0xA5F8},
    {0xA6A1, 0xA6E4}, {0xA7A4, 0xA7A4}, {0xA7D9, 0xA7D9}, {0xA8A1, 0xA8A4}, {0xA8A6, 0xA8A6},
    {0xA8A8, 0xA8AF}, {0xA8CD, 0xA8FE}, {0xA9A1, 0xA9B0}, {0xA9CD, 0xA9FE}, {0xACA1, 0xACC1},
    {0xACD1, 0xACF1},
};

bool isWideCodePoint(std::uint32_t c)
{
    return inRange(c, 0x1100, 0x115F) || inRange(c, 0x2E80, 0xA4CF) || inRange(c, 0xA960, 0xA97F)
           || inRange(c, 0xAC00, 0xD7A3) || inRange(c, 0xF900, 0xFAFF) || inRange(c, 0xFE30, 0xFE4F)
           || inRange(c, 0xFF00, 0xFF60) || inRange(c, 0xFFE0, 0xFFE6) || inRange(c, 0x20000, 0x3FFFD);
}

}  // namespace

std::size_t columnsAt(std::string_view s, std::size_t at, Encoding encoding)
{
    const std::uint32_t c = charCode(s, at, encoding);
    if (c < 0x80)
        return 1;
    if (encoding == Encoding::Utf8)
        return isWideCodePoint(c) ? 2 : 1;
    if (c > 0xFFFF)  // a stray byte
        return 1;
    const auto lead = static_cast<unsigned char>(c >> 8);
    if (!mayLeadNarrowPair(lead))  // Hangul and Hanja
        return 2;
    if (lead == 0xC9 || lead == 0xFE)  // the rows for a user's own characters, private in Unicode
        return 1;
    for (const Run& r : kCp949Narrow)
        if (inRange(c, r.from, r.to))
            return 1;
    return 2;
}

std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left)
{
    const Utf8Lead lead = utf8Lead(p[0]);
    if (lead.length <= 1)
        return lead.length;
    if (left < lead.length || p[1] < lead.lo || p[1] > lead.hi)
        return 0;
    for (std::size_t i = 2; i < lead.length; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    return lead.length;
}

std::size_t utf8FaultLength(const unsigned char* p, std::size_t left)
{
    const Utf8Lead lead = utf8Lead(p[0]);
    std::size_t i = 1;
    while (i < lead.length && i < left && p[i] >= (i == 1 ? lead.lo : 0x80) && p[i] <= (i == 1 ? lead.hi : 0xBF))
        ++i;
    return i;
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
    return cp949SplitsPair(s, end - 1) ? end - 2 : end - 1;
}

std::uint32_t charCode(std::string_view s, std::size_t at, Encoding encoding)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
    const std::size_t n = charLength(s, at, encoding);
    if (encoding == Encoding::Cp949)
        return n == 2 ? (std::uint32_t(p[0]) << 8) | p[1] : (isCp949LeadByte(p[0]) ? kStrayByte | p[0] : p[0]);
    if (n == 1 && p[0] >= 0x80)
        return kStrayByte | p[0];
    return utf8CodePoint(p, n);
}

bool isWordCharByTables(std::string_view s, Encoding encoding)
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
        if (isCp949HangulSyllable(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))
            || inRange(lead, 0xCA, 0xFD))
            return true;  // Hangul syllables and Hanja
        for (const Run& r : kCp949Letters)
            if (inRange(c, r.from, r.to))
                return true;
        return false;
    }
    return (inRange(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7)  // Latin letters
           || inRange(c, 0x386, 0x3CE) || inRange(c, 0x400, 0x4FF)  // Greek, Cyrillic
           || isHangulSyllable(c) || inRange(c, 0x3131, 0x318E)  // Hangul, compatibility jamo
           || inRange(c, 0x3400, 0x4DBF) || inRange(c, 0x4E00, 0x9FFF) || inRange(c, 0xF900, 0xFAFF)
           || inRange(c, 0x20000, 0x3134F);  // Hanja, the rarer ones four bytes each
}

bool isHangulAt(std::string_view s, std::size_t at, Encoding encoding)
{
    const std::uint32_t c = charCode(s, at, encoding);
    if (encoding == Encoding::Utf8)  // syllables, jamo, compatibility jamo
        return isHangulSyllable(c) || inRange(c, 0x1100, 0x11FF) || inRange(c, 0x3131, 0x318E);
    if (c < 0x8000 || c > 0xFFFF)
        return false;
    const auto lead = static_cast<unsigned char>(c >> 8);
    return isCp949HangulSyllable(lead, static_cast<unsigned char>(c)) || lead == 0xA4;  // A4A1 on: compatibility jamo
}

std::string_view leadingWord(std::string_view s, Encoding encoding)
{
    std::size_t end = 0;
    while (end < s.size() && isWordChar(s.substr(end), encoding))
        end += charLength(s, end, encoding);
    return s.substr(0, end);
}

std::size_t wordStart(std::string_view token, Encoding encoding)
{
    // Nearly every token starts with a letter: one look at its first byte settles it.
    static const auto firstBytes = [] {
        std::array<std::array<bool, 256>, 2> firsts{};
        for (const Encoding e : {Encoding::Cp949, Encoding::Utf8})
            for (std::string_view q : punctuation(e).openingQuote)
                firsts[e == Encoding::Utf8][static_cast<unsigned char>(q.front())] = true;
        return firsts;
    }();
    if (token.empty() || !firstBytes[encoding == Encoding::Utf8][static_cast<unsigned char>(token.front())])
        return 0;
    const Punctuation marks = punctuation(encoding);
    std::size_t from = 0;
    for (bool quote = true; quote;) {
        quote = false;
        for (std::string_view q : marks.openingQuote)
            if (token.substr(from).starts_with(q)) {
                from += q.size();
                quote = true;
                break;
            }
    }
    return from;
}

bool startsWithLieul(std::string_view s, Encoding encoding)
{
    if (s.empty())
        return false;
    const std::uint32_t c = charCode(s, 0, encoding);
    if (encoding == Encoding::Cp949)  // 라 to the last syllable before 마, the rarer ones first
        return inRange(c, 0x8DEB, 0x90A1) || inRange(c, 0xB6F3, 0xB6FE) || inRange(c, 0xB7A1, 0xB7FE)
               || inRange(c, 0xB8A1, 0xB8B5);
    return c >= 0xB77C && c < 0xB9C8;
}

std::span<const Particle> particles()
{
    return kParticles;
}

namespace {

// The particles of one encoding for a look-up at every cut: those of up to seven bytes (every
// one of code page 949, and UTF-8's of one or two syllables) as numbers, sorted; the rest in a
// short list. Nothing longer than the longest is looked for.
struct ParticleIndex {
    static constexpr std::size_t kPacked = 7;
    std::vector<std::uint64_t> packed;
    std::vector<std::string_view> longer;
    std::size_t longest = 0;

    static std::uint64_t pack(std::string_view s)
    {
        std::uint64_t key = s.size();
        for (std::size_t i = 0; i < s.size(); ++i)
            key |= std::uint64_t(static_cast<unsigned char>(s[i])) << (8 * (i + 1));
        return key;
    }

    explicit ParticleIndex(Encoding encoding)
    {
        for (const Particle& p : kParticles) {
            const std::string_view q = encoding == Encoding::Utf8 ? p.utf8 : p.cp949;
            longest = std::max(longest, q.size());
            if (q.size() <= kPacked)
                packed.push_back(pack(q));
            else
                longer.push_back(q);
        }
        std::sort(packed.begin(), packed.end());
    }

    bool has(std::string_view piece) const
    {
        if (piece.empty() || piece.size() > longest)
            return false;
        if (piece.size() <= kPacked)
            return std::binary_search(packed.begin(), packed.end(), pack(piece));
        return std::find(longer.begin(), longer.end(), piece) != longer.end();
    }
};

}  // namespace

bool isParticle(std::string_view piece, Encoding encoding)
{
    static const ParticleIndex utf8(Encoding::Utf8);
    static const ParticleIndex cp949(Encoding::Cp949);
    return (encoding == Encoding::Utf8 ? utf8 : cp949).has(piece);
}

Punctuation punctuation(Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return {kOpeningQuoteUtf8, kClosingQuoteUtf8, kClosingUtf8, kStartsClosingUtf8, kSentenceEndUtf8};
    return {kOpeningQuoteCp949, kClosingQuoteCp949, kClosingCp949, kStartsClosingCp949, kSentenceEndCp949};
}

}  // namespace quill
