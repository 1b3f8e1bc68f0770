#include "cli/args.h"

#include "cli/bookargs.h"
#include "cli/messages.h"
#include "platform/codepage.h"

#include <QStringDecoder>
#include <QtGlobal>

#include <array>
#include <string_view>

namespace cli {
namespace {

struct Switch {
    std::string_view name;
    bool quill::Options::*field;
    bool value;  // what the switch sets; the default is the opposite
    const char* help;  // marked for translation
};

constexpr std::array<Switch, 7> kSwitches = {{
    {"--no-merge-double-breaks", &quill::Options::mergeDoubleBreaks, false,
     QT_TRANSLATE_NOOP("cli", "do not reduce two line breaks in a row to one")},
    {"--no-merge-blanks", &quill::Options::mergeBlanks, false,
     QT_TRANSLATE_NOOP("cli", "do not halve runs of spaces first")},
    {"--single-breaks", &quill::Options::doubleBreaks, false,
     QT_TRANSLATE_NOOP("cli", "end each paragraph with one line break instead of two")},
    {"--no-digit-line-ends", &quill::Options::digitLineEnds, false,
     QT_TRANSLATE_NOOP("cli", "do not count the digits 0-9 as line-end characters")},
    {"--mark-joins", &quill::Options::markJoins, true,
     QT_TRANSLATE_NOOP("cli", "join lines with a middle dot instead of a space")},
    {"--keep-indent", &quill::Options::removeIndent, false,
     QT_TRANSLATE_NOOP("cli", "keep the blanks that indent joined lines")},
    {"--keep-trailing-blanks", &quill::Options::removeTrailingBlanks, false,
     QT_TRANSLATE_NOOP("cli", "keep the blank at the end of each line")},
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

UsageError usage(const QString& message)
{
    return UsageError{utf8(message)};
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
                return usage(translate("cli", "an empty FILE name"));
            args.files.push_back(arg);
            continue;
        }
        if (arg == "-")
            return usage(translate("cli", "standard input is not read; name a file (./- for a file named -)"));
        if (arg == "--") {
            filesOnly = true;
            continue;
        }
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            Args only;
            only.action = arg == "--version" ? Action::Version : Action::Help;
            return only;
        }

        // Options with a value: "--name=value", or "--name value" / "-o value".
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const bool takesValue = name == "-o" || name == "--output" || name == "--line-end"
                                || name == "--line-start" || name == "--encoding"
                                || isBookOption(name);
        if (takesValue) {
            std::string value;
            if (eq != std::string::npos && name != "-o") {
                value = arg.substr(eq + 1);
            } else if (arg != name) {
                return usage(translate("cli", "unknown option %1").arg(fromUtf8(shown(arg))));
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return usage(translate("cli", "option %1 needs a value").arg(fromUtf8(name)));
            }
            if (name == "-o" || name == "--output") {
                if (args.output)
                    return usage(translate("cli", "option %1 given twice").arg(fromUtf8(name)));
                if (value.empty())
                    return usage(translate("cli", "option %1 needs a PATH").arg(fromUtf8(name)));
                args.output = value;
            } else if (isBookOption(name)) {
                if (std::optional<UsageError> error = setBookOption(args, name, value))
                    return *error;
            } else if (name == "--encoding") {
                if (value == "auto")
                    args.encoding = quill::Encoding::Auto;
                else if (value == "cp949")
                    args.encoding = quill::Encoding::Cp949;
                else if (value == "utf-8" || value == "utf8")
                    args.encoding = quill::Encoding::Utf8;
                else
                    return usage(translate("cli", "the value of --encoding is auto, cp949 or utf-8, not %1").arg(fromUtf8(shown(value))));
            } else {
                const std::optional<quill::CharSet> set = charSetFromUtf8(value);
                if (!set)
                    return usage(translate("cli", "the value of %1 is not valid UTF-8").arg(fromUtf8(name)));
                (name == "--line-end" ? args.options.lineEnd : args.options.lineStart) = *set;
                (name == "--line-end" ? args.lineEndUtf8 : args.lineStartUtf8) = quill::charSetFromUtf8(value);
            }
            continue;
        }

        if (name == "--smart" || name == "--epub" || name == "--chapters") {
            if (eq != std::string::npos)
                return usage(translate("cli", "option %1 takes no value").arg(fromUtf8(name)));
            (name == "--smart" ? args.smart : name == "--epub" ? args.epub : args.listChapters) = true;
            continue;
        }
        if (name == "--explain") {
            const std::string value = eq == std::string::npos ? "text" : arg.substr(eq + 1);
            if (value != "text" && value != "tsv")
                return usage(translate("cli", "the value of --explain is text or tsv, not %1").arg(fromUtf8(shown(value))));
            args.explain = value == "tsv" ? Explain::Tsv : Explain::Text;
            continue;
        }
        bool known = false;
        for (const Switch& s : kSwitches) {
            if (name == s.name) {
                if (eq != std::string::npos)
                    return usage(translate("cli", "option %1 takes no value").arg(fromUtf8(name)));
                args.options.*s.field = s.value;
                known = true;
            }
        }
        if (!known)
            return usage(translate("cli", "unknown option %1").arg(fromUtf8(shown(arg))));
    }

    if (args.files.empty())
        return usage(translate("cli", "no FILE given"));
    if (args.output && args.files.size() != 1)
        return usage(translate("cli", "option -o takes exactly one FILE"));
    if (std::optional<UsageError> error = checkBookOptions(args))
        return *error;
    if (args.explain != Explain::Off && (args.output || args.epub || args.listChapters))
        return usage(translate("cli", "option --explain writes no result: leave out -o, --epub and --chapters"));
    return args;
}

std::string usageText()
{
    QString text =
        translate("cli",
                  "Usage: quillmend-convert [OPTIONS] FILE...\n"
                  "Joins the hard-wrapped lines of novel texts (code page 949 or UTF-8) into\n"
                  "paragraphs, as Quillmend's convert button does, and writes each result next to\n"
                  "its file as \"[S]\" + file name, replacing that file, in the file's encoding. The\n"
                  "size report goes to standard output.\n"
                  "\n"
                  "Options:\n"
                  "  -o, --output PATH          write the result to PATH instead (one FILE only);\n"
                  "                             - is standard output, the size report then goes to\n"
                  "                             standard error\n"
                  "  --line-end=CHARS           line-end characters (default: %1)\n"
                  "  --line-start=CHARS         line-start characters (default: %2)\n")
            .arg(platform::textOfCharSet(quill::defaultLineEnd()), platform::textOfCharSet(quill::defaultLineStart()));
    for (const Switch& s : kSwitches) {
        QString line = QStringLiteral("  ") + fromUtf8(s.name);
        line += QString(line.size() < 29 ? 29 - line.size() : 1, u' ');
        text += line + translate("cli", s.help) + u'\n';
    }
    text += translate("cli",
                      "  --smart                    decide each line break from the file's wrap width,\n"
                      "                             indents and Korean words (for text cut at a fixed\n"
                      "                             width, even inside words); a file with no clear\n"
                      "                             width keeps the rules above; the dictionary is\n"
                      "                             ko_KR or ko in DICPATH, else /usr/share/hunspell\n"
                      "  --explain[=text|tsv]       write no result; print why --smart joins or breaks\n"
                      "                             each line: the wrap it found with the figures\n"
                      "                             behind it, then every line break with its decision,\n"
                      "                             the rule that decided it and how often that rule is\n"
                      "                             right (? marks the ones to check); tsv gives one\n"
                      "                             tab-separated row each, for scripts\n"
                      "  --encoding=auto|cp949|utf-8\n"
                      "                             the files' encoding; auto (the default) takes UTF-8\n"
                      "                             for a file with the byte-order mark or UTF-8 text\n"
                      "                             with at most a few bad bytes, UTF-16 for a file\n"
                      "                             with its mark (saved in UTF-16), else cp949; bytes\n"
                      "                             that are no character stay and are noted on\n"
                      "                             standard error\n");
    text += fromUtf8(bookUsageText());
    text += translate("cli",
                      "  -h, --help                 show this help\n"
                      "  --version                  show the version\n"
                      "\n"
                      "Exit status: 0 when every file was converted and written, 1 when any was refused\n"
                      "or failed, 2 for a usage error.\n"
                      "\n"
                      "Messages are in Korean when the locale is Korean (LC_ALL, LC_MESSAGES or LANG\n"
                      "starting with ko), else in English.\n");
    return utf8(text);
}

}  // namespace cli
