// The pane's model of its text: where lines begin and where long lines break, and where
// a character of a line is drawn. All of it works on the code-page bytes, so a whole novel
// is laid out without decoding it or laying out its glyphs.
#pragma once

#include "pane/metrics.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace pane {

// Where the lines of a text begin; a CR LF ends a line. There is always at least one
// line: an empty text, and the text after a final CR LF, make an empty last line.
class LineIndex {
public:
    LineIndex() { clear(); }
    void clear();
    void rebuild(const QByteArray& bytes);
    // bytes grew at their end from oldSize on; only the new part is scanned.
    void extend(const QByteArray& bytes, qsizetype oldSize);

    qsizetype count() const { return qsizetype(starts_.size()); }
    qsizetype start(qsizetype line) const { return starts_[std::size_t(line)]; }
    // The end of a line's characters, before its CR LF.
    qsizetype end(qsizetype line) const
    {
        return line + 1 < count() ? starts_[std::size_t(line + 1)] - 2 : size_;
    }
    qsizetype lineOf(qsizetype offset) const;

private:
    void scan(const QByteArray& bytes, qsizetype from);
    void reserveFor(std::size_t moreLines);

    std::vector<qsizetype> starts_;
    qsizetype size_ = 0;
};

// The display lines of a text: the lines themselves, or, while wrapping, the pieces a
// greedy breaker cuts them into at a width. A display line breaks after the last blank
// or tab that fits; a word wider than the pane breaks between characters; blanks at the
// break hang past the edge. Every display line holds at least one character.
// While wrapping, the display lines are counted from the top of the text as far as a
// question needs them, or ahead by countMore(); every answer is exact.
class DisplayLines {
public:
    struct Line {
        qsizetype start = 0;
        qsizetype end = 0;      // before the CR LF or the next display line
        qsizetype logical = 0;  // the line of the text it belongs to
    };

    // width <= 0: no wrapping. Nothing is counted yet.
    void rebuild(const QByteArray& bytes, const LineIndex& index, const CharMetrics& metrics,
                 std::int64_t width);
    // Lines added at the end: only they are broken again. False when the cache cannot follow.
    bool extend(const QByteArray& bytes, const LineIndex& index, const CharMetrics& metrics,
                qsizetype firstNewLine);
    // Counts the display lines of about `bytes` more of the text; true once all are counted.
    bool countMore(qsizetype bytes);

    bool wrapping() const { return width_ > 0; }
    std::int64_t width() const { return width_; }
    // Counts what is left first.
    qsizetype count() const;
    Line line(qsizetype n) const;
    Line next(const Line& l) const;
    bool isLast(const Line& l) const;
    // The display line that shows offset; an offset at a break belongs to the line after.
    qsizetype lineOf(qsizetype offset) const;
    // The same line itself, found by breaking its line of the text only: no counting.
    Line lineAt(qsizetype offset) const;

private:
    // Every kStride-th display line's start, so any line is found by breaking at most
    // kStride lines forward.
    static constexpr qsizetype kStride = 64;

    qsizetype breakAfter(qsizetype start, qsizetype lineEnd) const;
    // Counts on until `lines` lines of the text or `displayLines` display lines are counted.
    void countUntil(qsizetype lines, qsizetype displayLines) const;

    const QByteArray* bytes_ = nullptr;
    const LineIndex* index_ = nullptr;
    const CharMetrics* metrics_ = nullptr;
    std::int64_t width_ = 0;
    // A cache that const questions complete: the display lines of the first countedLines_
    // lines of the text.
    mutable qsizetype count_ = 0;
    mutable qsizetype countedLines_ = 0;
    mutable std::vector<qsizetype> checkpoints_;
};

// Width of one line of the text, in 1/64 pixel.
std::int64_t lineWidth(const QByteArray& bytes, const LineIndex& index, const CharMetrics& metrics,
                       qsizetype line);
// Where the character at offset starts on a display line, in 1/64 pixel from its left; the
// line's end for offsets past it.
std::int64_t xOf(const QByteArray& bytes, const CharMetrics& metrics, const DisplayLines::Line& line,
                 qsizetype offset);
// The character boundary of a display line nearest to x (1/64 pixel).
qsizetype offsetAtX(const QByteArray& bytes, const CharMetrics& metrics, const DisplayLines::Line& line,
                    std::int64_t x);

}  // namespace pane
