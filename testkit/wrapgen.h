// Texts with one paragraph per line hard-wrapped every way real novel files come, and a count
// of the paragraphs a conversion gives back exactly. Plain C++ (iconv for code page 949):
// shared by the corpus harness, the joining tests and the join benchmark.
#pragma once

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wrapgen {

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

inline std::string toCp949(std::string_view utf8) { return recode(utf8, "UTF-8", "CP949"); }
inline std::string toUtf8(std::string_view cp949) { return recode(cp949, "CP949", "UTF-8"); }

// True when every character of the UTF-8 text has a code page 949 form.
inline bool fitsCp949(std::string_view utf8)
{
    try {
        toCp949(utf8);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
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

// What a wrapping tool counted: code page 949 bytes (the old terminals: Hangul two), display
// columns (an editor: Hangul two, but curly quotes, "…" and "―" one though code page 949
// gives them two bytes), or characters (forums that cut at 35 or 40).
enum class Unit { Bytes, Columns, Chars };

// Word wraps break at blanks (with a blank left at each line end, or not); cuts break
// wherever the width ends, keeping the blank they fall on or dropping it.
enum class Kind { Words, WordsTrailing, CutKeep, CutDrop };

// How paragraphs start: flush, two blanks, one blank, a full-width blank, or narration by one
// blank and dialogue by two.
enum class Indent { None, Two, One, Wide, Mixed };

// Lines one after another; a blank line between paragraphs; or double spacing, a blank line
// after every line and two between paragraphs.
enum class Spacing { None, Blank, Double };

struct Wrap {
    Kind kind = Kind::CutKeep;
    Unit unit = Unit::Bytes;
    std::size_t width = 80;
    // Each line ends anywhere from width - jitter to width: a cutting tool that counted some
    // characters differently, or a person wrapping by eye (a ragged word wrap).
    std::size_t jitter = 0;
    Indent indent = Indent::None;
    Spacing spacing = Spacing::None;
    bool crlf = true;
    std::uint32_t seed = 1;

    std::string name() const
    {
        std::string s = kind == Kind::Words           ? (jitter ? "ragged" : "words")
                        : kind == Kind::WordsTrailing ? (jitter ? "ragged+blank" : "words+blank")
                        : kind == Kind::CutKeep       ? "cut-keep"
                                                      : "cut-drop";
        s += "-" + (jitter ? std::to_string(width - jitter) + "~" : std::string()) + std::to_string(width);
        s += unit == Unit::Bytes ? "" : unit == Unit::Columns ? "col" : "ch";
        s += indent == Indent::None  ? " flush"
             : indent == Indent::Two ? " indent"
             : indent == Indent::One ? " indent1"
             : indent == Indent::Wide ? " indent-wide"
                                      : " indent-mixed";
        s += spacing == Spacing::Blank ? " blank-lines" : spacing == Spacing::Double ? " double" : "";
        return s + (crlf ? " crlf" : " lf");
    }
};

// The code point at `at` of UTF-8 text and its length in bytes.
inline char32_t codePoint(std::string_view s, std::size_t at, std::size_t& length)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    const unsigned char c = b(0);
    length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    length = std::min(length, s.size() - at);
    if (length == 1)
        return c;
    char32_t cp = c & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (b(i) & 0x3F);
    return cp;
}

// Two display columns: Hangul, CJK, full-width forms. Punctuation such as curly quotes, "…"
// and "―" stays one column, as editors outside East Asian locales count it.
inline bool wide(char32_t cp)
{
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3)
           || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60)
           || (cp >= 0xFFE0 && cp <= 0xFFE6);
}

inline std::size_t unitWidth(char32_t cp, Unit unit)
{
    switch (unit) {
    case Unit::Bytes: return cp < 0x80 ? 1 : 2;
    case Unit::Columns: return wide(cp) ? 2 : 1;
    case Unit::Chars: return 1;
    }
    return 1;
}

inline std::size_t unitWidth(std::string_view utf8, Unit unit)
{
    std::size_t w = 0;
    for (std::size_t at = 0, n = 0; at < utf8.size(); at += n)
        w += unitWidth(codePoint(utf8, at, n), unit);
    return w;
}

// The indent `wrap` puts before the UTF-8 paragraph p.
inline std::string indentOf(const Wrap& wrap, std::string_view p)
{
    switch (wrap.indent) {
    case Indent::None: return "";
    case Indent::Two: return "  ";
    case Indent::One: return " ";
    case Indent::Wide: return "\xE3\x80\x80";
    case Indent::Mixed: return p.starts_with('"') || p.starts_with("\xE2\x80\x9C") ? "  " : " ";
    }
    return "";
}

// The lines of one UTF-8 paragraph, as `wrap` breaks them; `limit` gives each line's width.
template <typename Limit>
std::vector<std::string> wrapParagraph(std::string_view p, const Wrap& wrap, Limit&& limit)
{
    std::vector<std::string> lines;
    const std::string indent = indentOf(wrap, p);
    if (wrap.kind == Kind::Words || wrap.kind == Kind::WordsTrailing) {
        std::string line = indent;
        std::size_t used = unitWidth(indent, wrap.unit);
        std::size_t width = limit();
        bool empty = true;
        std::size_t pos = 0;
        while (pos < p.size()) {
            const std::size_t end = std::min(p.find(' ', pos), p.size());
            const std::string_view word = p.substr(pos, end - pos);
            const std::size_t w = unitWidth(word, wrap.unit);
            if (!empty && used + 1 + w > width) {
                lines.push_back(line + (wrap.kind == Kind::WordsTrailing ? " " : ""));
                line.clear();
                used = 0;
                width = limit();
                empty = true;
            }
            if (!empty) {
                line += ' ';
                ++used;
            }
            line += word;
            used += w;
            empty = false;
            pos = end + 1;
        }
        lines.push_back(line);
        return lines;
    }
    const std::string text = indent + std::string(p);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t width = limit();
        std::size_t end = pos;
        std::size_t used = 0;
        for (std::size_t n = 0; end < text.size(); end += n) {
            const std::size_t w = unitWidth(codePoint(text, end, n), wrap.unit);
            if (used + w > width && end > pos)
                break;
            used += w;
        }
        std::string line = text.substr(pos, end - pos);
        if (wrap.kind == Kind::CutDrop && end < text.size()) {
            if (!line.empty() && line.back() == ' ')
                line.pop_back();
            else if (text[end] == ' ')
                ++end;
        }
        lines.push_back(line);
        pos = end;
    }
    return lines;
}

// The UTF-8 paragraphs (normalized) wrapped as `wrap` says, as a UTF-8 file's bytes; the same
// wrap and seed give the same bytes.
inline std::string wrapText(const std::vector<std::string>& paragraphs, const Wrap& wrap)
{
    std::mt19937 random(wrap.seed);
    const auto limit = [&] {
        // mt19937's numbers are the same everywhere; a distribution's are not.
        return wrap.width - (wrap.jitter ? random() % (wrap.jitter + 1) : 0);
    };
    const std::string eol = wrap.crlf ? "\r\n" : "\n";
    std::string file;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0 && wrap.spacing != Spacing::None)
            file += eol;
        for (const std::string& line : wrapParagraph(paragraphs[i], wrap, limit)) {
            file += line + eol;
            if (wrap.spacing == Spacing::Double)
                file += eol;
        }
    }
    return file;
}

}  // namespace wrapgen
