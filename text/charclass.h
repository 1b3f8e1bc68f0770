// What a character is in the two encodings a novel comes in: where it starts and ends, and
// which class it belongs to. Plain C++.
#pragma once

#include "text/encoding.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quill {

// Code page 949's one rule for splitting bytes into characters: a byte 81 to FE leads a
// two-byte character and takes the next byte along, whatever it is.
constexpr bool isCp949LeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

// The bytes that can follow a lead byte as the second of a pair: letters and 81 to FE.
constexpr bool isCp949TrailByte(unsigned char b)
{
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || isCp949LeadByte(b);
}

// True when `at` falls inside a pair of code page 949 text whose `from` starts a character:
// the byte before it is a lead byte that takes `at` along (at the text's end, a lead byte with
// nothing to take). A byte that leads nothing ends a character, so the run of lead bytes before
// `at` pairs up from its start and only its length's parity counts.
inline bool cp949SplitsPair(std::string_view s, std::size_t at, std::size_t from = 0)
{
    std::size_t run = at;
    while (run > from && isCp949LeadByte(static_cast<unsigned char>(s[run - 1])))
        --run;
    return (at - run) % 2 == 1;
}

// Code page 949's two-byte characters one column wide lead with a byte of the symbol rows (A1
// to AC) or of the rows for a user's own characters (C9, FE): Hangul and Hanja, nearly every
// pair of a novel, are two columns wide without a look-up.
constexpr bool mayLeadNarrowPair(unsigned char lead)
{
    return (lead >= 0xA1 && lead <= 0xAC) || lead == 0xC9 || lead == 0xFE;
}

// A Hangul syllable at p, with `left` bytes from p on, told from its bytes without decoding:
// nearly every character of Korean text. In UTF-8 those from U+AC00 to U+D77F; in code page
// 949 a pair led by B0 to C8, whatever its second byte. A syllable's width is two columns, and
// code page 949 gives it two bytes.
inline bool isUtf8SyllableAt(const unsigned char* p, std::size_t left)
{
    return left >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80
           && (p[0] == 0xEB || p[0] == 0xEC || (p[0] == 0xEA && p[1] >= 0xB0) || (p[0] == 0xED && p[1] <= 0x9D));
}

inline bool isCp949SyllableAt(const unsigned char* p, std::size_t left)
{
    return left >= 2 && p[0] >= 0xB0 && p[0] <= 0xC8;
}

// What UTF-8 allows after a lead byte: the sequence's length (0: the byte leads nothing) and
// the range of its second byte, narrower than 80 to BF where an overlong form, a surrogate or a
// code point past U+10FFFF would start. The one rule of well-formed UTF-8; every other byte of
// a sequence is 80 to BF.
struct Utf8Lead {
    unsigned char length = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
};
constexpr Utf8Lead utf8Lead(unsigned char b)
{
    if (b < 0x80)
        return {1, 0x80, 0xBF};
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b >= 0xE0 && b <= 0xEF)
        return {3, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80), static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
    if (b >= 0xF0 && b <= 0xF4)
        return {4, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80), static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

// The length of a well-formed UTF-8 sequence at p (no overlongs, no surrogates), 0 for none.
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left);

// How many bytes from p a faulty sequence takes: its lead and the bytes after it that fit the
// sequence, so a character cut short is one fault, as a decoder replaces it once.
std::size_t utf8FaultLength(const unsigned char* p, std::size_t left);

// The code point of the well-formed sequence of `length` bytes at p.
constexpr std::uint32_t utf8CodePoint(const unsigned char* p, std::size_t length)
{
    switch (length) {
    case 2:
        return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    case 3:
        return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    case 4:
        return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    default:
        return p[0];
    }
}

// A Hangul syllable of code page 949 by its two bytes: the 2,350 of rows B0 to C8, and the
// rest of Unicode's 11,172 in the rows before them, with trail bytes below A1.
constexpr bool isCp949HangulSyllable(unsigned char lead, unsigned char trail)
{
    return (lead >= 0x81 && lead <= 0xA0) || (lead >= 0xA1 && lead <= 0xC6 && trail < 0xA1) || (lead >= 0xB0 && lead <= 0xC8);
}

constexpr bool isHangulSyllable(std::uint32_t codePoint)
{
    return codePoint >= 0xAC00 && codePoint <= 0xD7A3;
}

// The length of the character at `at`: a UTF-8 sequence when it is well formed, a lead byte
// and its trail in code page 949; 1 for anything else, so an invalid byte stands alone.
// Inline: the cut-aware mode walks every piece at a cut with it.
inline std::size_t charLength(std::string_view text, std::size_t at, Encoding encoding)
{
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 0x80)
        return 1;
    if (encoding != Encoding::Utf8)
        return isCp949LeadByte(b) && text.size() - at > 1 ? 2 : 1;
    // Three bytes past E0, where the second is any continuation byte (below A0 after ED, where
    // surrogates would start): Hangul syllables among them.
    if (b >= 0xE1 && b <= 0xEF && text.size() - at > 2) {
        const auto second = static_cast<unsigned char>(text[at + 1]);
        if ((second & 0xC0) == 0x80 && (b != 0xED || second < 0xA0) && (static_cast<unsigned char>(text[at + 2]) & 0xC0) == 0x80)
            return 3;
    }
    const std::size_t n = utf8SequenceLength(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at);
    return n == 0 ? 1 : n;
}

// The start of the last character of s.
std::size_t lastCharStart(std::string_view s, Encoding encoding);

// One number per character, unique within an encoding: the code point of a UTF-8 character,
// the two bytes of a code page 949 one, a byte that starts no character above both.
std::uint32_t charCode(std::string_view s, std::size_t at, Encoding encoding);

// The display columns of the character at `at`: two for East Asian wide and full-width ones
// (Hangul syllables and jamo, Hanja, kana, full-width forms and blank), one for the rest, as
// editors outside East Asian locales count them; a character takes as many in either encoding.
std::size_t columnsAt(std::string_view s, std::size_t at, Encoding encoding);

// True when the character at the start of s can be part of a word: Hangul, Hanja, letters
// and digits. Inline for ASCII and Hangul syllables, the rest decided by the tables.
bool isWordCharByTables(std::string_view s, Encoding encoding);
inline bool isWordChar(std::string_view s, Encoding encoding)
{
    if (s.empty())
        return false;
    const auto b = static_cast<unsigned char>(s[0]);
    if (b < 0x80)
        return (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    if (encoding == Encoding::Cp949 ? isCp949SyllableAt(p, s.size()) : encoding == Encoding::Utf8 && isUtf8SyllableAt(p, s.size()))
        return true;
    return isWordCharByTables(s, encoding);
}

// True when the character at `at` is Hangul: a syllable, or a letter (jamo) on its own.
bool isHangulAt(std::string_view s, std::size_t at, Encoding encoding);

// The word characters at the start of s, without what follows them: "피는," gives "피는".
std::string_view leadingWord(std::string_view s, Encoding encoding);

// Where the word of a token starts: past the quotes that open it ("\"피는" gives 1).
// The file's words and the piece left of a cut both begin there, so a word that opens a line
// of dialogue is found among the words the file uses.
std::size_t wordStart(std::string_view token, Encoding encoding);

// True when s starts with a Hangul syllable whose first sound is ㄹ: Korean words hardly
// ever start so (a word's first ㄹ becomes ㄴ or falls silent), endings often do ("려니까").
bool startsWithLieul(std::string_view s, Encoding encoding);

// The full-width blank (U+3000) that indents Korean text, in each encoding.
inline constexpr std::string_view kFullWidthBlankUtf8 = "\xE3\x80\x80";
inline constexpr std::string_view kFullWidthBlankCp949 = "\xA1\xA1";
constexpr std::string_view fullWidthBlank(Encoding encoding)
{
    return encoding == Encoding::Utf8 ? kFullWidthBlankUtf8 : kFullWidthBlankCp949;
}

// A blank: ASCII blank, tab, or the full-width blank. Its length in bytes, 0 for none.
// Inline: every line's start is looked at with it.
inline std::size_t blankAt(std::string_view s, std::size_t at, Encoding encoding)
{
    if (at >= s.size())
        return 0;
    if (s[at] == ' ' || s[at] == '\t')
        return 1;
    const std::string_view wide = fullWidthBlank(encoding);
    return s.size() - at >= wide.size() && s.substr(at, wide.size()) == wide ? wide.size() : 0;
}

// Particles and endings: a piece that is one of these continues the word before it.
struct Particle {
    std::string_view utf8;
    std::string_view cp949;
};
std::span<const Particle> particles();
bool isParticle(std::string_view piece, Encoding encoding);

// The punctuation the cut-aware mode looks for, in one encoding.
struct Punctuation {
    std::span<const std::string_view> openingQuote;   // quotes a line of dialogue opens with
    std::span<const std::string_view> closingQuote;   // quotes that close
    std::span<const std::string_view> closing;        // brackets and quotes that close
    std::span<const std::string_view> startsClosing;  // never follows a blank
    std::span<const std::string_view> sentenceEnd;
};
Punctuation punctuation(Encoding encoding);

}  // namespace quill
