// The one walk over the characters of a line that measuring, breaking, hit-testing and
// drawing share, so they can never disagree on where a character ends or how far a tab
// reaches.
#pragma once

#include "pane/metrics.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace pane {

class CharWalker {
public:
    // Walks bytes[from, end) from x = 0; `end` is the end of a line's characters, before
    // its CR LF, so a lead byte there stands alone.
    CharWalker(const QByteArray& bytes, const CharMetrics& metrics, qsizetype from, qsizetype end)
        : s_(reinterpret_cast<const unsigned char*>(bytes.constData())), m_(metrics), pos_(from),
          end_(end)
    {
        load();
    }

    bool atEnd() const { return pos_ >= end_; }
    // The current character: where it starts, in bytes and in 1/64 pixel.
    qsizetype pos() const { return pos_; }
    std::int64_t x() const { return x_; }
    int length() const { return step_.length; }
    // A tab reaches the next tab stop from x().
    std::int64_t advance() const { return advance_; }
    bool isTab() const { return step_.kind == CharMetrics::Tab; }
    // A blank or a tab: where wrapped lines break and words end.
    bool isBlank() const { return step_.kind >= CharMetrics::Blank; }
    // The byte itself; control characters are copied as they are but drawn as blanks.
    unsigned char byte() const { return s_[pos_]; }
    // Appends what is drawn for it.
    void appendTo(QString& out) const { m_.append(out, s_ + pos_, step_.length); }

    void next()
    {
        x_ += advance_;
        pos_ += step_.length;
        load();
    }

private:
    void load()
    {
        if (pos_ >= end_)
            return;
        step_ = m_.step(s_ + pos_, end_ - pos_);
        advance_ = step_.kind == CharMetrics::Tab ? m_.tabAdvance(x_) : step_.advance;
    }

    const unsigned char* s_;
    const CharMetrics& m_;
    qsizetype pos_;
    qsizetype end_;
    std::int64_t x_ = 0;
    std::int64_t advance_ = 0;
    CharMetrics::Step step_{0, 1, CharMetrics::Unknown};
};

}  // namespace pane
