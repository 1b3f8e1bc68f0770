/*
 * Pins down how quill::replaceAll rewrites a byte string. The table feeds one text, search string
 * and replacement per case through the function and compares the whole result; a single large
 * input then checks that the same rules hold over a megabyte of matches. Matches are taken from
 * the left, do not overlap and are not looked for in text just written.
 */
#include "convert/convert.h"

#include <gtest/gtest.h>

namespace {

using quill::Mode;

struct ReplaceCase {
    const char* label;
    std::string text;
    std::string find;
    std::string replacement;
    Mode mode;
    std::string expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* os)
{
    *os << c.label;
}

class ReplaceAll : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAll, RewritesLeftmostNonOverlapping)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(quill::replaceAll(c.text, c.find, c.replacement, c.mode), c.expected);
}

// Four LFs searched for triples give one mark and one LF, since the scan goes on behind the match.
// In the ignore-case group, 0B and 2B, like C0 and E0, differ only in the bit that separates upper
// from lower case; folding by that bit alone would make them equal. The NUL case passes explicit
// lengths because a plain literal would end at its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Semantics, ReplaceAll,
    testing::Values(
        ReplaceCase{"empty_text", "", "\n", "x", Mode::Exact, ""},
        ReplaceCase{"no_match", "abc", "\n", "x", Mode::Exact, "abc"},
        ReplaceCase{"find_longer_than_text", "ab", "abc", "x", Mode::Exact, "ab"},
        ReplaceCase{"whole_text", "\n\n\n", "\n\n\n", "\x0b", Mode::IgnoreCase, "\x0b"},
        ReplaceCase{"no_overlap_lf", "\n\n\n\n", "\n\n\n", "\x0b", Mode::IgnoreCase, "\x0b\n"},
        ReplaceCase{"no_overlap_letters", "aaa", "aa", "b", Mode::Exact, "ba"},
        // Bytes written by a replacement are not searched again in the same call.
        ReplaceCase{"replacement_not_rescanned", "   ", "  ", " ", Mode::Exact, "  "},
        ReplaceCase{"replacement_holds_find", "ab", "a", "aa", Mode::Exact, "aab"},
        ReplaceCase{"empty_replacement_deletes", "a  b   c", "  ", "", Mode::Exact, "ab c"},
        ReplaceCase{"match_at_both_ends", "\nab\n", "\n", "\r\n", Mode::Exact, "\r\nab\r\n"},
        ReplaceCase{"empty_find_changes_nothing", "abc", "", "x", Mode::Exact, "abc"},
        ReplaceCase{"longer_replacement", "a\vb\vc", "\v", "\r\n\r\n", Mode::IgnoreCase,
                    "a\r\n\r\nb\r\n\r\nc"},
        ReplaceCase{"exact_keeps_case", "aAa", "a", "x", Mode::Exact, "xAx"},
        ReplaceCase{"ignore_case_letters", "aAbB", "ab", "-", Mode::IgnoreCase, "a-B"},
        ReplaceCase{"ignore_case_upper_find", "xaXA", "XA", "!", Mode::IgnoreCase, "!!"},
        // Only a to z fold: bytes above 7F and the mark, CR, LF and space compare as they are.
        ReplaceCase{"ignore_case_high_bytes", "\xC0\xE0\xB0\x41\xB0\x61", "\xE0", "#",
                    Mode::IgnoreCase, "\xC0#\xB0\x41\xB0\x61"},
        ReplaceCase{"ignore_case_matches_trail_byte", "\xB0\x41", "a", "z", Mode::IgnoreCase,
                    "\xB0z"},
        ReplaceCase{"ignore_case_control_bytes", "\x0b\x2b\x0b\x0b", "\x0b\x0b", "\x0b",
                    Mode::IgnoreCase, "\x0b\x2b\x0b"},
        ReplaceCase{"nul_bytes_are_text", std::string("a\0b\0", 4), std::string("\0", 1), "0",
                    Mode::Exact, "a0b0"}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.label); });

// Every position of a long run starts a match: only whole, non-overlapping triples go.
TEST(ReplaceAllScale, LongRunsOfPartialMatches)
{
    // 1048576 LFs are 349525 triples and one LF over.
    const std::string text(1 << 20, '\n');
    const std::string out = quill::replaceAll(text, "\n\n\n", "\x0b", Mode::IgnoreCase);
    const std::size_t triples = text.size() / 3;
    EXPECT_EQ(out.size(), triples + text.size() % 3);
    // The first LF sits right behind the last mark, so the leftover is at the end and no triple
    // was skipped earlier.
    EXPECT_EQ(out.find('\n'), triples);
}

}  // namespace
