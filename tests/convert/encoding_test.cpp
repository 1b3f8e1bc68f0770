// Telling UTF-8 from code page 949, and converting UTF-8 text with the rules.
#include "bench/joinvariants.h"
#include "convert/smart.h"
#include "tests/support/enginediff.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using quill::Encoding;

// Checks how bytes are told apart as UTF-8 or code page 949, and what a conversion then gives for
// each. Detection is tested directly on short byte strings. The conversions go through convertAs,
// which fixes the encoding, and are compared with the plain engine, with its result recoded to
// UTF-8, or with bytes written out by hand. Sample texts come from fixture, and each caller
// asserts that its text is not empty before relying on it.
struct Detect {
    const char* name;
    std::string bytes;
    Encoding expected;
};

TEST(Encoding, AutoTakesUtf8OnlyForTheMarkOrValidMultiByteText)
{
    // In the overlong and surrogate rows a valid Hangul syllable follows the fault: one bad
    // sequence is enough to turn the whole text down as UTF-8.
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
        // An encoding asked for by name is returned as it is, even where the bytes contradict it.
        EXPECT_EQ(quill::resolveEncoding(c.bytes, Encoding::Cp949), Encoding::Cp949) << c.name;
        EXPECT_EQ(quill::resolveEncoding(c.bytes, Encoding::Utf8), Encoding::Utf8) << c.name;
    }
}

TEST(Encoding, ValidationSeesAFaultPastTheAsciiFastPath)
{
    // The fault sits after a long ASCII run, at every offset within an eight-byte word.
    for (std::size_t pad = 0; pad < 24; ++pad) {
        // The syllable and the 17 letters put the byte added below at offset pad + 20, so it moves
        // from 20 to 43; the 0xFF further down sits at pad itself, from 0 to 23.
        const std::string text = std::string(pad, 'a') + "\xEA\xB0\x80" + std::string(17, 'b');
        EXPECT_TRUE(quill::isValidUtf8(text)) << pad;
        EXPECT_FALSE(quill::isValidUtf8(text + "\xB0")) << pad;
        EXPECT_FALSE(quill::isValidUtf8(std::string(pad, 'a') + "\xFF" + std::string(9, 'c'))) << pad;
    }
}

std::string fixture(const char* name)
{
    // Binary mode keeps the CR LF pairs as they are in the file. A file that cannot be opened
    // gives an empty string, not an error.
    std::ifstream in(std::string(QUILLMEND_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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
    // Steps of 5 take 26 of the 128 settings, 0 to 125.
    for (unsigned bits = 0; bits < 128; bits += 5) {
        const quill::Options o = testsupport::optionsFromSwitches(bits);
        EXPECT_EQ(convertAs(novel, o, Encoding::Cp949).result, quill::convert(novel, o).result) << bits;
        EXPECT_EQ(convertAs(novel, o, Encoding::Auto).result, quill::convert(novel, o).result) << bits;
    }
}

// The same story in UTF-8 gives the code page 949 result in UTF-8, under every option.
TEST(Encoding, Utf8TextGivesTheCp949ResultInUtf8)
{
    const std::string story = fixture("dongbaekkot-utf8.txt");
    ASSERT_FALSE(story.empty());
    std::vector<std::string> paragraphs;
    for (const std::string& p : joinbench::paragraphs(story))
        paragraphs.push_back(joinbench::recode(p, "UTF-8", "CP949"));
    // The story is wrapped once, in code page 949, and the wrapped file is then recoded, so both
    // inputs break at the same places.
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

TEST(Encoding, Utf8KeepsItsMarkAndInvalidBytes)
{
    const std::string text = "\xEF\xBB\xBF\xEA\xB0\x80\xFF\r\n\xC0 b\r\n\xEA\xB0\r\nend\r\n";
    quill::Options o;
    o.markJoins = true;
    const quill::Conversion c = convertAs(text, o, Encoding::Utf8);
    ASSERT_TRUE(c.ok());
    // All four breaks become C2 B7, the last one included. The literal is split before "end"
    // because its e would be read as one more hex digit of \xB7.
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
