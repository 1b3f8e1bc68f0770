// The conversion engine: hard-wrapped novel text in, paragraphs out.
// Plain C++ with no Qt. Text is code page 949 bytes; messages are UTF-8.
#pragma once

#include "text/encoding.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

enum class Mode { Exact, IgnoreCase };

// Leftmost, non-overlapping replacement; replaced bytes are never searched again.
// An empty find string leaves the text unchanged.
std::string replaceAll(std::string_view text, std::string_view find,
                       std::string_view replacement, Mode mode);

CharSet defaultLineEnd();    // the 21 line-end characters, digits not included
CharSet defaultLineStart();  // the 16 line-start characters

// The same sets in UTF-8.
CharSet defaultLineEndUtf8();
CharSet defaultLineStartUtf8();

struct Options {
    bool mergeDoubleBreaks = true;     // a pair of line breaks, or of paragraph breaks, counts once
    bool mergeBlanks = true;           // runs of spaces are halved before the lines are tested
    bool doubleBreaks = true;          // a paragraph ends with two CR LF, else with one
    bool digitLineEnds = true;         // the ten digits count as line-end characters too
    bool markJoins = false;            // joined lines meet at a middle dot, not a space
    bool removeIndent = true;          // pairs of spaces go, or with markJoins a space after a dot
    bool removeTrailingBlanks = true;  // one space before each line break goes
    CharSet lineEnd = defaultLineEnd();      // a line that ends with one of these ends a paragraph
    CharSet lineStart = defaultLineStart();  // a line that starts with one of these opens one
    // What markJoins puts at a join, two bytes in the text's encoding.
    std::string middleDot = "\xA1\xA4";
};

enum class Refusal { None, Empty, TooFewLines };

struct Conversion {
    Refusal refusal = Refusal::None;
    std::string result;  // without the CR LF that the result pane adds
    bool ok() const { return refusal == Refusal::None; }
};

// Called at each progress point with the counter (1-based) and the run's total.
using ProgressFn = std::function<void(int counter, int total)>;

// The guards alone, so a caller can announce the start between them and the passes.
Refusal check(std::string_view source);

// The status text of a refusal (UTF-8), empty for Refusal::None.
const char* refusalText(Refusal refusal);

Conversion convert(std::string_view source, const Options& options,
                   const ProgressFn& progress = {});

// As convert, but a VT byte of the source is a character like any other, where convert reads
// it as a paragraph break: for the cut-aware mode, which changes only blanks and line breaks.
Conversion convertKeepingVt(std::string_view source, const Options& options,
                            const ProgressFn& progress = {});

// The most bytes the result of `source` can take under `options`.
std::size_t resultCapacity(std::string_view source, const Options& options);

struct Written {
    Refusal refusal = Refusal::None;
    std::size_t size = 0;  // of the result written
    bool ok() const { return refusal == Refusal::None; }
};

// As convert, but the result goes into `out`, which has room for resultCapacity() bytes: a
// caller can convert straight into the buffer that keeps the result, untouched memory
// included, so no page is written twice.
Written convertInto(std::string_view source, const Options& options, char* out,
                    const ProgressFn& progress = {});

// The same with a source VT kept as convertKeepingVt keeps it; the same room is enough.
Written convertKeepingVtInto(std::string_view source, const Options& options, char* out,
                             const ProgressFn& progress = {});

// Lines cut at CR LF; an empty last piece is not counted.
std::size_t sourceLineCount(std::string_view text);

// Line-end characters as a run uses them: the set's, then the digits when asked for.
CharSet effectiveLineEnd(const Options& options);
int progressTotal(const Options& options);
int progressPercent(int counter, int total);

// ": [name] 변환중 N%"
std::string progressTitleSuffix(std::string_view name, int percent);

// "[name] : 2.93Kb > 2.44Kb, 16.67% 용량상 절약"
std::string sizeReport(std::string_view name, std::size_t sourceSize, std::size_t resultSize);

// Its figures, for a caller that words the report in another language: "2.93Kb", "2.44Kb", "16.67".
struct SizeFigures {
    std::string source;
    std::string result;
    std::string saved;
};
SizeFigures sizeFigures(std::size_t sourceSize, std::size_t resultSize);

// Fixed notation, two decimals, halves rounded away from zero.
std::string formatFixed2(double value);

}  // namespace quill
