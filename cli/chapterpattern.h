// The --chapter-pattern of the e-book export: an RE2 regular expression, matched in time
// linear in the line whatever the pattern, on characters of UTF-8 text. The same compile for
// the check of the arguments and for the run.
#pragma once

#include "convert/reading.h"
#include "text/encoding.h"

#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace cli {

struct ChapterPattern {
    std::shared_ptr<const re2::RE2> regex;  // null when the pattern does not compile
    std::string fault;                      // then why, in RE2's words: one line, UTF-8
};

// A pattern too large for a heading's (its program past a fixed budget of memory) is refused
// as one that does not parse is.
ChapterPattern compileChapterPattern(std::string_view pattern);

// The rule for quill::findChapters on a text in `encoding` (Cp949, or Utf8): a line is a
// heading exactly when the pattern finds a match anywhere in it, a line of code page 949
// being read as its UTF-8 text.
quill::HeadingPattern headingPatternOf(std::shared_ptr<const re2::RE2> regex, quill::Encoding encoding);

}  // namespace cli
