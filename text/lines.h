// The lines of a pane-form text and their lengths in each unit a wrap can be counted in.
#pragma once

#include "text/encoding.h"

#include <string_view>
#include <vector>

namespace quill {

enum class WidthUnit { Bytes, Columns, Chars };

// A line that reaches the wrap width, or falls one short of it (a character that did not fit,
// a dropped blank): where it ends the wrap, not the writer, may have ended it.
constexpr bool isFullLine(std::size_t length, std::size_t width)
{
    return length + 1 >= width;
}

}  // namespace quill

namespace quill::lines {

struct Line {
    std::string_view text;      // without the CR LF
    std::size_t leadBlanks = 0; // blank characters before the first other one
    std::size_t leadBytes = 0;
    std::size_t trailBytes = 0; // ASCII blanks at the end
    bool blank() const { return leadBytes == text.size(); }
    std::string_view content() const
    {
        return text.substr(leadBytes, text.size() - leadBytes - trailBytes);
    }
};

// Where a line ends. CrLf: at CR LF only, a CR or LF alone stays inside the line (the pane-form
// text the joining reads). Lf: at LF, with a CR before it or at the text's end dropped (a file
// as it comes, from any system).
enum class LineEnd { CrLf, Lf };

struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;   // before the line's break
    std::size_t next = 0;  // where the next line begins, the text's size after the last
};

// The line that starts at `at`; a last piece without a break is a line too.
LineSpan lineAt(std::string_view text, std::size_t at, LineEnd rule);

// The lines of a text one at a time, cut at CR LF; a last piece without one is a line too.
// Nothing is kept, so a pass over a large text costs no memory.
class Reader {
public:
    Reader(std::string_view text, Encoding encoding) : text_(text), enc_(encoding) {}
    bool next(Line& line);
    std::size_t position() const { return pos_; }

private:
    std::string_view text_;
    Encoding enc_;
    std::size_t pos_ = 0;
};

std::vector<Line> split(std::string_view text, Encoding encoding);

// The length of `s` in `unit`: display columns, code page 949 bytes (also of UTF-8 text) or
// characters.
std::size_t length(std::string_view s, WidthUnit unit, Encoding encoding);

// The length in every unit at once: UTF-8's bytes and characters come from one count.
struct Lengths {
    std::size_t columns = 0;
    std::size_t bytes = 0;
    std::size_t chars = 0;
    std::size_t in(WidthUnit unit) const
    {
        return unit == WidthUnit::Columns ? columns : unit == WidthUnit::Bytes ? bytes : chars;
    }
};
Lengths lengths(std::string_view s, Encoding encoding);

bool isBlankAt(std::string_view s, std::size_t at, Encoding encoding, std::size_t* bytes);

}  // namespace quill::lines
