// How wide each character of the code page, or of UTF-8, is drawn in one font. Whole novels
// are measured on their bytes, without decoding them or laying out their glyphs.
#pragma once

#include "text/encoding.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace pane {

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

    // Code page 949 unless encoding is UTF-8.
    explicit CharMetrics(const QFont& font, quill::Encoding encoding = quill::Encoding::Cp949);

    bool utf8() const { return utf8_; }

    int space() const { return space_; }
    // A tab at x reaches the next stop.
    std::int64_t tabAdvance(std::int64_t x) const { return tabStop_ - x % tabStop_; }

    // The step of `byte`; `next` is the byte after it, 0 at the end of a line. A lead byte
    // whose pair is no character stands alone.
    Step step(unsigned char byte, unsigned char next) const
    {
        const Step e = steps_[std::size_t(byte) << 8 | next];
        return e.kind != Unknown ? e : resolve(byte, next);
    }
    // The step of the character at s[0], with `left` bytes up to the end of its line.
    Step step(const unsigned char* s, std::int64_t left) const
    {
        if (!utf8_ || s[0] < 0x80)
            return step(s[0], left > 1 ? s[1] : 0);
        return stepUtf8(s, left);
    }
    // What the character at s[0] of `length` bytes draws, appended to `out`.
    void append(QString& out, const unsigned char* s, int length) const;
    // What a character of `length` bytes starting with `byte` draws (after step() saw it);
    // U+FFFD for bytes that form no character.
    char16_t unit(unsigned char byte, unsigned char next, int length) const
    {
        return units_[std::size_t(byte) << 8 | (length == 2 ? next : 0)];
    }

private:
    Step resolve(unsigned char lead, unsigned char trail) const;
    Step stepUtf8(const unsigned char* s, std::int64_t left) const;
    int measure(QChar c) const;
    int measure(const QString& c) const;

    QFont font_;
    // Filled as characters turn up; a cache, so const lookups may complete it.
    std::unique_ptr<Step[]> steps_;
    std::unique_ptr<char16_t[]> units_;
    // UTF-8 advances by code point, measured as they turn up.
    mutable std::unordered_map<char32_t, std::uint16_t> utf8Advances_;
    bool utf8_ = false;
    int space_ = 0;
    int tabStop_ = 0;
};

}  // namespace pane
