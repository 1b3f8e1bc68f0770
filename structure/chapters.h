// Where the chapters of a novel start: heading-shaped lines (convert/headings.h) kept only
// where the lines around them and the run of chapter numbers agree. Works on the source's
// lines before they are joined, since joining folds a heading into the paragraph after it.
// Plain C++.
#pragma once

#include "text/encoding.h"
#include "structure/headings.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quill {

// The decision on one line, with the rule that made it.
enum class HeadingRule : std::uint8_t {
    None,           // the line does not look like a heading
    Alone,          // heading: looks like one, stands alone and keeps the chapters' order
    Underlined,     // heading: a short line over "===" or "---"
    Pattern,        // heading: the given pattern matched
    Underline,      // the "===" or "---" under a heading, part of it
    NotAlone,       // looks like a heading but text runs on from above or into it
    InRun,          // one of three or more heading-like lines in a row: a list, not chapters
    OutOfSequence,  // its number breaks the order of the chapters around it
};

// One sentence of why, for a listing of the decisions.
const char* headingRuleText(HeadingRule rule);

struct LineVerdict {
    LineShape shape = LineShape::Prose;  // the line's own look
    HeadingRule rule = HeadingRule::None;
    bool isHeading() const
    {
        return rule == HeadingRule::Alone || rule == HeadingRule::Underlined || rule == HeadingRule::Pattern;
    }
};

struct ChapterStart {
    std::size_t line = 0;       // of the heading, 0-based
    std::size_t begin = 0;      // byte offset of the heading line
    std::size_t bodyBegin = 0;  // byte offset of the first line after the heading (and its underline)
    std::string_view heading;   // without blanks around it, in the source's encoding
};

struct ChapterMap {
    std::vector<LineVerdict> lines;  // one per source line: what --explain can show
    std::vector<ChapterStart> chapters;
};

// Decides a line by the caller's own rule instead: true for a heading. It gets each line
// without its line break.
using HeadingPattern = std::function<bool(std::string_view line)>;

// The chapters of a text in Cp949 or Utf8 (Auto is resolved from it); lines end at LF, a CR
// before it is dropped. With a pattern, a line is a heading exactly when the pattern says so.
ChapterMap findChapters(std::string_view text, Encoding encoding, const HeadingPattern& pattern = {});

}  // namespace quill
