// The command line of quillmend-convert. Parsing only: nothing is read, written or
// printed here, so any list of arguments can be fed to it.
#pragma once

#include "convert/convert.h"
#include "text/encoding.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cli {

enum class Action { Convert, Help, Version };

// --explain: why each line break was decided, instead of a result.
enum class Explain { Off, Text, Tsv };

struct Args {
    Action action = Action::Convert;
    quill::Options options;
    bool smart = false;                                // --smart
    Explain explain = Explain::Off;                    // --explain[=text|tsv]
    quill::Encoding encoding = quill::Encoding::Auto;  // --encoding
    // The character sets for UTF-8 files; options holds the code page 949 ones.
    quill::CharSet lineEndUtf8 = quill::defaultLineEndUtf8();
    quill::CharSet lineStartUtf8 = quill::defaultLineStartUtf8();
    std::optional<std::string> output;  // -o PATH; "-" is standard output
    std::vector<std::string> files;     // as given, in order
    // E-books: --epub writes one instead of the text; --chapters only lists the chapters.
    bool epub = false;
    bool listChapters = false;
    std::optional<std::string> chapterPattern;  // --chapter-pattern REGEX, compiles
    std::optional<std::string> title;           // --title, UTF-8
    std::optional<std::string> author;          // --author, UTF-8
};

struct UsageError {
    std::string message;  // UTF-8, one line, no newline
};

// The arguments after the program name, as the terminal gives them (UTF-8).
std::variant<Args, UsageError> parseArgs(const std::vector<std::string>& arguments);

// The text of --help (UTF-8), ending with a newline.
std::string usageText();

}  // namespace cli
