// The first occurrence, counted over code page 949 characters.
#include "text/search.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string query;
    std::optional<std::size_t> expected;
};

// 가 = B0 A1, 나 = B3 AA, 각 = B0 A2; B0 41 is one character (U+CE9A).
const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"ascii", "the cat sat", "sat", 8},
        {"hangulBefore", "\xB0\xA1\xB3\xAA" "abc", "abc", 4},
        {"hangulInside", "x\xB0\xA1\xB3\xAA" "y", "\xB3\xAA" "y", 3},
        {"firstOfTwo", "ab\xB0\xA1" "ab\xB0\xA1", "\xB0\xA1", 2},
        {"otherCase", "Hello", "hello", std::nullopt},
        {"emptyQuery", "abc", "", std::nullopt},
        {"emptyText", "", "a", std::nullopt},
        {"longerThanText", "ab", "abc", std::nullopt},
        {"crlf", "one\r\ntwo", "\r\ntw", 3},
        // A trail byte that looks like ASCII is not that letter.
        {"trailByteNotALetter", "\xB0" "A", "A", std::nullopt},
        {"letterAfterTrailByte", "\xB0" "AA", "A", 2},
        // A two-byte query must not match across two characters.
        {"acrossCharacters", "\x81\xB0" "A", "\xB0" "A", std::nullopt},
        {"afterFalseStart", "\x81\xB0" "A\xB0" "A", "\xB0" "A", 3},
        // A query ending in a lone lead byte matches only the text's own lone last byte.
        {"loneLeadInsideText", "x\xB0" "A", "x\xB0", std::nullopt},
        {"loneLeadAtTextEnd", "yx\xB0", "x\xB0", 1},
        {"wholeText", "\xB0\xA2", "\xB0\xA2", 0},
    };
    return table;
}

TEST(FindFirst, Table)
{
    for (const Case& c : cases())
        EXPECT_EQ(text::findFirst(c.text, c.query), c.expected) << c.name;
}

// Whole characters put in front move every match by their bytes, never into a character.
TEST(FindFirst, TableShiftedByPadding)
{
    // 다 = B4 D9, a character no query of the table holds.
    const std::vector<std::string> pads = {"z", "\xB4\xD9", "z\xB4\xD9", "\r\n", "\xB4\xD9\xB4\xD9" "z"};
    for (const std::string& pad : pads) {
        for (const Case& c : cases()) {
            if (c.text.empty())
                continue;
            const auto expected = c.expected ? std::optional<std::size_t>(*c.expected + pad.size())
                                             : std::nullopt;
            EXPECT_EQ(text::findFirst(pad + c.text, c.query), expected)
                << c.name << " padded by " << pad.size() << " bytes";
        }
    }
}

// The plain reading: cut both into characters, compare character lists.
std::vector<std::string> characters(const std::string& s)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b >= 0x81 && b <= 0xFE && i + 1 < s.size() ? 2 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::optional<std::size_t> naiveFindFirst(const std::string& text, const std::string& query)
{
    const auto t = characters(text);
    const auto q = characters(query);
    if (q.empty() || t.empty())
        return std::nullopt;
    std::size_t offset = 0;
    for (std::size_t i = 0; i + q.size() <= t.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < q.size() && same; ++k)
            same = t[i + k] == q[k];
        if (same)
            return offset;
        offset += t[i].size();
    }
    return std::nullopt;
}

TEST(FindFirst, AgreesWithCharacterByCharacterReading)
{
    // Few distinct bytes, so lead bytes, trail bytes and matches are frequent.
    const std::string alphabet = "AB\r\n\xB0\xA1\x81\xFE\xFF\x80";
    std::mt19937 rng(949);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> textLength(0, 40);
    std::uniform_int_distribution<int> queryLength(0, 4);
    auto randomBytes = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += alphabet[pick(rng)];
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string text = randomBytes(textLength(rng));
        const std::string query = randomBytes(queryLength(rng));
        ASSERT_EQ(text::findFirst(text, query), naiveFindFirst(text, query))
            << "round " << round;
    }
}

// 가 = EA B0 80, 각 = EA B0 81, 나 = EB 82 98, 😀 = F0 9F 98 80. Read as code page 949
// pairs, the bytes of "각나" run across the characters (81 EB is one pair), so 나 would be
// missed.
TEST(FindFirst, Utf8OnItsOwnCharacterBoundaries)
{
    const Case table[] = {
        {"afterThreeByteCharacter", "\xEA\xB0\x81\xEB\x82\x98", "\xEB\x82\x98", 3},
        {"afterFourByteCharacter", "\xF0\x9F\x98\x80" "a", "a", 4},
        {"firstOfTwo", "a\xEA\xB0\x80" "b\xEA\xB0\x80", "\xEA\xB0\x80", 1},
        // A continuation byte left alone by a cut sequence is a character of its own.
        {"afterInvalidBytes", "\xEA\xB0" "x\xEA\xB0\x80", "\xEA\xB0\x80", 3},
        // A query that is only the end of a character is not found inside it.
        {"insideACharacter", "\xEA\xB0\x80", "\xB0\x80", std::nullopt},
        {"startOfACharacter", "\xEA\xB0\x80", "\xEA\xB0", std::nullopt},
        {"wholeInvalidByte", "\xEA\xB0" "x", "\xEA", 0},
        {"emptyQuery", "abc", "", std::nullopt},
    };
    for (const Case& c : table)
        EXPECT_EQ(text::findFirst(c.text, c.query, quill::Encoding::Utf8), c.expected) << c.name;
    EXPECT_EQ(text::findFirst("\xEA\xB0\x81\xEB\x82\x98", "\xEB\x82\x98"), std::nullopt)
        << "code page 949 pairs, as before";
}

}  // namespace
