// The fast engine, returning its result or writing it into a buffer, against the pass-by-pass
// one on seeded generated texts and options: the same refusal, the same bytes and the same
// progress calls, for every case.
#include "tests/support/enginediff.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace {

using testsupport::engineDifference;
using testsupport::optionsFromSwitches;

// Pieces of hard-wrapped text, with the bytes that the passes and the sets care about
// over-represented.
class TextMaker {
public:
    explicit TextMaker(std::uint64_t seed) : rng_(seed) {}

    std::mt19937_64& rng() { return rng_; }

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
