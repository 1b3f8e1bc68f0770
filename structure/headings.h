// What one source line looks like to a reader scanning for chapters: a heading, a scene break,
// a list item or prose. Only what the line itself shows; whether a heading-shaped line really
// starts a chapter depends on the lines around it (convert/chapters.h). Plain C++.
#pragma once

#include "text/encoding.h"

#include <cstddef>
#include <string_view>

namespace quill {

enum class LineShape {
    Blank,       // nothing but blanks
    Prose,
    Heading,     // "877화. 혈식", "제3장", "프롤로그", "Chapter 2", "#5", "12." ...
    SceneBreak,  // "* * *", "◆◇◆", "◆"
    Rule,        // "===" or "----": a scene break, or the underline of the title above it
    ListItem,    // "- " and text
};

enum class HeadingForm {
    None,
    Numbered,  // a chapter number makes the heading: 3화, 제3장, 제1부, 3., 3, Chapter 3, #3
    Named,     // 프롤로그, 에필로그, 외전, 후기, 작가의 말 (a number may follow: "외전 2화")
};

// What the number of a numbered heading counts; each kind runs its own sequence.
enum class NumberUnit { None, Hwa, Jang, Bu, Dot, Bare, Chapter, Hash };

struct LineLook {
    LineShape shape = LineShape::Prose;
    HeadingForm form = HeadingForm::None;
    NumberUnit unit = NumberUnit::None;  // of the number, for a numbered heading
    long number = -1;  // the heading's chapter number (the last one: "제1부 3화" is 3); -1 for none
    // The heading without its surrounding blanks (a view into the line); empty for other shapes.
    std::string_view text;
};

// Longer lines are never headings: a title is a few words, not a sentence.
inline constexpr std::size_t kHeadingMaxChars = 40;

// The look of one line (without its line break) in the given encoding (Auto is resolved from
// the line itself).
LineLook lookOfLine(std::string_view line, Encoding encoding);

}  // namespace quill
