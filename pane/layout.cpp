/*
 * Finds where the text's lines begin, cuts them into display lines at a width, and maps between
 * byte offsets, display lines and x positions by walking characters. DisplayLines keeps pointers
 * to the bytes, index and metrics it is given, so these must outlive its use, and the index must
 * be brought up to date before it. While wrapping, countUntil() records a checkpoint every 64
 * display lines, from which line() and lineOf() walk forward.
 */
#include "pane/layout.h"

#include "pane/walker.h"
#include "platform/memory.h"

#include <algorithm>
#include <cstring>

namespace pane {

void LineIndex::clear()
{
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
    // Counting every LF gives an upper bound on the new lines, so the loop below never
    // reallocates.
    reserveFor(std::size_t(std::count(data + from, data + size, '\n')));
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

void LineIndex::reserveFor(std::size_t moreLines)
{
    const std::size_t needed = starts_.size() + moreLines;
    if (needed <= starts_.capacity())
        return;
    // One allocation for a whole novel's lines: growing by doubling would copy the index
    // again and again and touch fresh pages each time, which costs more than the scan.
    starts_.reserve(std::max(needed, 2 * starts_.capacity()));
    platform::preferLargePages(starts_.data(), starts_.capacity() * sizeof(qsizetype));
}

qsizetype LineIndex::lineOf(qsizetype offset) const
{
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return qsizetype(it - starts_.begin()) - 1;
}

qsizetype DisplayLines::breakAfter(qsizetype start, qsizetype lineEnd) const
{
    if (width_ <= 0)
        return lineEnd;
    qsizetype brk = start;
    // With characters 10 wide and a width of 35, "ab cde" breaks at 3, after the blank, and
    // "abcde" at 3 too, before the d. The test against start lets a first character wider than the
    // pane stay, so each call moves forward and countUntil() ends.
    for (CharWalker c(*bytes_, *metrics_, start, lineEnd); !c.atEnd(); c.next()) {
        // Blanks hang past the edge; anything else that does not fit starts the next line.
        if (c.x() + c.advance() > width_ && !c.isBlank() && c.pos() > start)
            return brk > start ? brk : c.pos();
        if (c.isBlank())
            brk = c.pos() + c.length();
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
    countedLines_ = 0;
    checkpoints_.clear();
}

bool DisplayLines::extend(const QByteArray& bytes, const LineIndex& index,
                          const CharMetrics& metrics, qsizetype firstNewLine)
{
    // The cached counts hold only for the same three objects; on false the caller has to
    // rebuild().
    if (bytes_ != &bytes || index_ != &index || metrics_ != &metrics)
        return false;
    if (!wrapping() || countedLines_ <= firstNewLine)
        return true;
    // Display lines before firstNewLine are kept, so those lines must be unchanged. Checkpoints
    // below n stay: n = 65 keeps two (0 and 64), n = 64 keeps one, as recounting adds the one for
    // 64 again.
    const qsizetype n = lineOf(index.start(firstNewLine));
    count_ = n;
    countedLines_ = firstNewLine;
    checkpoints_.resize(std::size_t((n + kStride - 1) / kStride));
    return true;
}

bool DisplayLines::countMore(qsizetype bytes)
{
    if (!wrapping())
        return true;
    const LineIndex& index = *index_;
    if (countedLines_ < index.count()) {
        const qsizetype from = index.start(countedLines_);
        const qsizetype last = index.lineOf(std::min(from + bytes, index.end(index.count() - 1)));
        // At least one line is counted even when it is longer than bytes, so repeated calls reach
        // the end.
        countUntil(std::max(last, countedLines_ + 1), -1);
    }
    return countedLines_ == index.count();
}

// A negative displayLines sets no limit. Counting stops only between lines of the text, so count_
// may pass displayLines.
void DisplayLines::countUntil(qsizetype lines, qsizetype displayLines) const
{
    const LineIndex& index = *index_;
    lines = std::min(lines, index.count());
    while (countedLines_ < lines && (displayLines < 0 || count_ < displayLines)) {
        const qsizetype end = index.end(countedLines_);
        qsizetype p = index.start(countedLines_);
        // The body runs once even for an empty line, which still takes up one display line.
        do {
            if (count_ % kStride == 0)
                checkpoints_.push_back(p);
            ++count_;
            p = breakAfter(p, end);
        } while (p < end);
        ++countedLines_;
    }
}

qsizetype DisplayLines::count() const
{
    // Before the first rebuild() there is no index, and the answer is the one line of an empty
    // text.
    if (!wrapping())
        return index_ ? index_->count() : 1;
    countUntil(index_->count(), -1);
    return count_;
}

DisplayLines::Line DisplayLines::line(qsizetype n) const
{
    const LineIndex& index = *index_;
    if (!wrapping())
        return {index.start(n), index.end(n), n};
    if (n >= count_)
        countUntil(index.count(), n + 1);
    const qsizetype start = checkpoints_[std::size_t(n / kStride)];
    const qsizetype logical = index.lineOf(start);
    Line l{start, breakAfter(start, index.end(logical)), logical};
    for (qsizetype i = n % kStride; i > 0; --i)
        l = next(l);
    return l;
}

// Must not be called on the last display line, as there is no following start to read; isLast()
// tells.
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
    countUntil(index.lineOf(offset) + 1, -1);
    // Checkpoints ascend, so the search lands on the nearest one at or before offset and the walk
    // stays within one stride.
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

DisplayLines::Line DisplayLines::lineAt(qsizetype offset) const
{
    const LineIndex& index = *index_;
    const qsizetype logical = index.lineOf(offset);
    const qsizetype lineEnd = index.end(logical);
    Line l{index.start(logical), breakAfter(index.start(logical), lineEnd), logical};
    // At a break the offset moves on to the next piece; at the line's own end it stays on the
    // last.
    while (l.end < lineEnd && l.end <= offset)
        l = next(l);
    return l;
}

std::int64_t lineWidth(const QByteArray& bytes, const LineIndex& index, const CharMetrics& metrics,
                       qsizetype line)
{
    CharWalker c(bytes, metrics, index.start(line), index.end(line));
    while (!c.atEnd())
        c.next();
    return c.x();
}

std::int64_t xOf(const QByteArray& bytes, const CharMetrics& metrics, const DisplayLines::Line& line,
                 qsizetype offset)
{
    CharWalker c(bytes, metrics, line.start, line.end);
    // An offset inside a two-byte character gives the x of the character after it.
    while (!c.atEnd() && c.pos() < offset)
        c.next();
    return c.x();
}

qsizetype offsetAtX(const QByteArray& bytes, const CharMetrics& metrics, const DisplayLines::Line& line,
                    std::int64_t x)
{
    for (CharWalker c(bytes, metrics, line.start, line.end); !c.atEnd(); c.next()) {
        // The middle of a character decides: one 640 wide at x 0 gives its own start for 319 and
        // the next boundary for 320.
        if (x < c.x() + c.advance() / 2)
            return c.pos();
    }
    return line.end;
}

}  // namespace pane
