// The character classes of both encodings held to each other through the platform's code
// page converter: every character of code page 949 is a word character, a blank, an ㄹ
// syllable or a character of two bytes exactly when its UTF-8 form is; the particles and
// punctuation lists are the same characters in both.
#include "text/charclass.h"
#include "text/encoding.h"
#include "text/lines.h"
#include "testkit/wrapgen.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using quill::Encoding;

std::string toCp949(std::string_view utf8)
{
    QStringEncoder encoder("windows-949");
    const QByteArray bytes = encoder.encode(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    return bytes.toStdString();
}

TEST(CharClasses, EveryCodePage949CharacterIsClassedAsItsUtf8Form)
{
    ASSERT_TRUE(QStringDecoder("windows-949").isValid());
    int characters = 0;
    int words = 0;
    int narrow = 0;
    int syllables = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const char bytes[] = {char(lead), char(trail)};
            const std::string_view cp949(bytes, 2);
            QStringDecoder decoder("windows-949");  // one each: an error stays with a decoder
            const QString decoded = decoder.decode(QByteArrayView(bytes, 2));
            if (decoder.hasError() || decoded.size() != 1 || decoded[0] == QChar::ReplacementCharacter)
                continue;
            const std::string utf8 = decoded.toStdString();
            ++characters;
            SCOPED_TRACE(testing::Message() << std::hex << lead << ' ' << trail << " = U+" << unsigned(decoded[0].unicode()));
            EXPECT_TRUE(quill::isCp949LeadByte(static_cast<unsigned char>(lead)));
            EXPECT_EQ(quill::charLength(cp949, 0, Encoding::Cp949), 2u);
            EXPECT_EQ(quill::isWordChar(cp949, Encoding::Cp949), quill::isWordChar(utf8, Encoding::Utf8));
            EXPECT_EQ(quill::startsWithLieul(cp949, Encoding::Cp949), quill::startsWithLieul(utf8, Encoding::Utf8));
            EXPECT_EQ(quill::blankAt(cp949, 0, Encoding::Cp949) > 0, quill::blankAt(utf8, 0, Encoding::Utf8) > 0);
            EXPECT_EQ(quill::isHangulAt(cp949, 0, Encoding::Cp949), quill::isHangulAt(utf8, 0, Encoding::Utf8));
            EXPECT_EQ(quill::columnsAt(cp949, 0, Encoding::Cp949), quill::columnsAt(utf8, 0, Encoding::Utf8));
            EXPECT_EQ(quill::columnsAt(utf8, 0, Encoding::Utf8), wrapgen::unitWidth(utf8, wrapgen::Unit::Columns));
            narrow += quill::columnsAt(cp949, 0, Encoding::Cp949) == 1;
            syllables += quill::isHangulSyllable(quill::charCode(utf8, 0, Encoding::Utf8));
            EXPECT_EQ(quill::isCp949HangulSyllable(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)),
                      quill::isHangulSyllable(quill::charCode(utf8, 0, Encoding::Utf8)));
            words += quill::isWordChar(cp949, Encoding::Cp949);
        }
    }
    // Code page 949 holds 17048 two-byte characters, 11172 syllables and 4888 Hanja among them.
    EXPECT_GT(characters, 17000);
    EXPECT_GT(words, 11172 + 4888);
    EXPECT_GT(narrow, 400);  // symbols, Greek, Cyrillic, box drawing
    EXPECT_EQ(syllables, 11172);
}

// A byte leads a pair exactly when the platform's converter reads some pair it leads as one
// character, and trails one exactly when some lead byte takes it so.
TEST(CharClasses, LeadAndTrailBytesAreThoseOfThePlatformsCodePage)
{
    std::array<bool, 256> leads{};
    std::array<bool, 256> trails{};
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            // A line feed after the pair, so that the decoder holds back no byte it waits to pair.
            const char bytes[] = {char(lead), char(trail), '\n'};
            QStringDecoder decoder("windows-949");
            const QString decoded = decoder.decode(QByteArrayView(bytes, 3));
            if (lead >= 0x80 && !decoder.hasError() && decoded.size() == 2 && decoded[0] != QChar::ReplacementCharacter) {
                leads[std::size_t(lead)] = true;
                trails[std::size_t(trail)] = true;
            }
        }
    }
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(quill::isCp949LeadByte(static_cast<unsigned char>(b)), leads[std::size_t(b)]) << std::hex << b;
        EXPECT_EQ(quill::isCp949TrailByte(static_cast<unsigned char>(b)), trails[std::size_t(b)]) << std::hex << b;
    }
}

// Where a character starts, told walking back over a run of lead bytes, is where reading the
// text forwards from its start puts it: at every place of random bytes, the end included, and
// from any character start on.
TEST(CharClasses, CodePage949BoundariesWalkingBackMatchAForwardReading)
{
    std::mt19937 random(81);
    const unsigned char pool[] = {0x81, 0xB0, 0xC8, 0xFE, 0xA1, 0x41, 0x5A, 0x61, 0x80, 0xFF, 0x0A, 0x0D, 0x20};
    for (int round = 0; round < 3000; ++round) {
        std::string s(random() % 70, '\0');
        for (char& ch : s)
            ch = char(random() % 5 == 0 ? random() % 256 : pool[random() % std::size(pool)]);
        // Forward: every start, and whether each place falls inside a pair.
        std::vector<std::size_t> starts;
        std::vector<bool> inside(s.size() + 1, false);
        for (std::size_t i = 0; i < s.size();) {
            starts.push_back(i);
            const bool lead = static_cast<unsigned char>(s[i]) >= 0x81 && static_cast<unsigned char>(s[i]) <= 0xFE;
            if (lead)
                inside[i + 1] = true;
            i += lead ? 2 : 1;
        }
        for (std::size_t at = 0; at <= s.size(); ++at) {
            ASSERT_EQ(quill::cp949SplitsPair(s, at), inside[at]) << round << " " << at;
            const std::size_t from = starts.empty() ? 0 : starts[random() % starts.size()];
            if (from <= at) {
                ASSERT_EQ(quill::cp949SplitsPair(s, at, from), inside[at]) << round << " " << at << " " << from;
            }
        }
        if (!starts.empty()) {
            ASSERT_EQ(quill::lastCharStart(s, Encoding::Cp949), starts.back()) << round;
        }
    }
}

// UTF-8 decoded from its definition, by code point: the lead byte's high bits give the length,
// the rest must be 10xxxxxx, and the value must need that length, be no surrogate and be at
// most U+10FFFF. Nothing of the byte ranges the engine's rule is written in.
struct NaiveUtf8 {
    std::size_t length = 0;  // 0: no well-formed sequence
    std::uint32_t code = 0;
};

NaiveUtf8 naiveDecode(const unsigned char* p, std::size_t left)
{
    const unsigned char b = p[0];
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || n > left)
        return {};
    std::uint32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return {};
        c = (c << 6) | (p[i] & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return {};
    return {n, c};
}

// The longest start of the bytes at p that some well-formed sequence begins with, at least one
// byte: what a decoder replaces at once.
std::size_t naiveFaultLength(const unsigned char* p, std::size_t left)
{
    for (std::size_t k = std::min<std::size_t>(3, left); k > 1; --k) {
        for (std::size_t n = k + 1; n <= 4; ++n) {
            unsigned char seq[4] = {0x80, 0x80, 0x80, 0x80};
            std::copy(p, p + k, seq);
            if (naiveDecode(seq, n).length == n)
                return k;
        }
    }
    return 1;
}

TEST(CharClasses, Utf8RuleMatchesADecoderWrittenByCodePoint)
{
    std::mt19937 random(8008);
    const unsigned char pool[] = {0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1,
                                  0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 'a', ' '};
    for (int round = 0; round < 20000; ++round) {
        // Padded with ASCII on both sides, so the scans' eight bytes at a time meet the
        // sequences at every offset.
        std::string s(random() % 12, 'x');
        const std::size_t body = 1 + random() % 8;
        for (std::size_t i = 0; i < body; ++i)
            s += char(random() % 4 == 0 ? random() % 256 : pool[random() % std::size(pool)]);
        s += std::string(random() % 12, 'y');
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        std::size_t invalid = 0;
        for (std::size_t at = 0; at < s.size();) {
            const NaiveUtf8 naive = naiveDecode(p + at, s.size() - at);
            ASSERT_EQ(quill::utf8SequenceLength(p + at, s.size() - at), naive.length) << round << " " << at;
            ASSERT_EQ(quill::charLength(s, at, Encoding::Utf8), std::max<std::size_t>(naive.length, 1)) << round;
            if (naive.length > 0) {
                ASSERT_EQ(quill::charCode(s, at, Encoding::Utf8), naive.code) << round << " " << at;
                at += naive.length;
                continue;
            }
            const std::size_t fault = naiveFaultLength(p + at, s.size() - at);
            ASSERT_EQ(quill::utf8FaultLength(p + at, s.size() - at), fault) << round << " " << at;
            invalid += fault;
            at += fault;
        }
        ASSERT_EQ(quill::invalidBytes(s, Encoding::Utf8).count, invalid) << round;
        ASSERT_EQ(quill::isValidUtf8(s), invalid == 0) << round;
    }
}

// Hangul in both encodings: syllables and letters, not the symbols and Hanja beside them.
TEST(CharClasses, HangulIsSyllablesAndLetters)
{
    const struct {
        std::string_view utf8;
        bool hangul;
    } cases[] = {
        {"가", true}, {"힣", true}, {"ㄱ", true}, {"ㆎ", true}, {"\u1100", true}, {"\u11FF", true},
        {"\uD7A4", false}, {"\uABFF", false}, {"漢", false}, {"㉠", false}, {"ａ", false}, {"a", false},
        {"\u3000", false}, {"…", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(quill::isHangulAt(c.utf8, 0, Encoding::Utf8), c.hangul);
        const std::string cp949 = toCp949(c.utf8);
        if (cp949 != "?" && !cp949.empty()) {
            EXPECT_EQ(quill::isHangulAt(cp949, 0, Encoding::Cp949), c.hangul);
        }
    }
}

// A line's length in each unit is the same in both encodings: display columns count wide
// characters two and curly quotes, "…", "―" and "·" one, bytes are code page 949's.
TEST(CharClasses, LinesMeasureAlikeInBothEncodings)
{
    using quill::WidthUnit;
    const struct {
        std::string_view utf8;
        std::size_t columns, bytes, chars;
    } cases[] = {
        {"가나 ab", 7, 7, 5},
        {"\u201C그래\u2026\u201D", 7, 10, 5},
        {"\u2015\u00B7\u2018a\u2019", 5, 9, 5},
        {"\u3000ㄱＡ", 6, 6, 3},
        {"αβ Я ⅰ", 6, 10, 6},
        {"【漢字】", 8, 8, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const std::string cp949 = toCp949(c.utf8);
        for (const auto& [unit, expected] : {std::pair{WidthUnit::Columns, c.columns}, std::pair{WidthUnit::Bytes, c.bytes},
                                             std::pair{WidthUnit::Chars, c.chars}}) {
            EXPECT_EQ(quill::lines::length(c.utf8, unit, Encoding::Utf8), expected);
            EXPECT_EQ(quill::lines::length(cp949, unit, Encoding::Cp949), expected);
        }
    }
}

// The code page 949 count walks pairs without decoding them; on any bytes, stray ones and a
// lead byte left at the end included, it gives what measuring character by character gives.
TEST(CharClasses, CodePage949LengthsMatchACharacterByCharacterCount)
{
    using quill::WidthUnit;
    std::mt19937 random(949);
    // Bytes drawn mostly from the symbol rows and Hangul, with ASCII, 80, FF and private rows.
    const unsigned char pool[] = {0x41, 0x20, 0x80, 0xFF, 0xA1, 0xA2, 0xA5, 0xA8, 0xAC, 0xB0, 0xC8,
                                  0xC9, 0xFE, 0xA6, 0xE4, 0xD8, 0x5A, 0x81, 0xA4, 0xAA};
    for (int round = 0; round < 20000; ++round) {
        std::string s(random() % (round % 2 ? 12 : 90), '\0');
        for (char& ch : s)
            ch = char(random() % 3 == 0 ? random() % 256 : pool[random() % std::size(pool)]);
        std::size_t columns = 0;
        std::size_t chars = 0;
        for (std::size_t i = 0; i < s.size(); i += quill::charLength(s, i, Encoding::Cp949), ++chars)
            columns += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : quill::columnsAt(s, i, Encoding::Cp949);
        ASSERT_EQ(quill::lines::length(s, WidthUnit::Columns, Encoding::Cp949), columns) << round;
        ASSERT_EQ(quill::lines::length(s, WidthUnit::Chars, Encoding::Cp949), chars) << round;
    }
}

// UTF-8 lines are counted sixteen bytes at a time, and Hangul syllables take two columns
// without a look-up: on any bytes, in lines longer than the 255 rounds a byte lane holds, the
// counts are those of one byte (one character) at a time.
TEST(CharClasses, Utf8LengthsMatchAByteByByteCount)
{
    using quill::WidthUnit;
    std::mt19937 random(8);
    const unsigned char pool[] = {'a', ' ', 0x80, 0xBF, 0xC0, 0xC2, 0xE0, 0xEA, 0xED, 0xF0, 0xF4, 0xFF, 0x7F, 0xB0,
                                  0xEB, 0xEC, 0x9D, 0x9E, 0xAF, 0xE3};
    for (int round = 0; round < 400; ++round) {
        std::string s(random() % (round % 10 == 0 ? 9000 : 100), '\0');
        for (char& ch : s)
            ch = char(random() % 2 ? random() % 256 : pool[random() % std::size(pool)]);
        std::size_t cont = 0;
        std::size_t lead = 0;
        for (const char ch : s) {
            cont += (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
            lead += static_cast<unsigned char>(ch) >= 0xC0;
        }
        ASSERT_EQ(quill::lines::length(s, WidthUnit::Chars, Encoding::Utf8), s.size() - cont) << round;
        ASSERT_EQ(quill::lines::length(s, WidthUnit::Bytes, Encoding::Utf8), s.size() - cont + lead) << round;
        std::size_t columns = 0;
        for (std::size_t i = 0; i < s.size(); i += quill::charLength(s, i, Encoding::Utf8))
            columns += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : quill::columnsAt(s, i, Encoding::Utf8);
        ASSERT_EQ(quill::lines::length(s, WidthUnit::Columns, Encoding::Utf8), columns) << round;
    }
    // Every lane full in every round: a count that wrapped would show.
    const std::string conts(5000, '\x80');
    const std::string leads(5000, '\xC0');
    EXPECT_EQ(quill::lines::length(conts, WidthUnit::Chars, Encoding::Utf8), 0u);
    EXPECT_EQ(quill::lines::length(leads, WidthUnit::Bytes, Encoding::Utf8), 10000u);
}

// The inline shortcuts for ASCII and Hangul (a character's length, whether it is a word
// character, a blank) give what the full decoding and the tables give, on bytes of every kind
// and at every place, the end of the text included.
TEST(CharClasses, InlineShortcutsAgreeWithTheTables)
{
    std::mt19937 random(3000);
    const unsigned char pool[] = {0xEA, 0xEB, 0xEC, 0xED, 0xE1, 0xEF, 0xE0, 0xE3, 0x80, 0x9D, 0x9E, 0x9F, 0xA0,
                                  0xAF, 0xB0, 0xBF, 0xC8, 0xA1, 0xA4, 0xC0, 0x20, 0x09, 'a', '7'};
    for (int round = 0; round < 5000; ++round) {
        std::string s(1 + random() % 9, '\0');
        for (char& ch : s)
            ch = char(random() % 4 == 0 ? random() % 256 : pool[random() % std::size(pool)]);
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        for (std::size_t at = 0; at < s.size(); ++at) {
            const std::size_t sequence = quill::utf8SequenceLength(p + at, s.size() - at);
            ASSERT_EQ(quill::charLength(s, at, Encoding::Utf8), sequence == 0 ? 1 : sequence) << round << " " << at;
            for (Encoding e : {Encoding::Utf8, Encoding::Cp949})
                ASSERT_EQ(quill::isWordChar(s.substr(at), e), quill::isWordCharByTables(s.substr(at), e))
                    << round << " " << at;
            const std::size_t wide = s.compare(at, 3, "\xE3\x80\x80") == 0 ? 3 : 0;
            const std::size_t blank = s[at] == ' ' || s[at] == '\t' ? 1 : 0;
            ASSERT_EQ(quill::blankAt(s, at, Encoding::Utf8), blank ? blank : wide) << round;
            ASSERT_EQ(quill::blankAt(s, at, Encoding::Cp949), blank ? blank : s.compare(at, 2, "\xA1\xA1") == 0 ? 2 : 0)
                << round;
        }
    }
}

TEST(CharClasses, ParticlesAndPunctuationAreTheSameCharactersInBothEncodings)
{
    for (const quill::Particle& p : quill::particles()) {
        EXPECT_EQ(toCp949(p.utf8), p.cp949) << p.utf8;
        EXPECT_TRUE(quill::isParticle(p.utf8, Encoding::Utf8));
        EXPECT_TRUE(quill::isParticle(p.cp949, Encoding::Cp949));
    }
    // A part of a particle, one with more after it, or another word is none.
    for (const std::string_view word : {"습니", "에서도요", "가나", "으", "는 ", "", "이라고는", "다\xEA"}) {
        EXPECT_FALSE(quill::isParticle(word, Encoding::Utf8)) << word;
        EXPECT_FALSE(quill::isParticle(toCp949(word), Encoding::Cp949)) << word;
    }
    const quill::Punctuation u = quill::punctuation(Encoding::Utf8);
    const quill::Punctuation c = quill::punctuation(Encoding::Cp949);
    const auto same = [](std::span<const std::string_view> utf8, std::span<const std::string_view> cp949) {
        ASSERT_EQ(utf8.size(), cp949.size());
        for (std::size_t i = 0; i < utf8.size(); ++i)
            EXPECT_EQ(toCp949(utf8[i]), cp949[i]) << utf8[i];
    };
    same(u.openingQuote, c.openingQuote);
    same(u.closingQuote, c.closingQuote);
    same(u.closing, c.closing);
    same(u.startsClosing, c.startsClosing);
    same(u.sentenceEnd, c.sentenceEnd);
}

TEST(CharClasses, Utf8DecodesWholeCharactersOfEveryLength)
{
    struct Case {
        std::string_view text;
        std::uint32_t code;
        std::size_t length;
        bool word;
    };
    const Case cases[] = {
        {"a", 'a', 1, true},         {"Ω", 0x3A9, 2, true},       {"×", 0xD7, 2, false},
        {"가", 0xAC00, 3, true},     {"ㅋ", 0x314B, 3, true},      {"…", 0x2026, 3, false},
        {"\xE3\x80\x80", 0x3000, 3, false},  {"𠮷", 0x20BB7, 4, true},  {"😀", 0x1F600, 4, false},
        {"\xF0\xA0", 0x1100F0, 1, false},   {"\xED\xA0\x80", 0x1100ED, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(quill::charLength(c.text, 0, Encoding::Utf8), c.length);
        EXPECT_EQ(quill::charCode(c.text, 0, Encoding::Utf8), c.code);
        EXPECT_EQ(quill::isWordChar(c.text, Encoding::Utf8), c.word);
        EXPECT_EQ(quill::lastCharStart(std::string("x") + std::string(c.text), Encoding::Utf8),
                  c.length == 1 && c.text.size() > 1 ? c.text.size() : 1u);
    }
}

}  // namespace
