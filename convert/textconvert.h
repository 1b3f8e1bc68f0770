// Conversion of novels in either encoding, with the optional cut-aware mode. Plain C++.
#pragma once

#include "rules/rules.h"
#include "smart/dictionary.h"
#include "smart/smart.h"
#include "text/encoding.h"

namespace quill {

struct TextOptions {
    Encoding encoding = Encoding::Cp949;  // Auto is resolved from the source's bytes
    bool smart = false;
    // Word knowledge for cuts that dropped their blank; without it only the file's own
    // words and the particles decide.
    const Dictionary* dictionary = nullptr;
    // The cut-aware mode's thresholds: made here, and every part of the mode is handed them.
    Tuning tuning{};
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

// The most bytes convertTextInto can write for `source`.
std::size_t textResultCapacity(std::string_view source, const Options& options, const TextOptions& text);

// As convertText, into `out`, which has room for textResultCapacity() bytes: a caller converts
// straight into the buffer that keeps the result, and pages past its end are never touched.
Written convertTextInto(std::string_view source, const Options& options, const TextOptions& text, char* out,
                        const ProgressFn& progress = {});

// As convertText with the smart mode on, reporting the style and each break to `explain`.
Conversion convertExplained(std::string_view source, const Options& options, const TextOptions& text,
                            Explanation& explain);

// The options convert needs for a text in `encoding` (Cp949 or Utf8).
Options optionsFor(const Options& options, const TextOptions& text, Encoding encoding);

}  // namespace quill
