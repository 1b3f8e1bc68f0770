// The command line of quillmend-convert: what each argument sets, and what is refused.
#include "cli/args.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// A refused command line is recorded as a non-fatal failure, because a fatal ASSERT cannot be used
// in a function that returns a value. The caller then goes on with default Args, so its own
// expectations may fail after the usage error has been printed.
cli::Args parsed(const Strings& arguments)
{
    auto result = cli::parseArgs(arguments);
    if (const auto* error = std::get_if<cli::UsageError>(&result)) {
        ADD_FAILURE() << "usage error: " << error->message;
        return {};
    }
    return std::get<cli::Args>(result);
}

// The counterpart of parsed(). A command line that is accepted yields "<accepted>", so a missing
// refusal shows up as a plain string mismatch instead of an exception from std::get.
std::string usageError(const Strings& arguments)
{
    auto result = cli::parseArgs(arguments);
    if (const auto* error = std::get_if<cli::UsageError>(&result))
        return error->message;
    return "<accepted>";
}

// Fields are compared one by one. A field added to quill::Options has to be added here too,
// otherwise a switch that changes it by mistake goes unnoticed in the tests below.
bool sameOptions(const quill::Options& a, const quill::Options& b)
{
    return a.mergeDoubleBreaks == b.mergeDoubleBreaks && a.mergeBlanks == b.mergeBlanks
        && a.doubleBreaks == b.doubleBreaks && a.digitLineEnds == b.digitLineEnds
        && a.markJoins == b.markJoins && a.removeIndent == b.removeIndent
        && a.removeTrailingBlanks == b.removeTrailingBlanks && a.lineEnd == b.lineEnd
        && a.lineStart == b.lineStart;
}

TEST(ParseArgs, FilesAloneKeepEveryDefault)
{
    // The order b, a, b shows that the parser neither sorts the names nor drops the repeated one.
    // Two inputs with one result are refused later, during the run.
    const cli::Args args = parsed({"b.txt", "a.txt", "b.txt"});
    EXPECT_EQ(args.action, cli::Action::Convert);
    EXPECT_TRUE(sameOptions(args.options, quill::Options{}));
    EXPECT_FALSE(args.output.has_value());
    EXPECT_EQ(args.files, (Strings{"b.txt", "a.txt", "b.txt"}));
}

TEST(ParseArgs, EachSwitchTurnsOneOptionFromItsDefault)
{
    using Field = bool quill::Options::*;
    // Each row pairs a switch with a pointer to the member it changes, so one loop covers switches
    // that turn an option off as well as --mark-joins, which turns one on.
    const std::vector<std::pair<const char*, Field>> switches = {
        {"--no-merge-double-breaks", &quill::Options::mergeDoubleBreaks},
        {"--no-merge-blanks", &quill::Options::mergeBlanks},
        {"--single-breaks", &quill::Options::doubleBreaks},
        {"--no-digit-line-ends", &quill::Options::digitLineEnds},
        {"--mark-joins", &quill::Options::markJoins},
        {"--keep-indent", &quill::Options::removeIndent},
        {"--keep-trailing-blanks", &quill::Options::removeTrailingBlanks},
    };
    for (const auto& [flag, field] : switches) {
        SCOPED_TRACE(flag);
        quill::Options expected;
        // The expected value is the default with this one field flipped. Comparing the whole set
        // also catches a switch that changes a second field.
        expected.*field = !(expected.*field);
        EXPECT_TRUE(sameOptions(parsed({flag, "a.txt"}).options, expected));
        // Given twice, or after the file, it means the same.
        EXPECT_TRUE(sameOptions(parsed({"a.txt", flag, flag}).options, expected));
    }
}

TEST(ParseArgs, CharacterSetsAreTakenLikeTheEdits)
{
    // UTF-8 from the terminal; one entry per UTF-16 unit, each in code page 949.
    cli::Args args = parsed({"--line-end=.」A", "--line-start", "「(", "a.txt"});
    // The value .」A is three UTF-16 units and gives three entries; the bracket is one entry of two
    // bytes, A1 B9. The two flags also cover both ways to pass a value: after '=' and as the next
    // argument.
    EXPECT_EQ(args.options.lineEnd, (quill::CharSet{".", "\xA1\xB9", "A"}));
    EXPECT_EQ(args.options.lineStart, (quill::CharSet{"\xA1\xB8", "("}));

    // An empty value after '=' is still a value and clears the set, whereas --line-end as the last
    // argument is refused for lacking one.
    args = parsed({"--line-end=", "--line-start=", "a.txt"});
    EXPECT_TRUE(args.options.lineEnd.empty());
    EXPECT_TRUE(args.options.lineStart.empty());
    EXPECT_TRUE(args.options.digitLineEnds) << "digits are a switch of their own";

    // Outside the code page: '?' for each code unit, as the window's edit would give.
    args = parsed({"--line-end=é😀", "a.txt"});
    // é is one UTF-16 unit and the emoji is a surrogate pair of two, which makes 1 + 2 = 3
    // question marks.
    EXPECT_EQ(args.options.lineEnd, (quill::CharSet{"?", "?", "?"}));

    // The last value given wins, as typing into the edit again would.
    args = parsed({"--line-end=a", "--line-end=b", "x"});
    // A repeated character set is accepted, unlike a repeated --output, which is a usage error.
    EXPECT_EQ(args.options.lineEnd, (quill::CharSet{"b"}));
}

TEST(ParseArgs, OutputForms)
{
    for (const Strings& form : {Strings{"-o", "out.txt", "a.txt"}, Strings{"--output", "out.txt", "a.txt"},
                                Strings{"--output=out.txt", "a.txt"}, Strings{"a.txt", "-o", "out.txt"}}) {
        const cli::Args args = parsed(form);
        EXPECT_EQ(args.output, std::optional<std::string>("out.txt"));
        EXPECT_EQ(args.files, Strings{"a.txt"});
    }
    // The parser passes "-" through as an ordinary output value; as a FILE the same string is
    // refused.
    EXPECT_EQ(parsed({"-o", "-", "a.txt"}).output, std::optional<std::string>("-"));
}

TEST(ParseArgs, DoubleDashEndsOptions)
{
    // Everything after "--" is a file name: --help does not ask for the help, and -o does not take
    // -x.txt as its value.
    const cli::Args args = parsed({"--mark-joins", "--", "--help", "-o", "-x.txt"});
    EXPECT_TRUE(args.options.markJoins);
    EXPECT_EQ(args.files, (Strings{"--help", "-o", "-x.txt"}));
    EXPECT_FALSE(args.output.has_value());
}

TEST(ParseArgs, HelpAndVersion)
{
    EXPECT_EQ(parsed({"--help"}).action, cli::Action::Help);
    EXPECT_EQ(parsed({"-h"}).action, cli::Action::Help);
    // The unknown --bogus after --help is not reported. Help and version also need no FILE,
    // although an empty command line is refused for the lack of one.
    EXPECT_EQ(parsed({"a.txt", "--help", "--bogus"}).action, cli::Action::Help);
    EXPECT_EQ(parsed({"--version"}).action, cli::Action::Version);
}

TEST(ParseArgs, UsageErrors)
{
    // Messages are compared in full. They name the option as it was typed, and for a repeated
    // output the second spelling: -o x --output y blames --output. Abbreviations such as --mark
    // and attached values such as -oout.txt are unknown options. In an echoed argument each
    // control character becomes '?' and an invalid byte becomes U+FFFD (EF BF BD). The bytes B0 A1
    // are a valid code page 949 character but no valid UTF-8, so a character set refuses them.
    const std::vector<std::pair<Strings, std::string>> cases = {
        {{}, "no FILE given"},
        {{"--mark-joins"}, "no FILE given"},
        {{"--"}, "no FILE given"},
        {{""}, "an empty FILE name"},
        {{"-"}, "standard input is not read; name a file (./- for a file named -)"},
        {{"--bogus", "a.txt"}, "unknown option --bogus"},
        {{"-x", "a.txt"}, "unknown option -x"},
        {{"--mark", "a.txt"}, "unknown option --mark"},
        {{"-oout.txt", "a.txt"}, "unknown option -oout.txt"},
        {{"-o=out.txt", "a.txt"}, "unknown option -o=out.txt"},
        // The message stays one line of UTF-8 whatever the argument holds.
        {{"-a\n\nb", "a.txt"}, "unknown option -a??b"},
        {{"-x\xFF\t", "a.txt"}, "unknown option -x\xEF\xBF\xBD?"},
        {{"--mark-joins=yes", "a.txt"}, "option --mark-joins takes no value"},
        {{"a.txt", "-o"}, "option -o needs a value"},
        {{"a.txt", "--line-end"}, "option --line-end needs a value"},
        {{"-o", "", "a.txt"}, "option -o needs a PATH"},
        {{"--output=", "a.txt"}, "option --output needs a PATH"},
        {{"-o", "x", "--output", "y", "a.txt"}, "option --output given twice"},
        {{"-o", "out.txt"}, "no FILE given"},
        {{"-o", "out.txt", "a.txt", "b.txt"}, "option -o takes exactly one FILE"},
        {{"--line-end=\xFF", "a.txt"}, "the value of --line-end is not valid UTF-8"},
        {{"--line-start", "\xB0\xA1", "a.txt"}, "the value of --line-start is not valid UTF-8"},
    };
    for (const auto& [arguments, message] : cases)
        EXPECT_EQ(usageError(arguments), message) << testing::PrintToString(arguments);
}

TEST(UsageText, NamesEveryOptionAndTheDefaults)
{
    const std::string text = cli::usageText();
    // This is a plain substring search, so it only proves that each long option is mentioned
    // somewhere; the short forms -o and -h are not covered.
    for (const char* option : {"--output", "--line-end", "--line-start", "--no-merge-double-breaks",
                               "--no-merge-blanks", "--single-breaks", "--no-digit-line-ends",
                               "--mark-joins", "--keep-indent", "--keep-trailing-blanks", "--help",
                               "--version"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    // Both literals are compared with the help text alone, not with quill::Options, so a change to
    // a default set has to be made here by hand.
    EXPECT_NE(text.find(".*~!)-_=]}\"”''’;>?/」』"), std::string::npos);
    EXPECT_NE(text.find("*(-_+=[{''‘\"“<「『"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
