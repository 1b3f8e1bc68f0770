// How a file is wrapped, as the cut-aware mode estimates it from its line lengths. Plain C++.
#pragma once

#include "convert/encoding.h"

#include <cstddef>
#include <string_view>

namespace quill {

enum class WrapKind { None, Words, Cut };
enum class WidthUnit { Bytes, Columns, Chars };

struct WrapStyle {
    WrapKind kind = WrapKind::None;  // None: no clear width, the rules decide
    WidthUnit unit = WidthUnit::Bytes;
    std::size_t width = 0;
    bool cutKeepsBlanks = true;  // a cut kept the blank it fell on
    bool indents = false;        // paragraphs start indented
    bool mixedIndents = false;   // more than one indent width: dialogue and narration differ
    std::size_t indentWidth = 0; // the most common indent, in blanks
    bool wideIndents = false;    // paragraphs start with full-width blanks, never ASCII ones
    bool doubleSpaced = false;   // a blank line after every line
};

WrapStyle estimateWrapStyle(std::string_view source, Encoding encoding);

// A line that reaches the wrap width, or falls one short of it (a character that did not fit,
// a dropped blank): where it ends the wrap, not the writer, may have ended it.
constexpr bool isFullLine(std::size_t length, std::size_t width)
{
    return length + 1 >= width;
}

}  // namespace quill
