// A story with one paragraph per line, hard-wrapped the ways real novel files are, and a
// count of the paragraphs a conversion gives back exactly. Shared by the joining benchmark
// and its test.
#pragma once

#include <iconv.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace joinbench {

inline std::string recode(std::string_view text, const char* from, const char* to)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert to this encoding");
    std::string out(text.size() * 2 + 16, '\0');
    std::string in(text);
    char* inp = in.data();
    std::size_t inLeft = in.size();
    char* outp = out.data();
    std::size_t outLeft = out.size();
    const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1))
        throw std::runtime_error("text not convertible");
    out.resize(out.size() - outLeft);
    return out;
}

// Runs of blanks as one, none at either end.
inline std::string normalized(std::string_view p)
{
    std::string out;
    bool blank = false;
    for (char c : p) {
        if (c == ' ' || c == '\t' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The non-blank lines of a one-paragraph-per-line text, normalized.
inline std::vector<std::string> paragraphs(std::string_view text, std::string_view breakText = "\n")
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find(breakText, pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // A full-width blank that indents a paragraph is kept by a conversion, as the rules
        // keep it: not part of what the paragraph says.
        for (bool more = true; more;) {
            line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
            more = line.starts_with("\xE3\x80\x80") || line.starts_with("\xA1\xA1");
            if (more)
                line.remove_prefix(line.starts_with("\xA1\xA1") ? 2 : 3);
        }
        std::string p = normalized(line);
        if (!p.empty() && p != "\r")
            out.push_back(p);
        pos = end + breakText.size();
    }
    return out;
}

// How many true paragraphs come back exactly; each produced one counts once.
inline int exactParagraphs(const std::vector<std::string>& truth, std::string_view result)
{
    std::map<std::string, int> produced;
    for (const std::string& p : paragraphs(result, "\r\n"))
        ++produced[p];
    int exact = 0;
    for (const std::string& p : truth) {
        auto it = produced.find(p);
        if (it != produced.end() && it->second > 0) {
            --it->second;
            ++exact;
        }
    }
    return exact;
}

enum class Style { Words, WordsTrailing, CutKeep, CutDrop };

// How paragraphs start: flush, two blanks, one blank, a full-width blank, or narration by one
// blank and dialogue by two.
enum class Indent { None, Two, One, Wide, Mixed };

struct Variant {
    Style style;
    std::size_t width;
    Indent indent;
    bool crlf;
    bool indented() const { return indent != Indent::None; }
    std::string name() const
    {
        const char* s = style == Style::Words           ? "words"
                        : style == Style::WordsTrailing ? "words+blank"
                        : style == Style::CutKeep       ? "cut-keep"
                                                        : "cut-drop";
        const char* i = indent == Indent::None  ? " flush"
                        : indent == Indent::Two ? " indent"
                        : indent == Indent::One ? " indent1"
                        : indent == Indent::Wide ? " indent-wide"
                                                 : " indent-mixed";
        return std::string(s) + "-" + std::to_string(width) + i + (crlf ? " crlf" : " lf");
    }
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

// Width in code page 949 bytes (the columns of the old terminals): ASCII one, else two.
inline std::size_t charBytes(std::string_view text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
}

// The indent `v` puts before the code page 949 paragraph p.
inline std::string indentOf(const Variant& v, std::string_view p)
{
    switch (v.indent) {
    case Indent::None: return "";
    case Indent::Two: return "  ";
    case Indent::One: return " ";
    case Indent::Wide: return "\xA1\xA1";
    case Indent::Mixed: return p.starts_with('"') || p.starts_with("\xA1\xB0") ? "  " : " ";
    }
    return "";
}

// The paragraphs (normalized, code page 949) wrapped as `v` says, as a file's bytes.
inline std::string wrap(const std::vector<std::string>& cp949Paragraphs, const Variant& v)
{
    std::string file;
    const std::string eol = v.crlf ? "\r\n" : "\n";
    for (const std::string& p : cp949Paragraphs) {
        const std::string text = indentOf(v, p) + p;
        if (v.style == Style::Words || v.style == Style::WordsTrailing) {
            std::string line = indentOf(v, p);
            bool empty = true;
            std::size_t pos = 0;
            while (pos < p.size()) {
                std::size_t end = std::min(p.find(' ', pos), p.size());
                const std::string_view word(p.data() + pos, end - pos);
                if (!empty && line.size() + 1 + word.size() > v.width) {
                    file += line + (v.style == Style::WordsTrailing ? " " : "") + eol;
                    line.clear();
                    empty = true;
                }
                if (!empty)
                    line += ' ';
                line += word;
                empty = false;
                pos = end + 1;
            }
            file += line + eol;
            continue;
        }
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = pos;
            while (end < text.size() && end - pos + charBytes(text, end) <= v.width)
                end += charBytes(text, end);
            std::string line = text.substr(pos, end - pos);
            if (v.style == Style::CutDrop && end < text.size()) {
                if (!line.empty() && line.back() == ' ')
                    line.pop_back();
                else if (text[end] == ' ')
                    ++end;
            }
            file += line + eol;
            pos = end;
        }
    }
    return file;
}

}  // namespace joinbench
