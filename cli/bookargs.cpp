#include "cli/bookargs.h"

#include "cli/chapterpattern.h"
#include "cli/messages.h"
#include "text/encoding.h"

namespace cli {

bool isBookOption(const std::string& name)
{
    return name == "--chapter-pattern" || name == "--title" || name == "--author";
}

std::optional<UsageError> setBookOption(Args& args, const std::string& name, const std::string& value)
{
    if (!quill::isValidUtf8(value))
        return UsageError{utf8(translate("cli", "the value of %1 is not valid UTF-8").arg(fromUtf8(name)))};
    if (name == "--chapter-pattern") {
        if (value.empty())
            return UsageError{utf8(translate("cli", "option --chapter-pattern needs a REGEX"))};
        if (const ChapterPattern pattern = compileChapterPattern(value); !pattern.regex)
            return UsageError{utf8(translate("cli", "the --chapter-pattern does not compile: %1")
                                       .arg(fromUtf8(pattern.fault)))};
        args.chapterPattern = value;
    } else if (name == "--title") {
        if (value.empty())
            return UsageError{utf8(translate("cli", "option --title needs a TEXT"))};  // a book must have a title
        args.title = value;
    } else {
        args.author = value;
    }
    return std::nullopt;
}

std::optional<UsageError> checkBookOptions(const Args& args)
{
    if ((args.title || args.author) && !args.epub)
        return UsageError{utf8(translate("cli", "option %1 needs --epub").arg(args.title ? QStringLiteral("--title") : QStringLiteral("--author")))};
    if (args.chapterPattern && !args.epub && !args.listChapters)
        return UsageError{utf8(translate("cli", "option --chapter-pattern needs --epub or --chapters"))};
    if (args.title && args.files.size() != 1)
        return UsageError{utf8(translate("cli", "option --title takes exactly one FILE"))};
    if (args.listChapters && args.output)
        return UsageError{utf8(translate("cli", "option --chapters writes no file and takes no -o"))};
    return std::nullopt;
}

std::string bookUsageText()
{
    return utf8(translate("cli",
                          "  --epub                     write an EPUB e-book, \"[S]\" + name + \".epub\", with\n"
                          "                             a chapter and a table-of-contents entry for each\n"
                          "                             heading found (제3화, 877화. 혈식, 프롤로그 ...)\n"
                          "  --chapters                 list the headings found (line number and heading)\n"
                          "                             and write nothing\n"
                          "  --chapter-pattern=REGEX    a line is a heading exactly when REGEX (RE2 syntax,\n"
                          "                             matched on the characters of its text) finds a\n"
                          "                             match in it\n"
                          "  --title=TEXT               the e-book's title (default: the file name)\n"
                          "  --author=TEXT              the e-book's author\n"));
}

}  // namespace cli
