// The fast engine, returning its result or writing it into a buffer, against the pass-by-pass
// one on seeded generated texts and options: the same refusal, the same bytes and the same
// progress calls, for every case. Where the fast engine hands a run to the pass-by-pass one,
// that comparison proves nothing, so those runs meet written results instead.
#include "tests/support/enginediff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <utility>

namespace {

using testsupport::engineDifference;
using testsupport::optionsFromSwitches;

struct FallbackCase {
    const char* label;
    quill::Options options;
    std::string source;
    std::string expected;
    int points;  // progress points of the run
};

void PrintTo(const FallbackCase& c, std::ostream* os)
{
    *os << c.label;
}

quill::Options withSets(quill::CharSet ends, quill::CharSet starts)
{
    quill::Options o;
    o.digitLineEnds = false;
    o.lineEnd = std::move(ends);
    o.lineStart = std::move(starts);
    return o;
}

quill::Options withDigits(quill::Options o)
{
    o.digitLineEnds = true;
    return o;
}

quill::Options unmerged(quill::Options o)
{
    o.mergeDoubleBreaks = false;
    return o;
}

quill::Options markedSingle(quill::Options o)
{
    o.markJoins = true;
    o.doubleBreaks = false;
    return o;
}

class Fallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(Fallback, GivesTheWrittenResult)
{
    const FallbackCase& c = GetParam();
    testsupport::Calls points;
    for (int n = 1; n <= c.points; ++n)
        points.emplace_back(n, c.points);

    const testsupport::Run run = testsupport::run(quill::convert, c.source, c.options);
    ASSERT_TRUE(run.conversion.ok());
    EXPECT_EQ(testsupport::escaped(run.conversion.result), testsupport::escaped(c.expected));
    EXPECT_EQ(run.calls, points);

    // Exactly the room promised, so a sanitizer build catches a write past it.
    std::vector<char> buffer(quill::resultCapacity(c.source, c.options));
    testsupport::Calls calls;
    const quill::Written into = quill::convertInto(c.source, c.options, buffer.data(),
                                                   [&](int counter, int total) {
                                                       calls.emplace_back(counter, total);
                                                   });
    ASSERT_TRUE(into.ok());
    EXPECT_EQ(testsupport::escaped(std::string_view(buffer.data(), into.size)),
              testsupport::escaped(c.expected));
    EXPECT_EQ(calls, points);
}

// Sets with a character that holds an LF or VT byte, or that is longer than eight bytes, and
// one of eight bytes beside them, which the fast engine still takes.
INSTANTIATE_TEST_SUITE_P(
    UnusualSets, Fallback,
    testing::Values(
        FallbackCase{"lf_as_line_end", withSets({"\n"}, {}), "a\r\nb\r\n\r\nc\r\nd",
                     "a b \r\n\r\nc d", 9},
        FallbackCase{"lf_as_line_end_marked", markedSingle(withSets({"\n"}, {})),
                     "a\r\nb\r\n\r\nc\r\nd", "a\xA1\xA4" "b\xA1\xA4\r\nc\xA1\xA4" "d", 9},
        FallbackCase{"lf_as_line_start", withSets({}, {"\n"}), "a\r\nb\r\n\r\nc\r\nd",
                     "a b\r\n\r\n c d", 9},
        FallbackCase{"mark_as_line_end", withDigits(withSets({"\x0b"}, {})),
                     "one\x0b\r\ntwo 2\r\nthree", "one\r\n\r\ntwo 2\r\n\r\nthree", 19},
        FallbackCase{"mark_as_line_end_unmerged", unmerged(withDigits(withSets({"\x0b"}, {}))),
                     "one\x0b\r\ntwo 2\r\nthree", "one\r\n\r\n\r\n\r\ntwo 2\r\n\r\nthree", 19},
        // The mark that "." leaves is the one the second character then finds.
        FallbackCase{"mark_after_line_end", withSets({".", "\x0b"}, {}), "a.\r\n\r\nb\r\nc",
                     "a.\r\n\r\nb c", 10},
        FallbackCase{"nine_byte_line_end", withSets({"Afterword"}, quill::defaultLineStart()),
                     "Afterword\r\nthanks\r\nbye\r\n(ps)\r\nx",
                     "Afterword\r\n\r\nthanks bye\r\n\r\n(ps) x", 25},
        FallbackCase{"nine_byte_line_start", withSets({}, {"Chapter 1"}),
                     "end\r\nChapter 1\r\nChapter 2\r\ntext",
                     "end\r\n\r\nChapter 1 Chapter 2 text", 9},
        FallbackCase{"eight_byte_line_start", withSets({}, {"Chapter "}),
                     "end\r\nChapter 1\r\nChapter 2\r\ntext",
                     "end\r\n\r\nChapter 1\r\n\r\nChapter 2 text", 9}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.label); });

// Pieces of hard-wrapped text, with the bytes that the passes and the sets care about
// over-represented.
class TextMaker {
public:
    explicit TextMaker(std::uint64_t seed) : rng_(seed) {}

    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    std::string piece()
    {
        static const char* const kFixed[] = {
            ".", "\"", "'", "(", ")", "-", "*", "~", "?", "!", "<", ">", "[", "]",
            "\xA1\xB1", "\xA1\xB0", "\xA1\xB8", "\xA1\xB9", "\xA1\xAE", "\xA1\xAF",
            "\xA1\xA4",      // middle dot
            "\xA1\xA4 ",     // middle dot and a space
            "\xB0\x41",      // syllable whose second byte is 'A'
            "\xC6\x61",      // syllable whose second byte is 'a'
            "\t", "\x0b", "\x0b\x0b", "\r", "\n", "\n\n", "\r\r\n", " \r\n", "  \r\n",
            "\x80", "\xFF", "\x81", "\xA1", "\xA4", "A", "a", "z", "0", "7", "\0",
        };
        switch (below(10)) {
        case 0: case 1: {  // Hangul syllables
            std::string s;
            for (int n = 1 + below(4); n > 0; --n) {
                s += static_cast<char>(0xB0 + below(25));
                s += static_cast<char>(0xA1 + below(94));
            }
            return s;
        }
        case 2: {  // Latin word
            std::string s;
            for (int n = 1 + below(5); n > 0; --n)
                s += static_cast<char>((below(2) ? 'a' : 'A') + below(26));
            return s;
        }
        case 3: case 4:
            return std::string(1 + (below(4) == 0 ? below(7) : 0), ' ');
        case 5: case 6:  // line breaks, blank lines now and then
            return below(3) == 0 ? repeat("\r\n", 1 + below(6)) : "\r\n";
        default: {
            const std::string fixed = kFixed[below(std::size(kFixed))];
            return fixed.empty() ? std::string(1, '\0') : fixed;
        }
        }
    }

    std::string text(std::size_t approxSize)
    {
        std::string s;
        while (s.size() < approxSize)
            s += piece();
        return s;
    }

    quill::CharSet charSet(const quill::CharSet& defaults)
    {
        static const char* const kPool[] = {
            ".", "\"", "'", "(", ")", "-", "*", "A", "a", "z", "0", " ", "\t", "\r", "\x80",
            "\xA1\xB1", "\xA1\xB0", "\xA1\xA4", "\xB0\x41", "\xC6\x61", "\xA1\x2E", "ab", " .",
            "\xA1", "\xB0", "abc", "\xB0\x41.",
        };
        switch (below(8)) {
        case 0: case 1: case 2:
            return defaults;
        case 3:
            return {};
        default: {
            quill::CharSet set;
            for (int n = below(7); n > 0; --n)
                set.push_back(kPool[below(std::size(kPool))]);
            if (below(4) == 0 && !set.empty())
                set.push_back(set[below(static_cast<int>(set.size()))]);  // a duplicate
            if (below(40) == 0)
                set.push_back("");
            if (below(40) == 0)
                set.push_back(below(2) ? "\n" : "\x0b.");
            return set;
        }
        }
    }

    quill::Options options()
    {
        quill::Options o = optionsFromSwitches(unsigned(rng_()));
        o.lineEnd = charSet(quill::defaultLineEnd());
        o.lineStart = charSet(quill::defaultLineStart());
        return o;
    }

private:
    static std::string repeat(const std::string& s, int n)
    {
        std::string r;
        for (; n > 0; --n)
            r += s;
        return r;
    }

    std::mt19937_64 rng_;
};

TEST(Differential, ShortTextsUnderRandomOptions)
{
    for (std::uint64_t seed = 1; seed <= 20000; ++seed) {
        TextMaker maker(seed);
        const quill::Options options = maker.options();
        const std::string source = maker.text(static_cast<std::size_t>(maker.below(160)));
        const std::string why = engineDifference(source, options);
        ASSERT_TRUE(why.empty()) << "seed " << seed << ": " << why;
    }
}

// A VT read as a character: the pass-by-pass engine's result on the text with each VT put as
// a byte found nowhere else, that byte then turned back. Progress as the rules report it.
std::string withVtAsCharacter(const std::string& source, const quill::Options& options, bool* possible)
{
    std::array<bool, 256> used{};
    std::string all = source + options.middleDot + "\r\n\x0b 0123456789";
    for (const quill::CharSet* set : {&options.lineEnd, &options.lineStart})
        for (const std::string& c : *set)
            all += c;
    for (const unsigned char b : all)
        used[b] = true;
    const auto free = std::find(used.begin() + 1, used.end(), false);
    *possible = free != used.end();
    const char stand = static_cast<char>(free - used.begin());
    const auto swap = [](std::string s, char from, char to) {
        std::replace(s.begin(), s.end(), from, to);
        return s;
    };
    quill::Options o = options;
    for (quill::CharSet* set : {&o.lineEnd, &o.lineStart})
        for (std::string& c : *set)
            c = swap(c, '\x0b', stand);
    const quill::Conversion c = quill::reference::convert(swap(source, '\x0b', stand), o);
    return c.ok() ? swap(c.result, stand, '\x0b') : "refused";
}

TEST(Differential, VtKeptAsACharacterUnderRandomOptions)
{
    int compared = 0;
    for (std::uint64_t seed = 1; seed <= 20000; ++seed) {
        TextMaker maker(seed);
        const quill::Options options = maker.options();
        const std::string source = maker.text(static_cast<std::size_t>(maker.below(160)));
        bool possible = false;
        const std::string expected = withVtAsCharacter(source, options, &possible);
        if (!possible)
            continue;
        ++compared;
        const testsupport::Run kept = testsupport::run(quill::convertKeepingVt, source, options);
        const testsupport::Run rules = testsupport::run(quill::convert, source, options);
        ASSERT_EQ(testsupport::escaped(kept.conversion.ok() ? kept.conversion.result : "refused"),
                  testsupport::escaped(expected))
            << "seed " << seed;
        ASSERT_EQ(kept.calls, rules.calls) << "seed " << seed;
        if (source.find('\x0b') == std::string::npos) {
            ASSERT_EQ(kept.conversion.result, rules.conversion.result) << "seed " << seed;
        }
    }
    EXPECT_GT(compared, 19000);
}

TEST(Differential, NovelSizedTextsUnderRandomOptions)
{
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        TextMaker maker(seed * 7919);
        const quill::Options options = seed <= 4 ? quill::Options{} : maker.options();
        const std::string source = maker.text(200'000 + static_cast<std::size_t>(maker.below(400'000)));
        const std::string why = engineDifference(source, options);
        ASSERT_TRUE(why.empty()) << "seed " << seed << ": " << why;
    }
}

// Long plain stretches with a knot of spaces, breaks and set characters straddling every
// multiple of 4096 bytes, shifted byte by byte, so that any power-of-two block edge falls
// inside a knot at every offset.
TEST(Differential, KnotsAcrossBlockEdges)
{
    static const char* const kKnots[] = {
        "end.    \r\n\r\n\r\n\r\n  (next",
        "\xA1\xA4   \r\n \r\n \r\n   \xA1\xA4  x",
        "\xB0\x41\r\n\xA1\xB8\x0b\x0b\r\n\x0b \r\r\n",
        "                \r\n                \r\n",
        "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
    };
    TextMaker maker(4242);
    for (int shift = 0; shift < 24; ++shift) {
        for (const char* knot : kKnots) {
            std::string source;
            for (std::size_t edge = 4096; edge <= 600'000; edge += 4096) {
                const std::size_t knotStart = edge - static_cast<std::size_t>(shift);
                while (source.size() < knotStart)
                    source += (source.size() % 61 == 60) ? '\n' : static_cast<char>('a' + source.size() % 26);
                source.resize(knotStart);
                source += knot;
            }
            quill::Options options = shift < 4 ? quill::Options{} : maker.options();
            const std::string why = engineDifference(source, options);
            ASSERT_TRUE(why.empty()) << "shift " << shift << ": " << why;
        }
    }
}

// Every count of spaces on both sides of a line break, short next lines, and sets whose
// characters hold spaces, under all 128 settings of the switches.
TEST(Differential, SpacesAroundBreaks)
{
    const quill::CharSet sets[] = {{}, {"."}, {" ."}, {". "}, {"  "}, {" ("}, {"(", "\xA1\xB0"}, {"x."}};
    const std::string lines[] = {".", "x.", "(x", " (", "\xA1\xA4", "\xA1\xA4 x"};
    for (int switches = 0; switches < 128; ++switches) {
        quill::Options o = optionsFromSwitches(unsigned(switches));
        for (std::size_t set = 0; set < std::size(sets); ++set) {
            o.lineEnd = sets[set];
            o.lineStart = sets[(set + switches) % std::size(sets)];
            for (int left = 0; left <= 4; ++left) {
                for (int right = 0; right <= 4; ++right) {
                    std::string source = "a\xA1\xA4";
                    for (const std::string& line : lines)
                        source += std::string(left, ' ') + "\r\n" + std::string(right, ' ') + line;
                    source += std::string(left, ' ') + "\r\nz\r\n";
                    const std::string why = engineDifference(source, o);
                    ASSERT_TRUE(why.empty()) << why;
                }
            }
        }
    }
}

TEST(Differential, DegenerateTexts)
{
    const std::string lines = [] {
        std::string s;
        for (int i = 0; i < 50'000; ++i)
            s += "\r\n";
        return s;
    }();
    // Every byte at its largest output, and a lone CR, which a stage holds until the next
    // byte, before each power-of-two edge: a block then starts with output held back from
    // the one before and is itself as large as it can be.
    const std::string tight = [] {
        std::string s = "x\r\ny\r\n";
        bool dot = true;
        while (s.size() < 800'000) {
            if (std::has_single_bit(s.size() + 1)) {
                s += '\r';
                dot = true;
            } else {
                s += dot ? '.' : '\n';
                dot = !dot;
            }
        }
        return s;
    }();
    const std::string cases[] = {
        lines,
        tight,
        "a\r\nb\r\n" + std::string(300'000, ' ') + "\r\nc",
        std::string(300'000, '\x0b') + "\r\n\r\n\r\n",
        "x\r\n" + std::string(300'000, 'y') + "\r\n.\r\n",
        std::string(100'000, '\r') + "\n\n\n",
    };
    TextMaker maker(99);
    for (const std::string& source : cases) {
        for (int i = 0; i < 6; ++i) {
            const quill::Options options = i == 0 ? quill::Options{} : maker.options();
            const std::string why = engineDifference(source, options);
            ASSERT_TRUE(why.empty()) << why;
        }
    }
}

}  // namespace
