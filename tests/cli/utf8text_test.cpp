// Code page 949 read as UTF-8 for e-books: each pair as the platform's decoder reads it alone,
// and U+FFFD for a byte that starts no character, whatever follows it.
#include "cli/utf8text.h"
#include "platform/codepage.h"

#include <QString>
#include <gtest/gtest.h>

#include <random>

namespace {

// One pair at a time through the platform's decoder.
std::string reference(std::string_view in)
{
    std::string out;
    for (std::size_t i = 0; i < in.size();) {
        const auto lead = static_cast<unsigned char>(in[i]);
        if (lead < 0x80) {
            out += char(lead);
            ++i;
            continue;
        }
        if (i + 1 < in.size()) {
            const auto trail = static_cast<unsigned char>(in[i + 1]);
            const QString pair = platform::fromCodePage(std::string(in.substr(i, 2)));
            if (lead >= 0x81 && lead <= 0xFE && trail >= 0x41 && trail <= 0xFE && pair.size() == 1
                && pair[0] != QChar::ReplacementCharacter && !pair[0].isSurrogate()) {
                out += pair.toStdString();
                i += 2;
                continue;
            }
        }
        out += "\xEF\xBF\xBD";
        ++i;
    }
    return out;
}

std::string decoded(std::string_view cp949)
{
    std::string out = "x";
    cli::appendUtf8FromCp949(out, cp949);
    return out.substr(1);
}

TEST(Cp949AsUtf8, EveryTwoBytesAsThePlatformReadsThem)
{
    std::size_t differing = 0;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const std::string in{'a', char(lead), char(trail), 'b'};
            if (decoded(in) != reference(in) && ++differing <= 5)
                ADD_FAILURE() << std::hex << lead << ' ' << trail;
        }
    }
    EXPECT_EQ(differing, 0u);
}

TEST(Cp949AsUtf8, EdgesOfTheTextAndOfItsSlices)
{
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {"\xB0\xA1", "가"},
        {"\xB0\xA1\xB0", "가\xEF\xBF\xBD"},       // a lead byte last
        {"\xB0\n\xA1", "\xEF\xBF\xBD\n\xEF\xBF\xBD"},  // a line break keeps its place
        {"<\xFF&", "<\xEF\xBF\xBD&"},
    };
    for (const auto& [in, expected] : rows)
        EXPECT_EQ(decoded(in), expected);
    // Pairs across the edges of the slices it is decoded in.
    for (const std::size_t offset : {0u, 1u}) {
        std::string in(offset, 'a');
        while (in.size() < 200000)
            in += "\xB0\xA1 \xC7\xD1\xB1\xDB.";
        EXPECT_EQ(decoded(in), reference(in)) << offset;
    }
}

// Long runs of lead bytes (odd and even, longer than a slice), stray bytes and invalid pairs,
// wherever the slices' edges fall, give what one reading from the start does.
TEST(Cp949AsUtf8, LeadByteRunsAndFaultsAcrossSlices)
{
    const char* pieces[] = {"\xB0\xA1", "\xC7\xD1", " ", "a", "\r\n", "\x80", "\xFF", "\xA1\x41", "\xB0\x5B", "\xC9\xA1"};
    std::mt19937 random(949);
    for (int round = 0; round < 6; ++round) {
        std::string in;
        while (in.size() < 90000) {
            if (random() % 200 == 0)
                in += std::string(random() % 40000, '\xB0');  // odd or even, longer than a part
            in += pieces[random() % std::size(pieces)];
        }
        if (round % 2 == 1)
            in += '\xB0';  // a lead byte last
        EXPECT_EQ(decoded(in), reference(in)) << round;
    }
}

}  // namespace
