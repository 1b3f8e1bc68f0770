#include "panelayout.h"

#include "codepage.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

void LineIndex::clear()
{
    starts_.assign(1, 0);
    size_ = 0;
}

void LineIndex::rebuild(const QByteArray& bytes)
{
    starts_.clear();
    // A novel's lines are rarely shorter than this; one reservation keeps the pass free
    // of repeated growth.
    starts_.reserve(std::size_t(bytes.size() / 32 + 1));
    starts_.push_back(0);
    scan(bytes, 0);
}

void LineIndex::extend(const QByteArray& bytes, qsizetype oldSize)
{
    // A CR at the old end pairs with an LF that just arrived: scan() looks one byte back.
    scan(bytes, oldSize);
}

void LineIndex::scan(const QByteArray& bytes, qsizetype from)
{
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype p = from;
    while (p < size) {
        const void* lf = std::memchr(data + p, '\n', std::size_t(size - p));
        if (!lf)
            break;
        const qsizetype at = static_cast<const char*>(lf) - data;
        if (at > 0 && data[at - 1] == '\r')
            starts_.push_back(at + 1);
        p = at + 1;
    }
    size_ = size;
}

qsizetype LineIndex::lineOf(qsizetype offset) const
{
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return qsizetype(it - starts_.begin()) - 1;
}

CharMetrics::CharMetrics(const QFont& font)
    : font_(font), pairs_(std::make_unique<std::array<Entry, 65536>>())
{
    for (int b = 0; b < 0x80; ++b) {
        // Control characters, the tab among them, are drawn as blanks.
        const char16_t unit = b < 0x20 || b == 0x7F ? u' ' : char16_t(b);
        single_[std::size_t(b)] = {unit, std::uint16_t(measure(QChar(unit)))};
    }
    for (int b = 0x80; b < 0x100; ++b) {
        const QString s = platform::fromCodePage(QByteArray(1, char(b)));
        const char16_t unit = s.size() == 1 ? char16_t(s.at(0).unicode()) : u'\uFFFD';
        single_[std::size_t(b)] = {unit, std::uint16_t(measure(QChar(unit)))};
    }
    space_ = single_[' '].advance;
    tabStop_ = std::max(1, 8 * space_);
}

CharMetrics::Entry CharMetrics::measurePair(unsigned char lead, unsigned char trail) const
{
    Entry e{kNoPair, 0};
    if (trail >= 0x41) {
        const char bytes[2] = {char(lead), char(trail)};
        const QString s = platform::fromCodePage(QByteArray(bytes, 2));
        // The codec takes a lead byte and a byte of the trail ranges as one character,
        // even one it has no mapping for.
        if (s.size() == 1)
            e = {char16_t(s.at(0).unicode()), std::uint16_t(measure(s.at(0)))};
    }
    (*pairs_)[std::size_t(lead) << 8 | trail] = e;
    return e;
}

int CharMetrics::measure(QChar c) const
{
    const qreal advance = QFontMetricsF(font_).horizontalAdvance(QString(c));
    return std::clamp(int(std::lround(advance * 64)), 0, 0xFFFF);
}

qsizetype DisplayLines::breakAfter(qsizetype start, qsizetype lineEnd) const
{
    if (width_ <= 0)
        return lineEnd;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_->constData());
    const unsigned char* end = s + lineEnd;
    const CharMetrics& m = *metrics_;
    std::int64_t x = 0;
    qsizetype brk = start;
    qsizetype p = start;
    while (p < lineEnd) {
        const unsigned char b = s[p];
        if (b == ' ' || b == '\t') {
            x += b == ' ' ? m.space() : m.tabStop() - x % m.tabStop();
            brk = ++p;
            continue;
        }
        const PaneChar c = m.at(s + p, end);
        if (x + c.advance > width_ && p > start)
            return brk > start ? brk : p;
        x += c.advance;
        p += c.length;
    }
    return lineEnd;
}

void DisplayLines::rebuild(const QByteArray& bytes, const LineIndex& index,
                           const CharMetrics& metrics, std::int64_t width)
{
    bytes_ = &bytes;
    index_ = &index;
    metrics_ = &metrics;
    width_ = width;
    count_ = 0;
    checkpoints_.clear();
    if (wrapping())
        count(0);
}

bool DisplayLines::extend(const QByteArray& bytes, const LineIndex& index,
                          const CharMetrics& metrics, qsizetype firstNewLine)
{
    if (bytes_ != &bytes || index_ != &index || metrics_ != &metrics)
        return false;
    if (!wrapping())
        return true;
    const qsizetype n = lineOf(index.start(firstNewLine));
    count_ = n;
    checkpoints_.resize(std::size_t((n + kStride - 1) / kStride));
    count(firstNewLine);
    return true;
}

void DisplayLines::count(qsizetype fromLine)
{
    const LineIndex& index = *index_;
    for (qsizetype l = fromLine; l < index.count(); ++l) {
        const qsizetype end = index.end(l);
        qsizetype p = index.start(l);
        do {
            if (count_ % kStride == 0)
                checkpoints_.push_back(p);
            ++count_;
            p = breakAfter(p, end);
        } while (p < end);
    }
}

qsizetype DisplayLines::count() const
{
    return wrapping() ? count_ : index_ ? index_->count() : 1;
}

DisplayLines::Line DisplayLines::line(qsizetype n) const
{
    const LineIndex& index = *index_;
    if (!wrapping())
        return {index.start(n), index.end(n), n};
    const qsizetype start = checkpoints_[std::size_t(n / kStride)];
    const qsizetype logical = index.lineOf(start);
    Line l{start, breakAfter(start, index.end(logical)), logical};
    for (qsizetype i = n % kStride; i > 0; --i)
        l = next(l);
    return l;
}

DisplayLines::Line DisplayLines::next(const Line& l) const
{
    const LineIndex& index = *index_;
    const qsizetype lineEnd = index.end(l.logical);
    if (l.end < lineEnd)
        return {l.end, breakAfter(l.end, lineEnd), l.logical};
    const qsizetype logical = l.logical + 1;
    const qsizetype start = index.start(logical);
    return {start, breakAfter(start, index.end(logical)), logical};
}

bool DisplayLines::isLast(const Line& l) const
{
    return l.logical == index_->count() - 1 && l.end == index_->end(l.logical);
}

qsizetype DisplayLines::lineOf(qsizetype offset) const
{
    const LineIndex& index = *index_;
    if (!wrapping())
        return index.lineOf(offset);
    const auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), offset);
    qsizetype n = std::max<qsizetype>(0, qsizetype(it - checkpoints_.begin()) - 1) * kStride;
    Line l = line(n);
    while (!isLast(l)) {
        const Line after = next(l);
        if (after.start > offset)
            break;
        l = after;
        ++n;
    }
    return n;
}

std::int64_t widestLine(const QByteArray& bytes, const LineIndex& index, const CharMetrics& m,
                        qsizetype fromLine)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    std::int64_t widest = 0;
    for (qsizetype l = fromLine; l < index.count(); ++l) {
        const unsigned char* end = s + index.end(l);
        std::int64_t x = 0;
        for (const unsigned char* p = s + index.start(l); p < end;) {
            if (*p == '\t') {
                x += m.tabStop() - x % m.tabStop();
                ++p;
                continue;
            }
            const PaneChar c = m.at(p, end);
            x += c.advance;
            p += c.length;
        }
        widest = std::max(widest, x);
    }
    return widest;
}

}  // namespace app
