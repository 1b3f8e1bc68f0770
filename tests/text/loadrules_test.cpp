// The load rules on bytes alone: where lead bytes pair up, where the text stops, and what
// every line break becomes.
#include "tests/support/crlfcheck.h"
#include "text/loadrules.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct RuleCase {
    const char* label;
    std::string raw;
    std::string shown;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.label;
}

class LoadRuleBytes : public testing::TestWithParam<RuleCase> {};

TEST_P(LoadRuleBytes, GiveThePaneText)
{
    EXPECT_EQ(text::applyLoadRules(GetParam().raw), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, LoadRuleBytes,
    testing::Values(
        RuleCase{"crlf_kept", "a\r\nb\r\n", "a\r\nb\r\n"},
        RuleCase{"cr_run", "\r\r", "\r\n\r\n"},
        RuleCase{"lf_run", "\n\n", "\r\n\r\n"},
        RuleCase{"lf_cr_is_two_breaks", "a\n\rb", "a\r\n\r\nb"},
        RuleCase{"cr_crlf", "\r\r\n", "\r\n\r\n"},
        RuleCase{"mixed", "a\rb\nc\r\nd\n\re", "a\r\nb\r\nc\r\nd\r\n\r\ne"},
        // A lead byte takes the next byte along, whatever it is.
        RuleCase{"lead_takes_lf", "\x81\n", "\x81\n"},
        RuleCase{"lead_takes_cr_of_crlf", "\xFE\r\n", "\xFE\r\r\n"},
        RuleCase{"lead_takes_lead", "\x81\x81\n", "\x81\x81\r\n"},
        RuleCase{"three_leads", "\x81\x81\x81\n", "\x81\x81\x81\n"},
        RuleCase{"syllable_then_lf", "\xB0\xA1\n", "\xB0\xA1\r\n"},
        RuleCase{"lead_at_end", "ab\xB0", "ab\xB0"},
        RuleCase{"not_leads", "\x80\n\xFF\n", "\x80\r\n\xFF\r\n"},
        // The text stops at the first NUL, even one that a lead byte would take along.
        RuleCase{"nul_first", std::string("\0a\n", 3), ""},
        RuleCase{"nul_after_lead", std::string("a\xB0\0\n", 4), "a\xB0"},
        RuleCase{"nul_after_cr", std::string("a\r\0\n", 4), "a\r\n"},
        RuleCase{"utf8_bom_is_text", "\xEF\xBB\xBF\xEA\xB0\x80\n", "\xEF\xBB\xBF\xEA\xB0\x80\r\n"},
        RuleCase{"utf16_bom_stops_at_nul", std::string("\xFF\xFEx\0\n\0", 6), "\xFF\xFEx"}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.label); });

TEST(LoadRuleBytes, RandomBytesKeepTheirCharactersAndGainOnlyLineBreaks)
{
    std::mt19937 random(949);
    const std::string alphabet = std::string("\r\n\r\nab \t\x81\xB0\xA1\xFE\xFF\x80") + '\0';
    for (int round = 0; round < 2000; ++round) {
        std::string raw(random() % 40, ' ');
        for (char& c : raw)
            c = alphabet[random() % alphabet.size()];
        const std::string text = text::applyLoadRules(raw);
        SCOPED_TRACE(testing::PrintToString(raw));

        EXPECT_EQ(text.find('\0'), std::string::npos);
        EXPECT_TRUE(testsupport::breaksAreCrLf(text));
        EXPECT_EQ(text::applyLoadRules(text), text) << "a second load sees the same text";

        // Dropping every CR and LF from both sides leaves the same bytes before the NUL.
        auto strip = [](std::string s) {
            std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
            return s;
        };
        EXPECT_EQ(strip(text), strip(raw.substr(0, raw.find('\0'))));
    }
}

// The rules read one character at a time, as a reference for the reading that copies a
// stretch at a time.
std::string oneByOne(std::string_view raw, bool leadBytes)
{
    raw = raw.substr(0, raw.find('\0'));
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        const auto b = static_cast<unsigned char>(raw[i]);
        if (leadBytes && b >= 0x81 && b <= 0xFE && i + 1 < raw.size()) {
            out += raw.substr(i, 2);
            i += 2;
        } else if (b == '\r' || b == '\n') {
            out += "\r\n";
            i += (b == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
        } else {
            out += char(b);
            ++i;
        }
    }
    return out;
}

TEST(LoadRuleBytes, LongTextsReadAsOneCharacterAtATime)
{
    std::mt19937 random(949);
    const char* pieces[] = {"\r\n", "\n", "\r", "\xB0\xA1", " ", "ab", "\x81", "\xFE", "\x80", "\xFF", "\xB0\r\n", "\xB0\n"};
    for (int round = 0; round < 300; ++round) {
        std::string raw;
        const std::size_t size = random() % 3000;
        while (raw.size() < size) {
            if (random() % 40 == 0)
                raw += std::string(random() % 50, '\xB0');  // runs of lead bytes, odd and even
            raw += pieces[random() % std::size(pieces)];
        }
        if (round % 10 == 9)
            raw.insert(random() % (raw.size() + 1), 1, '\0');
        SCOPED_TRACE(round);
        EXPECT_EQ(text::applyLoadRules(raw), oneByOne(raw, true));
        EXPECT_EQ(text::applyLoadRulesUtf8(raw), oneByOne(raw, false));
    }
}

}  // namespace

// UTF-8: no byte pairs with the next, so a break after any character is a break.
TEST(LoadRuleBytes, Utf8KeepsBreaksAfterMultiByteCharacters)
{
    // 각 ends in 81, a code page 949 lead byte; 나 ends in 98.
    const char bytes[] = "\xEA\xB0\x81\n\xEB\x82\x98\r\xEA\xB0\x81\r\n\xFF\n\0after";
    const std::string raw(bytes, sizeof bytes - 1);
    EXPECT_EQ(text::applyLoadRulesUtf8(raw),
              "\xEA\xB0\x81\r\n\xEB\x82\x98\r\n\xEA\xB0\x81\r\n\xFF\r\n");
    EXPECT_EQ(text::applyLoadRules(raw), "\xEA\xB0\x81\n\xEB\x82\x98\r\xEA\xB0\x81\r\r\n\xFF\r\n");
}
