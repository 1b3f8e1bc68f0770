#include "cli/args.h"

#include "platform/codepage.h"

#include <QStringDecoder>

#include <array>
#include <string_view>

namespace cli {
namespace {

struct Switch {
    std::string_view name;
    bool quill::Options::*field;
    bool value;  // what the switch sets; the default is the opposite
    std::string_view help;
};

constexpr std::array<Switch, 7> kSwitches = {{
    {"--no-merge-double-breaks", &quill::Options::mergeDoubleBreaks, false,
     "do not reduce two line breaks in a row to one"},
    {"--no-merge-blanks", &quill::Options::mergeBlanks, false,
     "do not halve runs of spaces first"},
    {"--single-breaks", &quill::Options::doubleBreaks, false,
     "end each paragraph with one line break instead of two"},
    {"--no-digit-line-ends", &quill::Options::digitLineEnds, false,
     "do not count the digits 0-9 as line-end characters"},
    {"--mark-joins", &quill::Options::markJoins, true,
     "join lines with a middle dot instead of a space"},
    {"--keep-indent", &quill::Options::removeIndent, false,
     "keep the blanks that indent joined lines"},
    {"--keep-trailing-blanks", &quill::Options::removeTrailingBlanks, false,
     "keep the blank at the end of each line"},
}};

// The character set as the window's edit would take the same text.
std::optional<quill::CharSet> charSetFromUtf8(const std::string& value)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(QByteArrayView(value.data(), qsizetype(value.size())));
    if (utf8.hasError())
        return std::nullopt;
    return platform::charSetFromText(text);
}

// An argument as a usage message shows it: bytes that are no UTF-8 become U+FFFD and
// control characters '?', so the message stays one line of text.
std::string shown(const std::string& arg)
{
    QString text = QString::fromUtf8(arg.data(), qsizetype(arg.size()));
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    return text.toStdString();
}

}  // namespace

std::variant<Args, UsageError> parseArgs(const std::vector<std::string>& arguments)
{
    Args args;
    bool filesOnly = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (filesOnly || arg.empty() || arg[0] != '-') {
            if (arg.empty())
                return UsageError{"an empty FILE name"};
            args.files.push_back(arg);
            continue;
        }
        if (arg == "-")
            return UsageError{"standard input is not read; name a file (./- for a file named -)"};
        if (arg == "--") {
            filesOnly = true;
            continue;
        }
        if (arg == "--help" || arg == "-h")
            return Args{Action::Help, {}, {}, {}};
        if (arg == "--version")
            return Args{Action::Version, {}, {}, {}};

        // Options with a value: "--name=value", or "--name value" / "-o value".
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const bool takesValue = name == "-o" || name == "--output" || name == "--line-end"
                                || name == "--line-start";
        if (takesValue) {
            std::string value;
            if (eq != std::string::npos && name != "-o") {
                value = arg.substr(eq + 1);
            } else if (arg != name) {
                return UsageError{"unknown option " + shown(arg)};
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return UsageError{"option " + name + " needs a value"};
            }
            if (name == "-o" || name == "--output") {
                if (args.output)
                    return UsageError{"option " + name + " given twice"};
                if (value.empty())
                    return UsageError{"option " + name + " needs a PATH"};
                args.output = value;
            } else {
                const std::optional<quill::CharSet> set = charSetFromUtf8(value);
                if (!set)
                    return UsageError{"the value of " + name + " is not valid UTF-8"};
                (name == "--line-end" ? args.options.lineEnd : args.options.lineStart) = *set;
            }
            continue;
        }

        bool known = false;
        for (const Switch& s : kSwitches) {
            if (name == s.name) {
                if (eq != std::string::npos)
                    return UsageError{"option " + name + " takes no value"};
                args.options.*s.field = s.value;
                known = true;
            }
        }
        if (!known)
            return UsageError{"unknown option " + shown(arg)};
    }

    if (args.files.empty())
        return UsageError{"no FILE given"};
    if (args.output && args.files.size() != 1)
        return UsageError{"option -o takes exactly one FILE"};
    return args;
}

std::string usageText()
{
    std::string text =
        "Usage: quillmend-convert [OPTIONS] FILE...\n"
        "Joins the hard-wrapped lines of code page 949 novel texts into paragraphs, as\n"
        "Quillmend's convert button does, and writes each result next to its file as\n"
        "\"[S]\" + file name, replacing that file. The size report goes to standard output.\n"
        "\n"
        "Options:\n"
        "  -o, --output PATH          write the result to PATH instead (one FILE only);\n"
        "                             - is standard output, the size report then goes to\n"
        "                             standard error\n"
        "  --line-end=CHARS           line-end characters (default: "
        + platform::textOfCharSet(quill::defaultLineEnd()).toStdString() + ")\n"
        "  --line-start=CHARS         line-start characters (default: "
        + platform::textOfCharSet(quill::defaultLineStart()).toStdString() + ")\n";
    for (const Switch& s : kSwitches) {
        std::string line = "  " + std::string(s.name);
        line.append(line.size() < 29 ? 29 - line.size() : 1, ' ');
        text += line + std::string(s.help) + "\n";
    }
    text +=
        "  -h, --help                 show this help\n"
        "  --version                  show the version\n"
        "\n"
        "Exit status: 0 when every file was converted and written, 1 when any was refused\n"
        "or failed, 2 for a usage error.\n";
    return text;
}

}  // namespace cli
