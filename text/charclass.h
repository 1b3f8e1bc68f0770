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

// The length of a well-formed UTF-8 sequence at p (no overlongs, no surrogates), 0 for none.
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left);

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

// The word characters at the start of s, without what follows them: "피는," gives "피는".
std::string_view leadingWord(std::string_view s, Encoding encoding);

// True when s starts with a Hangul syllable whose first sound is ㄹ: Korean words hardly
// ever start so (a word's first ㄹ becomes ㄴ or falls silent), endings often do ("려니까").
bool startsWithLieul(std::string_view s, Encoding encoding);

// A blank: ASCII blank, tab, or the full-width blank (U+3000) that indents Korean text.
// Its length in bytes, 0 for none. Inline: every line's start is looked at with it.
inline std::size_t blankAt(std::string_view s, std::size_t at, Encoding encoding)
{
    if (at >= s.size())
        return 0;
    if (s[at] == ' ' || s[at] == '\t')
        return 1;
    if (encoding == Encoding::Utf8)
        return s.size() - at >= 3 && s[at] == '\xE3' && s[at + 1] == '\x80' && s[at + 2] == '\x80' ? 3 : 0;
    return s.size() - at >= 2 && s[at] == '\xA1' && s[at + 1] == '\xA1' ? 2 : 0;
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
    std::span<const std::string_view> closingQuote;   // quotes that close
    std::span<const std::string_view> closing;        // brackets and quotes that close
    std::span<const std::string_view> startsClosing;  // never follows a blank
    std::span<const std::string_view> sentenceEnd;
};
Punctuation punctuation(Encoding encoding);

}  // namespace quill
