// How a file is wrapped, as the cut-aware mode estimates it from its line lengths. Plain C++.
#pragma once

#include "text/encoding.h"
#include "text/lines.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quill {

enum class WrapKind { None, Words, Cut };

struct WrapStyle {
    WrapKind kind = WrapKind::None;  // None: no clear width, the rules decide
    WidthUnit unit = WidthUnit::Bytes;
    std::size_t width = 0;       // a cut in a band: its lowest end, each line in it full
    std::size_t band = 0;        // how far the band reaches above the width
    bool cutKeepsBlanks = true;  // a cut kept the blank it fell on
    bool indents = false;        // paragraphs start indented
    bool mixedIndents = false;   // more than one indent width: dialogue and narration differ
    std::size_t indentWidth = 0; // the most common indent, in blanks
    bool wideIndents = false;    // paragraphs start with full-width blanks, never ASCII ones
    bool doubleSpaced = false;   // a blank line after every line, two between paragraphs
    bool blankLineParagraphs = false;  // blank lines part the paragraphs, and only they
    bool byHand = false;  // no width: lines broken anywhere by a person, blank lines part the paragraphs
};

// The figures behind an estimate, for --explain.
struct WrapFigures {
    std::size_t textLines = 0;  // text lines read
    struct Unit {
        WidthUnit unit;
        std::size_t width = 0;    // the longest length enough lines reach; 0 for none
        std::size_t atWidth = 0;  // lines of exactly that length
        std::size_t near = 0;     // lines from the near share of the width up to it
        std::size_t over = 0;     // lines longer
        double cutShare = 0;      // of the near ones, those at the width or up to two short (one in characters)
        bool sharpEdge = false;   // too few near, but far more at its edge than elsewhere: cutShare leaves
                                  // out the lines spread evenly over the lengths below
        bool taken = false;
    };
    std::vector<Unit> units;        // each unit tried, in order
    std::size_t paragraphStarts = 0;  // lines after a clearly short line
    std::size_t indentedStarts = 0;   // of those, the indented ones
    std::size_t fullLines = 0;
    std::size_t blanksAtCuts = 0;     // full lines with a blank kept at the cut
    std::size_t singleGaps = 0;       // text lines followed by exactly one blank line
    std::size_t doubleGaps = 0;       // by exactly two
    std::size_t linesInParagraphs = 0;  // without a width: text lines followed by a text line
    std::size_t brokenInSentence = 0;   // of those, lines that end no sentence
    std::size_t cutSigns = 0;           // lines after them that start with a blank or a word's end
    std::string_view whyRules;        // empty when the mode decides; why the rules keep the file
};

WrapStyle estimateWrapStyle(std::string_view source, Encoding encoding, WrapFigures* figures = nullptr);

}  // namespace quill
