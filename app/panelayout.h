// The pane's model of its text: where lines begin, how wide each character is drawn and
// where long lines break. All of it works on the code-page bytes, so a whole novel is
// measured without decoding it or laying out its glyphs.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace app {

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

// One character of the text as the pane draws it: its bytes and what it shows.
struct PaneChar {
    int length;    // 1 or 2 bytes
    char16_t unit; // what is drawn; U+FFFD for bytes that form no character
    int advance;   // in 1/64 pixel
};

// Advances of every code-page character in one font, in 1/64 pixel, measured on first
// use. Tabs stop at every eighth space.
class CharMetrics {
public:
    enum Kind : std::uint8_t { Unknown, Glyph, Blank, Tab };
    // What the bytes at one position make: one table entry per pair of bytes, so the hot
    // loops take a character's length and advance with a single lookup.
    struct Step {
        std::uint16_t advance;
        std::uint8_t length;
        Kind kind;
    };

    explicit CharMetrics(const QFont& font);

    const QFont& font() const { return font_; }
    int space() const { return space_; }
    // A tab at x reaches the next stop.
    std::int64_t tabAdvance(std::int64_t x) const { return tabStop_ - x % tabStop_; }

    // The step at p; `next` is the byte after it, 0 at the end of a line.
    Step step(unsigned char byte, unsigned char next) const
    {
        const Step e = steps_[std::size_t(byte) << 8 | next];
        return e.kind != Unknown ? e : resolve(byte, next);
    }
    Step step(const unsigned char* p, const unsigned char* end) const
    {
        return step(p[0], p + 1 < end ? p[1] : 0);
    }
    // The character at p (p < end); a lead byte whose pair is no character stands alone.
    PaneChar at(const unsigned char* p, const unsigned char* end) const
    {
        const Step e = step(p, end);
        return {e.length, units_[e.length == 2 ? std::size_t(p[0]) << 8 | p[1] : std::size_t(p[0]) << 8],
                e.advance};
    }

private:
    Step resolve(unsigned char lead, unsigned char trail) const;
    int measure(QChar c) const;

    QFont font_;
    // Filled as characters turn up; a cache, so const lookups may complete it.
    std::unique_ptr<Step[]> steps_;
    std::unique_ptr<char16_t[]> units_;
    int space_ = 0;
    int tabStop_ = 0;
};

// The display lines of a text: the lines themselves, or, while wrapping, the pieces a
// greedy breaker cuts them into at a width. A display line breaks after the last blank
// or tab that fits; a word wider than the pane breaks between characters; blanks at the
// break hang past the edge. Every display line holds at least one character.
class DisplayLines {
public:
    struct Line {
        qsizetype start = 0;
        qsizetype end = 0;      // before the CR LF or the next display line
        qsizetype logical = 0;  // the line of the text it belongs to
    };

    // width <= 0: no wrapping.
    void rebuild(const QByteArray& bytes, const LineIndex& index, const CharMetrics& metrics,
                 std::int64_t width);
    // Lines added at the end: only they are broken. False when the cache cannot follow.
    bool extend(const QByteArray& bytes, const LineIndex& index, const CharMetrics& metrics,
                qsizetype firstNewLine);

    bool wrapping() const { return width_ > 0; }
    std::int64_t width() const { return width_; }
    qsizetype count() const;
    Line line(qsizetype n) const;
    Line next(const Line& l) const;
    bool isLast(const Line& l) const;
    // The display line that shows offset; an offset at a break belongs to the line after.
    qsizetype lineOf(qsizetype offset) const;

private:
    // Every kStride-th display line's start, so any line is found by breaking at most
    // kStride lines forward.
    static constexpr qsizetype kStride = 64;

    qsizetype breakAfter(qsizetype start, qsizetype lineEnd) const;
    void count(qsizetype fromLine);

    const QByteArray* bytes_ = nullptr;
    const LineIndex* index_ = nullptr;
    const CharMetrics* metrics_ = nullptr;
    std::int64_t width_ = 0;
    qsizetype count_ = 0;
    std::vector<qsizetype> checkpoints_;
};

// Width of one line of the text, in 1/64 pixel.
std::int64_t lineWidth(const QByteArray& bytes, const LineIndex& index, const CharMetrics& metrics,
                       qsizetype line);

}  // namespace app
