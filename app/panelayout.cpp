/*
 * Turns code-page bytes into line starts, character advances and wrapped display lines, holding no
 * copy of the text itself. LineIndex finds the CR LF breaks, CharMetrics turns a byte and its
 * successor into a length and an advance, and DisplayLines walks both to cut lines at a width.
 * DisplayLines keeps pointers to the bytes, index and metrics given to rebuild(), so these must
 * outlive it and stay at their addresses. After the bytes change, bring the LineIndex up to date
 * first, then DisplayLines, which reads line bounds from it.
 */
#include "app/panelayout.h"

#include "platform/codepage.h"
#include "platform/leadbyte.h"
#include "platform/memory.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

void LineIndex::clear()
{
    // The first entry is 0 even for an empty text; lineOf() and count() rely on that.
    starts_.assign(1, 0);
    size_ = 0;
}

void LineIndex::rebuild(const QByteArray& bytes)
{
    starts_.assign(1, 0);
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
    // Counts bare LFs too, so this is an upper bound on the lines added, and the pushes below
    // never reallocate.
    reserveFor(std::size_t(std::count(data + from, data + size, '\n')));
    qsizetype p = from;
    while (p < size) {
        const void* lf = std::memchr(data + p, '\n', std::size_t(size - p));
        if (!lf)
            break;
        const qsizetype at = static_cast<const char*>(lf) - data;
        // A bare LF ends no line and stays among the line's characters. end() subtracts 2 from the
        // next start, which holds only because a start is recorded solely after a CR LF.
        if (at > 0 && data[at - 1] == '\r')
            starts_.push_back(at + 1);
        p = at + 1;
    }
    size_ = size;
}

void LineIndex::reserveFor(std::size_t moreLines)
{
    const std::size_t needed = starts_.size() + moreLines;
    if (needed <= starts_.capacity())
        return;
    // One allocation for a whole novel's lines: growing by doubling would copy the index
    // again and again and touch fresh pages each time, which costs more than the scan.
    starts_.reserve(std::max(needed, 2 * starts_.capacity()));
    // Must follow reserve(), which may move the array to a new address.
    platform::preferLargePages(starts_.data(), starts_.capacity() * sizeof(qsizetype));
}

qsizetype LineIndex::lineOf(qsizetype offset) const
{
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return qsizetype(it - starts_.begin()) - 1;
}

CharMetrics::CharMetrics(const QFont& font)
    : font_(font), steps_(new Step[65536]()), units_(new char16_t[65536]())
{
    // A byte that leads no pair is one character whatever follows it: its entries are all
    // filled now; the pairs of lead bytes are measured on first use.
    for (int b = 0; b < 0x100; ++b) {
        if (platform::isLeadByte(std::uint8_t(b))) {
            // Trail 0 can form no pair, so this fills the slot for the lead byte standing alone,
            // which at() also reads for characters of length 1.
            steps_[std::size_t(b) << 8] = resolve(std::uint8_t(b), 0);
            continue;
        }
        char16_t unit;
        if (b < 0x80)
            // Control characters, the tab among them, are drawn as blanks.
            unit = b < 0x20 || b == 0x7F ? u' ' : char16_t(b);
        else {
            const QString s = platform::fromCodePage(QByteArray(1, char(b)));
            unit = s.size() == 1 ? char16_t(s.at(0).unicode()) : u'\uFFFD';
        }
        const Kind kind = b == ' ' ? Blank : b == '\t' ? Tab : Glyph;
        const Step e{std::uint16_t(measure(QChar(unit))), 1, kind};
        for (int next = 0; next < 0x100; ++next) {
            steps_[std::size_t(b) << 8 | std::size_t(next)] = e;
            units_[std::size_t(b) << 8 | std::size_t(next)] = unit;
        }
    }
    space_ = steps_[std::size_t(' ') << 8].advance;
    // At least 1, because tabAdvance() divides by it and a font may give the space no width.
    tabStop_ = std::max(1, 8 * space_);
}

CharMetrics::Step CharMetrics::resolve(unsigned char lead, unsigned char trail) const
{
    const std::size_t at = std::size_t(lead) << 8 | trail;
    // The codec takes a lead byte and a byte of the trail ranges as one character, even
    // one it has no mapping for; any other byte after a lead stands on its own.
    if (trail >= 0x41) {
        const char bytes[2] = {char(lead), char(trail)};
        const QString s = platform::fromCodePage(QByteArray(bytes, 2));
        // One UTF-16 unit means the two bytes were taken together; any other result falls through
        // to the lone lead byte.
        if (s.size() == 1) {
            steps_[at] = {std::uint16_t(measure(s.at(0))), 2, Glyph};
            units_[at] = char16_t(s.at(0).unicode());
            return steps_[at];
        }
    }
    const std::size_t alone = std::size_t(lead) << 8;
    if (steps_[alone].kind == Unknown) {
        steps_[alone] = {std::uint16_t(measure(QChar::ReplacementCharacter)), 1, Glyph};
        units_[alone] = u'\uFFFD';
    }
    // Caches the lone result under this pair too, so the next lookup skips resolve(). Its length
    // is 1, so the trail byte is then read as a character of its own.
    steps_[at] = steps_[alone];
    units_[at] = units_[alone];
    return steps_[at];
}

int CharMetrics::measure(QChar c) const
{
    const qreal advance = QFontMetricsF(font_).horizontalAdvance(QString(c));
    // 7.5 pixels become 480. The clamp keeps the value within Step's 16-bit advance.
    return std::clamp(int(std::lround(advance * 64)), 0, 0xFFFF);
}

qsizetype DisplayLines::breakAfter(qsizetype start, qsizetype lineEnd) const
{
    if (width_ <= 0)
        return lineEnd;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_->constData());
    const CharMetrics& m = *metrics_;
    std::int64_t x = 0;
    qsizetype brk = start;
    qsizetype p = start;
    while (p < lineEnd) {
        // Passing 0 at the line's end keeps a lead byte there from pairing with the CR, so p never
        // runs past lineEnd.
        CharMetrics::Step e = m.step(s[p], p + 1 < lineEnd ? s[p + 1] : 0);
        if (e.kind == CharMetrics::Tab)
            e.advance = std::uint16_t(m.tabAdvance(x));
        const bool blank = e.kind >= CharMetrics::Blank;
        // Blanks hang past the edge; anything else that does not fit starts the next line.
        if (x + e.advance > width_ && !blank && p > start)
            return brk > start ? brk : p;
        x += e.advance;
        p += e.length;
        brk = blank ? p : brk;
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
    // Compares addresses only. A new width, or changed text before firstNewLine, goes unnoticed
    // and needs rebuild().
    if (bytes_ != &bytes || index_ != &index || metrics_ != &metrics)
        return false;
    if (!wrapping())
        return true;
    // The old checkpoints still hold up to this line, so its display number can be looked up
    // before the tail is dropped. If the former last line received text, firstNewLine must be that
    // line, since its pieces change.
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
        // Tests at the bottom so that an empty line still counts as one display line.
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

// Must not be called on the last display line, as there is no following start to read; check
// isLast() first.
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
    // The checkpoint at or before offset gives the multiple of kStride to walk from, so the loop
    // takes fewer than kStride steps forward.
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

std::int64_t lineWidth(const QByteArray& bytes, const LineIndex& index, const CharMetrics& m,
                       qsizetype line)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype end = index.end(line);
    std::int64_t x = 0;
    for (qsizetype p = index.start(line); p < end;) {
        const CharMetrics::Step e = m.step(s[p], p + 1 < end ? s[p + 1] : 0);
        // Measures a tab from the line's own start, as breakAfter() does from a display line's
        // start.
        x += e.kind == CharMetrics::Tab ? m.tabAdvance(x) : e.advance;
        p += e.length;
    }
    return x;
}

}  // namespace app
