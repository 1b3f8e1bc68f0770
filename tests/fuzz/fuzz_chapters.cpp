// Chapter detection on any text, by its own rules or by a pattern compiled as the companion
// compiles --chapter-pattern: one verdict a line, and chapters that start at heading lines,
// in order, inside the text.
//
// Input: one byte of switches (bits 0-1: UTF-8, code page 949 or resolved from the text; bit
// 2: the first line is a pattern), then the text.
#include "cli/chapterpattern.h"
#include "structure/chapters.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned switches = data[0];
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const quill::Encoding requested = switches % 4 == 0   ? quill::Encoding::Utf8
                                      : switches % 4 == 1 ? quill::Encoding::Cp949
                                                          : quill::Encoding::Auto;
    const quill::Encoding encoding = quill::resolveEncoding(text, requested);
    quill::HeadingPattern pattern;
    if (switches & 4) {
        const std::size_t lf = std::min(text.find('\n'), text.size());
        const cli::ChapterPattern compiled = cli::compileChapterPattern(text.substr(0, lf));
        text.remove_prefix(std::min(lf + 1, text.size()));
        if (!compiled.regex) {
            // Refused with RE2's words, on one line.
            if (compiled.fault.empty() || compiled.fault.find_first_of("\r\n") != std::string::npos)
                std::abort();
            return 0;
        }
        pattern = cli::headingPatternOf(compiled.regex, encoding);
    }
    const quill::ChapterMap map = quill::findChapters(text, requested, pattern);

    const std::size_t lines = std::size_t(std::count(text.begin(), text.end(), '\n'))
                              + (!text.empty() && text.back() != '\n');
    if (map.lines.size() != lines)
        std::abort();
    std::size_t headings = 0;
    for (const quill::LineVerdict& v : map.lines) {
        headings += v.isHeading();
        if (pattern ? v.rule != quill::HeadingRule::None && v.rule != quill::HeadingRule::Pattern
                    : v.rule == quill::HeadingRule::Pattern)
            std::abort();
    }
    if (headings != map.chapters.size())
        std::abort();
    const char* const begin = text.data();
    for (std::size_t k = 0; k < map.chapters.size(); ++k) {
        const quill::ChapterStart& c = map.chapters[k];
        if (c.line >= lines || !map.lines[c.line].isHeading())
            std::abort();
        if (k > 0 && (c.line <= map.chapters[k - 1].line || c.begin < map.chapters[k - 1].bodyBegin))
            std::abort();
        if (c.begin >= c.bodyBegin || c.bodyBegin > text.size() || (c.begin > 0 && text[c.begin - 1] != '\n'))
            std::abort();
        if (c.heading.data() < begin + c.begin || c.heading.data() + c.heading.size() > begin + c.bodyBegin)
            std::abort();
    }
    return 0;
}
