// The sample story's wraps by their old names: a byte-width wrap of code page 949 paragraphs,
// made by the corpus generator.
#pragma once

#include "testkit/wrapgen.h"

#include <sstream>

namespace joinbench {

using wrapgen::exactParagraphs;
using wrapgen::normalized;
using wrapgen::paragraphs;
using wrapgen::recode;
using Style = wrapgen::Kind;
using Indent = wrapgen::Indent;

struct Variant {
    Style style;
    std::size_t width;
    Indent indent;
    bool crlf;
    bool indented() const { return indent != Indent::None; }
    wrapgen::Wrap wrap() const
    {
        wrapgen::Wrap w;
        w.kind = style;
        w.width = width;
        w.indent = indent;
        w.crlf = crlf;
        return w;
    }
    std::string name() const { return wrap().name(); }
};

// Every style and indent at `widths` (60, 72 and 80 bytes when empty).
inline std::vector<Variant> allVariants(std::vector<std::size_t> widths = {})
{
    if (widths.empty())
        widths = {60, 72, 80};
    std::vector<Variant> out;
    for (Style s : {Style::Words, Style::WordsTrailing, Style::CutKeep, Style::CutDrop})
        for (std::size_t w : widths)
            for (Indent i : {Indent::Two, Indent::None, Indent::One, Indent::Wide, Indent::Mixed})
                for (bool crlf : {true, false})
                    out.push_back({s, w, i, crlf});
    return out;
}

// The code page 949 paragraphs wrapped as `v` says, as a code page 949 file's bytes.
inline std::string wrap(const std::vector<std::string>& cp949Paragraphs, const Variant& v)
{
    // One conversion for all paragraphs: the engine benchmark wraps 50 MB.
    std::string joined;
    for (const std::string& p : cp949Paragraphs)
        joined += p + '\n';
    std::vector<std::string> utf8;
    std::istringstream lines(wrapgen::toUtf8(joined));
    for (std::string line; std::getline(lines, line);)
        utf8.push_back(line);
    return wrapgen::toCp949(wrapgen::wrapText(utf8, v.wrap()));
}

}  // namespace joinbench
