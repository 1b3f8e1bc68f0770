// The passes under each option, through the public entry point and the pass-by-pass
// engine. Every case also runs with a prefix of one- and two-byte characters on its first
// line, so that line breaks and two-byte characters land at every offset of a block-wise
// engine; the prefix comes out unchanged in front of the result.
#include "convert/convert.h"
#include "rules/reference.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Tweak = std::function<void(quill::Options&)>;

// A tweak changes a fresh Options object, so whatever it leaves alone keeps its default.
const Tweak kDefaults = [](quill::Options&) {};
// A blank line's two breaks then become two spaces, which the indent removal deletes as a pair:
// "one\r\n\r\ntwo" gives "onetwo".
const Tweak kSingleMerge = [](quill::Options& o) { o.mergeDoubleBreaks = false; };
// Four spaces are normally merged into one; unmerged they are two pairs, and the indent removal
// deletes both: "a    b" gives "ab".
const Tweak kNoMergeBlanks = [](quill::Options& o) { o.mergeBlanks = false; };
// A paragraph break is written as one CR LF instead of two.
const Tweak kSingleBreaks = [](quill::Options& o) { o.doubleBreaks = false; };
const Tweak kNoDigits = [](quill::Options& o) { o.digitLineEnds = false; };
// Lines are joined by a middle dot instead of a space. The indent removal then takes the space
// after a dot and leaves pairs of spaces alone, so five spaces inside a line end as two.
const Tweak kMarkJoins = [](quill::Options& o) { o.markJoins = true; };
// Pairs of spaces survive: the join's own space plus a one-space indent stay as "one  two".
const Tweak kKeepIndent = [](quill::Options& o) { o.removeIndent = false; };
// The space in "end. " keeps the full stop away from the line break, so no paragraph ends there;
// the join adds a second space and the pair is deleted, giving "end.next".
const Tweak kKeepTrailing = [](quill::Options& o) { o.removeTrailingBlanks = false; };
const Tweak kMarkKeepIndent = [](quill::Options& o) {
    o.markJoins = true;
    o.removeIndent = false;
};
// With no characters to look for, only runs of blank lines can still start a paragraph.
const Tweak kNoSets = [](quill::Options& o) {
    o.lineEnd.clear();
    o.lineStart.clear();
    o.digitLineEnds = false;
};
// A Latin letter as line-end character also matches the second byte of a syllable.
const Tweak kLetterEnd = [](quill::Options& o) {
    o.lineEnd = {"A"};
    o.lineStart.clear();
    o.digitLineEnds = false;
};

struct PassCase {
    const char* label;
    std::string source;
    Tweak tweak;
    std::string expected;
};

// Code page 949 bytes used below.
#define DOT "\xA1\xA4"      // middle dot
// Every character is a literal of its own because a hex escape takes all hex digits that follow:
// written in one literal, the dot before "c" would read as \xA4c.
#define GA "\xB0\xA1"       // 가
#define NA "\xB3\xAA"       // 나
#define DA "\xB4\xD9"       // 다
#define KA "\xB0\x41"       // U+CE9A, second byte 'A'
#define RCORNER "\xA1\xB9"  // 」
#define LCORNER "\xA1\xB8"  // 「
#define RDQUOTE "\xA1\xB1"  // ”
#define LDQUOTE "\xA1\xB0"  // “

void PrintTo(const PassCase& c, std::ostream* os)
{
    *os << c.label;
}

class Passes : public testing::TestWithParam<PassCase> {};

// Returns exactly the asked number of bytes: groups of one single-byte and one two-byte character,
// then 'y' for the one or two bytes that do not fill a group. 5 gives one group and "yy", 0 gives
// an empty string. No two-byte character is ever cut, and nothing in it triggers a pass.
std::string prefixOf(std::size_t bytes)
{
    std::string p;
    while (p.size() + 3 <= bytes)
        p += "x\xC7\xD1";  // x 한
    p.append(bytes - p.size(), 'y');
    return p;
}

// The assertions are fatal, so a case stops at the first prefix length that fails, and the trace
// names that length. Both engines are held to the same literal text, so an error they share still
// shows.
TEST_P(Passes, GiveTheExpectedResult)
{
    const PassCase& c = GetParam();
    quill::Options options;
    c.tweak(options);
    for (std::size_t pad = 0; pad <= 70; ++pad) {
        SCOPED_TRACE(testing::Message() << "prefix of " << pad << " bytes");
        const std::string prefix = prefixOf(pad);
        const quill::Conversion out = quill::convert(prefix + c.source, options);
        ASSERT_TRUE(out.ok());
        ASSERT_EQ(out.result, prefix + c.expected);
        ASSERT_EQ(quill::reference::convert(prefix + c.source, options).result, prefix + c.expected)
            << "pass-by-pass engine";
    }
}

// Three line breaks in a row become one paragraph break. Three blank lines are four breaks, so one
// is left over and turns into the space in "one\r\n\r\n two"; a single blank line has only two
// breaks and just joins. Only one trailing space is removed, which is why two of them hide a full
// stop. A vertical tab in the source comes out as a paragraph break, since the engine uses that
// byte as its own mark. Tabs are neither merged nor removed.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Passes,
    testing::Values(
        PassCase{"three_lines_with_blank", "x\r\n\r\ny", kDefaults, "x y"},
        PassCase{"one_blank_line_joins", "one\r\n\r\ntwo\r\nthree", kDefaults, "one two three"},
        PassCase{"one_blank_line_unmerged", "one\r\n\r\ntwo\r\nthree", kSingleMerge,
                 "onetwo three"},
        PassCase{"two_blank_lines_break", "one\r\n\r\n\r\ntwo\r\nthree", kDefaults,
                 "one\r\n\r\ntwo three"},
        PassCase{"three_blank_lines_leave_space", "one\r\n\r\n\r\n\r\ntwo\r\nthree", kDefaults,
                 "one\r\n\r\n two three"},
        PassCase{"three_blank_lines_single_breaks", "one\r\n\r\n\r\n\r\ntwo\r\nthree",
                 kSingleBreaks, "one\r\n two three"},
        PassCase{"one_trailing_space_removed", "end. \r\nnext line\r\nthird", kDefaults,
                 "end.\r\n\r\nnext line third"},
        PassCase{"two_trailing_spaces_hide_stop", "end.  \r\nnext line\r\nthird", kDefaults,
                 "end.next line third"},
        PassCase{"trailing_space_kept", "end. \r\nnext\r\nmore", kKeepTrailing, "end.next more"},
        PassCase{"five_spaces", "a     b\r\nc\r\nd", kDefaults, "ab c d"},
        PassCase{"five_spaces_keep_indent", "a     b\r\nc\r\nd", kKeepIndent, "a  b c d"},
        PassCase{"five_spaces_marked", "a     b\r\nc\r\nd", kMarkJoins, "a  b" DOT "c" DOT "d"},
        PassCase{"four_spaces_merged", "a    b\r\nc\r\nd", kDefaults, "a b c d"},
        PassCase{"four_spaces_unmerged", "a    b\r\nc\r\nd", kNoMergeBlanks, "ab c d"},
        PassCase{"indented_lines", "one\r\n two\r\n   three", kDefaults, "onetwothree"},
        PassCase{"indented_lines_marked", "one\r\n two\r\n   three", kMarkJoins,
                 "one" DOT "two" DOT "three"},
        PassCase{"indented_lines_kept", "one\r\n two\r\n   three", kKeepIndent,
                 "one  two  three"},
        PassCase{"indented_lines_marked_kept", "one\r\n two\r\nthree", kMarkKeepIndent,
                 "one" DOT " two" DOT "three"},
        PassCase{"tab_untouched", "one\r\n\ttwo\r\nthree", kDefaults, "one \ttwo three"},
        PassCase{"tabs_not_merged", "a\t\t\tb\r\nc\r\nd", kDefaults, "a\t\t\tb c d"},
        PassCase{"line_start_opens", "one\r\n(two\r\nthree", kDefaults,
                 "one\r\n\r\n(two three"},
        PassCase{"line_start_single_breaks", "one\r\n(two\r\nthree", kSingleBreaks,
                 "one\r\n(two three"},
        PassCase{"last_line_ends_with_space", "a\r\nb\r\nc\r\n", kDefaults, "a b c "},
        PassCase{"last_line_ends_with_dot", "a\r\nb\r\nc\r\n", kMarkJoins,
                 "a" DOT "b" DOT "c" DOT},
        PassCase{"mark_in_source", "one\vtwo\r\nthree\r\nfour", kDefaults,
                 "one\r\n\r\ntwo three four"},
        PassCase{"dot_in_source_loses_space", "a" DOT " b\r\nc\r\nd", kMarkJoins,
                 "a" DOT "b" DOT "c" DOT "d"},
        PassCase{"no_sets_only_blank_lines", "one.\r\ntwo\r\n\r\n\r\nthree", kNoSets,
                 "one. two\r\n\r\nthree"},
        PassCase{"empty_result", "\r\n\r\n  ", kDefaults, ""},
        PassCase{"digit_ends_line", "part 1\r\nnext\r\nmore", kDefaults,
                 "part 1\r\n\r\nnext more"},
        PassCase{"digit_not_asked_for", "part 1\r\nnext\r\nmore", kNoDigits, "part 1 next more"},
        PassCase{"apostrophe_twice_in_set", "it'\r\nnext\r\nmore", kDefaults,
                 "it'\r\n\r\nnext more"},
        PassCase{"two_byte_line_end", GA RCORNER "\r\n" NA "\r\n" DA, kDefaults,
                 GA RCORNER "\r\n\r\n" NA " " DA},
        PassCase{"two_byte_line_start", GA "\r\n" LCORNER NA "\r\n" DA, kDefaults,
                 GA "\r\n\r\n" LCORNER NA " " DA},
        PassCase{"curly_quotes", LDQUOTE GA RDQUOTE "\r\n" NA "\r\n" DA, kDefaults,
                 LDQUOTE GA RDQUOTE "\r\n\r\n" NA " " DA},
        PassCase{"syllable_ends_like_letter", KA "\r\nx\r\ny", kLetterEnd, KA "\r\n\r\nx y"},
        PassCase{"syllable_without_letter_set", KA "\r\nx\r\ny", kDefaults, KA " x y"},
        // The line-end mark leaves the blank line's LF behind, which becomes a space.
        PassCase{"blank_line_after_line_end", "a.\r\n\r\nb\r\n\r\n\r\nc", kDefaults,
                 "a.\r\n\r\n b\r\n\r\nc"}),
    [](const testing::TestParamInfo<PassCase>& info) { return std::string(info.param.label); });

}  // namespace
