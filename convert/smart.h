// Conversion of novels in either encoding, with an optional cut-aware mode that decides each
// line break from the file's own wrap width, indents and words instead of fixed character sets.
// Plain C++.
#pragma once

#include "convert/convert.h"
#include "convert/dictionary.h"
#include "convert/encoding.h"

namespace quill {

struct TextOptions {
    Encoding encoding = Encoding::Cp949;  // Auto is resolved from the source's bytes
    bool smart = false;
    // Word knowledge for cuts that dropped their blank; without it only the file's own
    // words and the particles decide.
    const Dictionary* dictionary = nullptr;
    // The character sets used for a UTF-8 text (Options holds the code page 949 ones).
    CharSet lineEndUtf8 = defaultLineEndUtf8();
    CharSet lineStartUtf8 = defaultLineStartUtf8();
};

// As convert: code page 949 without the smart mode gives exactly convert's result. A UTF-8
// text is converted with the UTF-8 character sets and middle dot, and keeps its byte-order
// mark. The source is in the pane's form (CR LF breaks). In the smart mode the file's own
// evidence decides the paragraphs, so mergeDoubleBreaks has no say there; blank lines end a
// paragraph (two of them in a double-spaced file). A caller on the window's thread should
// load the dictionary first (HunspellDictionary::load) where the wait can be shown.
Conversion convertText(std::string_view source, const Options& options, const TextOptions& text,
                       const ProgressFn& progress = {});

// The options convert needs for a text in `encoding` (Cp949 or Utf8).
Options optionsFor(const Options& options, const TextOptions& text, Encoding encoding);

// How a file is wrapped, as the smart mode estimates it from its line lengths.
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

}  // namespace quill
