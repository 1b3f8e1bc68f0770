// Telling UTF-8 from code page 949, and converting UTF-8 text with the rules.
#include "testkit/joinvariants.h"
#include "text/charclass.h"
#include "convert/textconvert.h"
#include "tests/support/enginediff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <fstream>
#include <sstream>

namespace {

using quill::Encoding;

struct Detect {
    const char* name;
    std::string bytes;
    Encoding expected;
};

TEST(Encoding, AutoTakesUtf8OnlyForTheMarkOrValidMultiByteText)
{
    const Detect cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" "plain", Encoding::Utf8},
        {"mark alone", "\xEF\xBB\xBF", Encoding::Utf8},
        {"Hangul in UTF-8", "\xEA\xB0\x80\xEB\x82\x98.\r\n", Encoding::Utf8},
        {"four-byte character", "a\xF0\x9F\x98\x80", Encoding::Utf8},
        {"ASCII only", "plain text\r\nonly\r\n", Encoding::Cp949},
        {"empty", "", Encoding::Cp949},
        {"Hangul in code page 949", "\xB0\xA1\xB3\xAA\xB4\xD9", Encoding::Cp949},
        {"overlong", "\xC0\x80 \xEA\xB0\x80", Encoding::Cp949},
        {"surrogate", "\xED\xA0\x80 \xEA\xB0\x80", Encoding::Cp949},
        {"truncated at the end", "\xEA\xB0\x80\xEA\xB0", Encoding::Cp949},
        {"past U+10FFFF", "\xF4\x90\x80\x80", Encoding::Cp949},
        {"stray continuation", "\xEA\xB0\x80\x80", Encoding::Cp949},
    };
    for (const Detect& c : cases) {
        EXPECT_EQ(quill::resolveEncoding(c.bytes, Encoding::Auto), c.expected) << c.name;
        EXPECT_EQ(quill::resolveEncoding(c.bytes, Encoding::Cp949), Encoding::Cp949) << c.name;
        EXPECT_EQ(quill::resolveEncoding(c.bytes, Encoding::Utf8), Encoding::Utf8) << c.name;
    }
}

// "가나다", "라마바", "사아자" on three CR LF lines.
const std::string kThreeLines = "\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4\r\n\xEB\x9D\xBC\xEB\xA7\x88\xEB\xB0\x94\r\n"
                                "\xEC\x82\xAC\xEC\x95\x84\xEC\x9E\x90\r\n";

TEST(Encoding, AFewFaultsDoNotMakeUtf8CodePage949)
{
    const Detect cases[] = {
        {"cut off inside the last character", kThreeLines + "\xED\x95", Encoding::Utf8},
        {"a stray byte", "\xEA\xB0\x80\xEB\x82\x98\xFF\xEB\x8B\xA4\r\n\xEB\x9D\xBC\r\n", Encoding::Utf8},
        {"a stray continuation byte", kThreeLines + "\x80" + kThreeLines, Encoding::Utf8},
        {"two characters per fault", "\xEA\xB0\x80\xEB\x82\x98\x80\r\n", Encoding::Utf8},
        {"fewer than two characters per fault", "\xEA\xB0\x80\x80\x80\xEB\x82\x98", Encoding::Cp949},
        // Enough UTF-8 characters per fault, but valid code page 949: "퐈" (C7 A1) is also a
        // two-byte UTF-8 character, "가" (B0 A1) is two faults.
        {"code page 949 that is partly UTF-8", "\xC7\xA1\xC7\xA1\xC7\xA1\xC7\xA1\xB0\xA1\r\n", Encoding::Cp949},
    };
    for (const Detect& c : cases)
        EXPECT_EQ(quill::resolveEncoding(c.bytes, Encoding::Auto), c.expected) << c.name;
}

TEST(Encoding, InvalidBytesAreCountedFromTheFirst)
{
    struct Case {
        const char* name;
        std::string bytes;
        Encoding encoding;
        std::size_t count;
        std::size_t first;
    };
    const Case cases[] = {
        {"valid UTF-8", kThreeLines, Encoding::Utf8, 0, 0},
        {"UTF-8 cut off", kThreeLines + "\xED\x95", Encoding::Utf8, 2, kThreeLines.size()},
        {"UTF-8, two strays", "ab\x80\xEA\xB0\x80\xFF", Encoding::Utf8, 2, 2},
        {"surrogate", "\xED\xA0\x80", Encoding::Utf8, 3, 0},
        {"valid code page 949", "\xB0\xA1 \xC7\xD1\xB1\xDB\r\n", Encoding::Cp949, 0, 0},
        {"80 and FF", "a\x80\xB0\xA1\xFF", Encoding::Cp949, 2, 1},
        {"a lead byte before a line break", "\xB0\xA1\xB0\r\n", Encoding::Cp949, 1, 2},
        {"a lead byte at the end", "a\xB0", Encoding::Cp949, 1, 1},
        {"UTF-8 read as code page 949", kThreeLines, Encoding::Cp949, 3, 2},
    };
    for (const Case& c : cases) {
        const quill::InvalidBytes got = quill::invalidBytes(c.bytes, c.encoding);
        EXPECT_EQ(got.count, c.count) << c.name;
        if (c.count > 0) {
            EXPECT_EQ(got.first, c.first) << c.name;
        }
    }
}

TEST(Encoding, ValidationSeesAFaultPastTheAsciiFastPath)
{
    // The fault sits after a long ASCII run, at every offset within an eight-byte word.
    for (std::size_t pad = 0; pad < 24; ++pad) {
        const std::string text = std::string(pad, 'a') + "\xEA\xB0\x80" + std::string(17, 'b');
        EXPECT_TRUE(quill::isValidUtf8(text)) << pad;
        EXPECT_FALSE(quill::isValidUtf8(text + "\xB0")) << pad;
        EXPECT_FALSE(quill::isValidUtf8(std::string(pad, 'a') + "\xFF" + std::string(9, 'c'))) << pad;
    }
}

// A long text is read in parts side by side: the count and the first offset are those of one
// reading from the start, wherever the faults, the lead bytes and the parts' borders fall.
TEST(Encoding, LongCodePage949TextCountsFaultsAsOneReadingDoes)
{
    const auto oneReading = [](const std::string& s) {
        quill::InvalidBytes r;
        for (std::size_t i = 0; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            const auto t = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
            const bool trail = (t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || (t >= 0x81 && t <= 0xFE);
            if (b < 0x80) {
                ++i;
            } else if (b >= 0x81 && b <= 0xFE && i + 1 < s.size() && trail) {
                i += 2;
            } else {
                r.first = r.count++ == 0 ? i : r.first;
                ++i;
            }
        }
        return r;
    };
    std::mt19937 random(949);
    // Mostly Hangul, with long runs of lead bytes (so a part's border must move), ASCII and,
    // in some texts, a few faults: 80, FF, a lead before a line break or at the very end.
    const char* pieces[] = {"\xB0\xA1", "\xC7\xD1\xB1\xDB", " ", "\r\n", "a", "\xB0\x41", "\xA1\xB0"};
    for (int round = 0; round < 40; ++round) {
        std::string text;
        const std::size_t size = (1 << 16) + random() % 200000;
        while (text.size() < size) {
            if (random() % 50 == 0)
                text += std::string(random() % 4000, '\xB0');
            text += pieces[random() % std::size(pieces)];
            if (round % 2 == 1 && random() % 5000 == 0)
                text += random() % 2 ? "\x80" : "\xFF";
        }
        if (round % 4 == 3)
            text += "\xB0";
        SCOPED_TRACE(round);
        const quill::InvalidBytes want = oneReading(text);
        const quill::InvalidBytes got = quill::invalidBytes(text, Encoding::Cp949);
        EXPECT_EQ(got.count, want.count);
        if (want.count > 0) {
            EXPECT_EQ(got.first, want.first);
        }
    }
}

std::string fixture(const char* name)
{
    std::ifstream in(std::string(QUILLMEND_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sample story's paragraphs, one a line, in code page 949.
std::vector<std::string> storyInCp949()
{
    std::vector<std::string> paragraphs;
    for (const std::string& p : joinbench::paragraphs(fixture("dongbaekkot-utf8.txt")))
        paragraphs.push_back(joinbench::recode(p, "UTF-8", "CP949"));
    return paragraphs;
}

quill::Conversion convertAs(std::string_view text, const quill::Options& o, Encoding e, bool smart = false)
{
    quill::TextOptions t;
    t.encoding = e;
    t.smart = smart;
    return quill::convertText(text, o, t);
}

TEST(Encoding, Cp949WithoutTheNewModeIsTheEngineItself)
{
    const std::string novel = fixture("novel-cp949.txt");
    ASSERT_FALSE(novel.empty());
    for (unsigned bits = 0; bits < 128; bits += 5) {
        const quill::Options o = testsupport::optionsFromSwitches(bits);
        EXPECT_EQ(convertAs(novel, o, Encoding::Cp949).result, quill::convert(novel, o).result) << bits;
        EXPECT_EQ(convertAs(novel, o, Encoding::Auto).result, quill::convert(novel, o).result) << bits;
    }
}

// The same story in UTF-8 gives the code page 949 result in UTF-8, under every option.
TEST(Encoding, Utf8TextGivesTheCp949ResultInUtf8)
{
    const std::vector<std::string> paragraphs = storyInCp949();
    ASSERT_FALSE(paragraphs.empty());
    const std::string cp949 = joinbench::wrap(paragraphs, {joinbench::Style::CutKeep, 60, joinbench::Indent::Two, true});
    const std::string utf8 = joinbench::recode(cp949, "CP949", "UTF-8");
    for (unsigned bits = 0; bits < 128; ++bits) {
        const quill::Options o = testsupport::optionsFromSwitches(bits);
        const quill::Conversion expected = quill::convert(cp949, o);
        const quill::Conversion got = convertAs(utf8, o, Encoding::Auto);
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(got.result, joinbench::recode(expected.result, "CP949", "UTF-8")) << bits;
    }
}

// A UTF-8 novel with a stray byte, or cut off inside its last character as a broken download
// is, gives the paragraphs of the clean file: the faulty bytes stay where they were.
TEST(Encoding, AFaultyUtf8NovelGivesTheParagraphsOfTheCleanOne)
{
    const std::vector<std::string> paragraphs = storyInCp949();
    ASSERT_FALSE(paragraphs.empty());
    const std::string clean = joinbench::recode(
        joinbench::wrap(paragraphs, {joinbench::Style::Words, 72, joinbench::Indent::Two, true}), "CP949", "UTF-8");
    ASSERT_EQ(quill::resolveEncoding(clean, Encoding::Auto), Encoding::Utf8);
    const quill::Options o;
    const std::string expected = convertAs(clean, o, Encoding::Auto).result;

    // A stray byte inside a word near the start, in the middle and near the end.
    for (const std::size_t from : {std::size_t(0), clean.size() / 2, clean.size() - 200}) {
        std::string faulty = clean;
        // After the first Hangul character that follows a blank.
        const std::size_t at = faulty.find(" \xEA", from) + 4;
        faulty.insert(at, "\xFF");
        EXPECT_EQ(quill::resolveEncoding(faulty, Encoding::Auto), Encoding::Utf8) << at;
        std::string got = convertAs(faulty, o, Encoding::Auto).result;
        ASSERT_EQ(std::count(got.begin(), got.end(), '\xFF'), 1) << at;
        got.erase(got.find('\xFF'), 1);
        EXPECT_TRUE(got == expected) << "stray byte at " << at;
    }

    // Cut off after the first two bytes of its last Hangul character.
    const std::string whole = clean.substr(0, clean.find_last_of("\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
                                                                 "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"
                                                                 "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
                                                                 "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF") + 1);
    const std::size_t last = whole.size() - 3;
    ASSERT_EQ(quill::charLength(whole, last, Encoding::Utf8), 3u);
    const std::string cut = whole.substr(0, last + 2);
    EXPECT_EQ(quill::resolveEncoding(cut, Encoding::Auto), Encoding::Utf8);
    const std::string withoutLast = convertAs(whole.substr(0, last), o, Encoding::Auto).result;
    const std::string got = convertAs(cut, o, Encoding::Auto).result;
    const std::size_t end = withoutLast.find_last_not_of("\r\n") + 1;
    EXPECT_TRUE(got == withoutLast.substr(0, end) + cut.substr(last) + withoutLast.substr(end));
}

// Real code page 949 text is never taken for faulty UTF-8: the sample novel, and the story in
// code page 949 wrapped every way, whole and in pieces of 64 to 4096 bytes at any offset.
TEST(Encoding, CodePage949TextStaysCodePage949)
{
    std::vector<std::string> texts = {fixture("novel-cp949.txt")};
    const std::vector<std::string> paragraphs = storyInCp949();
    for (const joinbench::Variant& v : joinbench::allVariants())
        texts.push_back(joinbench::wrap(paragraphs, v));
    for (const std::string& text : texts) {
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(quill::resolveEncoding(text, Encoding::Auto), Encoding::Cp949);
        for (const std::size_t size : {64, 256, 4096})
            for (std::size_t at = 0; at + size <= text.size(); at += size / 4 + 1)
                ASSERT_EQ(quill::resolveEncoding(std::string_view(text).substr(at, size), Encoding::Auto),
                          Encoding::Cp949)
                    << size << " bytes at " << at;
    }
}

TEST(Encoding, Utf8KeepsItsMarkAndInvalidBytes)
{
    const std::string text = "\xEF\xBB\xBF\xEA\xB0\x80\xFF\r\n\xC0 b\r\n\xEA\xB0\r\nend\r\n";
    quill::Options o;
    o.markJoins = true;
    const quill::Conversion c = convertAs(text, o, Encoding::Utf8);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.result, "\xEF\xBB\xBF\xEA\xB0\x80\xFF\xC2\xB7\xC0 b\xC2\xB7\xEA\xB0\xC2\xB7" "end\xC2\xB7");
}

TEST(Encoding, Utf8MiddleDotIsNotMistakenForCodePageBytes)
{
    // U+B864 is EB A1 A4 in UTF-8: its last two bytes are the code page 949 middle dot, and
    // the blank after it must stay when blanks after a dot are removed.
    const std::string text = "\xEB\xA1\xA4 a\r\nb\r\nc\r\n";
    quill::Options o;
    o.markJoins = true;
    o.removeIndent = true;
    const quill::Conversion c = convertAs(text, o, Encoding::Utf8);
    EXPECT_EQ(c.result, "\xEB\xA1\xA4 a\xC2\xB7" "b\xC2\xB7" "c\xC2\xB7");
}

}  // namespace
