#include "pane/pane.h"

#include "pane/access.h"
#include "pane/renderer.h"
#include "pane/walker.h"
#include "platform/usererror.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>
#include <utility>

namespace pane {
namespace {

constexpr int kMarginX = 4;
constexpr int kMarginY = 2;
// The count after a resize runs in slices this long, so input and painting go on.
constexpr int kSliceMs = 8;
constexpr qsizetype kSliceStepBytes = 256 * 1024;
// Text changes reach screen readers with their text, as from Qt's own text widgets, up to
// this size. A novel would not fit in one message of the accessibility bus (D-Bus caps a
// message at 128 MiB), and no screen reader reads a novel out of an event: a larger change
// is told by the caret's event alone, and the reader asks for the text it wants.
constexpr qsizetype kSpokenChangeBytes = 1024 * 1024;
// Screen readers count in characters: the count is kept at every this many lines, so an
// offset is found without walking the whole text each time.
constexpr qsizetype kCharCheckpointLines = 1024;

// "돋움" where the system has it, otherwise another installed font that covers Hangul.
QFont paneFont()
{
    static const QString family = [] {
        const QStringList korean = QFontDatabase::families(QFontDatabase::Korean);
        for (const QString& name : {QStringLiteral("돋움"), QStringLiteral("Dotum"),
                                    QStringLiteral("NanumGothic"), QStringLiteral("NanumGothicCoding"),
                                    QStringLiteral("Noto Sans CJK KR"), QStringLiteral("UnDotum")}) {
            if (korean.contains(name))
                return name;
        }
        return korean.isEmpty() ? QString() : korean.first();
    }();
    QFont font(family);
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    // The pane measures characters one by one; pairs drawn closer would drift from that.
    font.setKerning(false);
    return font;
}

// Both panes, and every window a batch or a test makes, share the measured characters.
std::shared_ptr<CharMetrics> metricsFor(const QFont& font, quill::Encoding encoding)
{
    static QHash<QString, std::shared_ptr<CharMetrics>> cache[2];
    const bool utf8 = encoding == quill::Encoding::Utf8;
    std::shared_ptr<CharMetrics>& m = cache[utf8][font.key()];
    if (!m)
        m = std::make_shared<CharMetrics>(font, utf8 ? quill::Encoding::Utf8 : quill::Encoding::Cp949);
    return m;
}

int clampInt(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, 0, INT_MAX));
}

bool isCrLf(const QByteArray& b, qsizetype p)
{
    return p + 1 < b.size() && b[p] == '\r' && b[p + 1] == '\n';
}

}  // namespace

TextPane::TextPane(QWidget* parent) : QAbstractScrollArea(parent)
{
    installAccessibility();
    setFont(paneFont());
    metrics_ = metricsFor(font(), quill::Encoding::Cp949);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Qt::white);
    setPalette(pal);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    counter_.setInterval(0);
    connect(&counter_, &QTimer::timeout, this, &TextPane::countSlice);
    textChanged();
}

TextPane::~TextPane() = default;

void TextPane::setText(QByteArray bytes, quill::Encoding encoding)
{
    if (bytes.size() > kCapacity)
        throw platform::UserError::memoCapacity();
    // Read in the old encoding before it changes.
    std::optional<QString> removed = spokenChange(0);
    if (encoding != this->encoding())
        metrics_ = metricsFor(font(), encoding);
    bytes_ = std::move(bytes);
    index_.rebuild(bytes_);
    textChanged();
    announceChange(0, std::move(removed), spokenChange(0));
    announceCaret();
}

void TextPane::clear()
{
    std::optional<QString> removed = spokenChange(0);
    bytes_ = QByteArray();
    index_.clear();
    textChanged();
    announceChange(0, std::move(removed), QString());
    announceCaret();
}

void TextPane::addLine(QByteArray line)
{
    if (bytes_.size() + line.size() + 2 > kCapacity)
        throw platform::UserError::memoCapacity();
    const qsizetype oldSize = bytes_.size();
    const qsizetype changedLine = index_.count() - 1;
    const qsizetype at = QAccessible::isActive() ? charOffset(oldSize) : 0;
    // A whole result arrives as one line: taking it over spares copying a novel.
    if (bytes_.isEmpty())
        bytes_ = std::move(line);
    else
        bytes_.append(line);
    bytes_.append("\r\n");
    index_.extend(bytes_, oldSize);
    if (linesValid_ && !lines_.extend(bytes_, index_, *metrics_, changedLine))
        linesValid_ = false;
    if (changedLine < qsizetype(measured_.size()))
        measured_[std::size_t(changedLine)] = false;
    // Only lines before the changed one keep their counts.
    charsAt_.resize(std::min<std::size_t>(charsAt_.size(), std::size_t(changedLine / kCharCheckpointLines + 1)));
    relayout();
    if (!announceChange(at, QString(), spokenChange(oldSize)))
        announceCaret();
}

void TextPane::textChanged()
{
    forgetPendingTop();
    linesValid_ = false;
    forgetWidths();
    charsAt_.clear();
    anchor_ = cursor_ = 0;
    goalX_ = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    relayout();
}

std::optional<QString> TextPane::spokenChange(qsizetype from) const
{
    if (!QAccessible::isActive() || bytes_.size() - from > kSpokenChangeBytes)
        return std::nullopt;
    return displayText(from, bytes_.size());
}

// Qt's accessibility bridges read the changed range and texts from the event's own class.
// False when the change was too large to tell.
bool TextPane::announceChange(qsizetype at, std::optional<QString> removed, std::optional<QString> inserted)
{
    if (!QAccessible::isActive() || !removed || !inserted)
        return false;
    const int position = int(at);
    if (removed->isEmpty() && !inserted->isEmpty()) {
        QAccessibleTextInsertEvent event(this, position, *inserted);
        QAccessible::updateAccessibility(&event);
    } else if (!removed->isEmpty() && inserted->isEmpty()) {
        QAccessibleTextRemoveEvent event(this, position, *removed);
        QAccessible::updateAccessibility(&event);
    } else if (!removed->isEmpty()) {
        QAccessibleTextUpdateEvent event(this, position, *removed, *inserted);
        QAccessible::updateAccessibility(&event);
    }
    return true;
}

// A new text puts the caret at its start, as in Qt's own text widgets; a screen reader reads
// on from there.
void TextPane::announceCaret()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(this, int(charOffset(cursor_)));
    QAccessible::updateAccessibility(&event);
}

const DisplayLines& TextPane::lines() const
{
    // A resize of a hidden pane reaches no handler; the width is checked here instead.
    if (linesValid_ && wrap_ && lines_.width() != std::int64_t(wrapWidth()) * 64)
        linesValid_ = false;
    if (!linesValid_) {
        lines_.rebuild(bytes_, index_, *metrics_, wrap_ ? std::int64_t(wrapWidth()) * 64 : 0);
        linesValid_ = true;
    }
    return lines_;
}

qsizetype TextPane::lineCount() const
{
    if (bytes_.isEmpty())
        return 0;
    const qsizetype n = lines().count();
    return bytes_.endsWith("\r\n") ? n - 1 : n;
}

// A hidden pane gets its resize events only when shown; its viewport is laid out now so
// that counts and scroll ranges already follow its size.
void TextPane::layoutViewport() const
{
    if (!testAttribute(Qt::WA_PendingResizeEvent))
        return;
    auto* self = const_cast<TextPane*>(this);
    self->setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent event(size(), size());
    QCoreApplication::sendEvent(self, &event);
}

int TextPane::wrapWidth() const
{
    layoutViewport();
    return std::max(1, viewport()->width() - 2 * kMarginX);
}

int TextPane::lineHeight() const
{
    return std::max(1, fontMetrics().lineSpacing());
}

int TextPane::visibleLines() const
{
    layoutViewport();
    return std::max(1, (viewport()->height() - kMarginY) / lineHeight());
}

void TextPane::setWordWrap(bool on)
{
    if (on == wrap_)
        return;
    const qsizetype topOffset =
        topPending_ ? topOffset_ : lines().line(std::min(topLine(), lines().count() - 1)).start;
    forgetPendingTop();
    wrap_ = on;
    linesValid_ = false;
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setValue(0);
    relayout();
    verticalScrollBar()->setValue(clampInt(lines().lineOf(topOffset)));
}

void TextPane::relayout()
{
    if (held_)
        return;
    updateScrollBars();
    viewport()->update();
}

void TextPane::forgetWidths()
{
    widest_ = 0;
    measured_.clear();
}

// The horizontal range covers the lines shown so far, as in Qt's own text views: measuring
// every line of a novel up front would cost more than the rest of showing it.
bool TextPane::noteWidth(qsizetype line) const
{
    if (measured_.size() != std::size_t(index_.count()))
        measured_.resize(std::size_t(index_.count()));
    if (measured_[std::size_t(line)])
        return false;
    measured_[std::size_t(line)] = true;
    const std::int64_t width = pane::lineWidth(bytes_, index_, *metrics_, line);
    if (width <= widest_)
        return false;
    widest_ = width;
    return true;
}

void TextPane::updateScrollBars()
{
    const DisplayLines& d = lines();
    const int vis = visibleLines();
    const bool settling = topPending_;
    forgetPendingTop();
    verticalScrollBar()->setRange(0, clampInt(d.count() - vis));
    verticalScrollBar()->setPageStep(vis);
    if (settling) {
        verticalScrollBar()->setValue(clampInt(d.lineOf(topOffset_)));
        emit linesCounted();
    }
    if (wrap_) {
        horizontalScrollBar()->setRange(0, 0);
        return;
    }
    const int content = clampInt((widest_ + 63) / 64 + 2 * kMarginX + fontMetrics().averageCharWidth());
    horizontalScrollBar()->setRange(0, std::max(0, content - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void TextPane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Re-wrapping keeps the line at the top in view. Only the lines on screen are broken
    // now: counting a whole novel's display lines on every step of dragging the window's
    // edge would make it stutter, so the rest are counted between events.
    const std::int64_t width = std::int64_t(wrapWidth()) * 64;
    if (wrap_ && linesValid_ && (topPending_ || lines_.width() != width)) {
        if (lines_.width() != width) {
            const qsizetype topOffset = topPending_ ? topOffset_ : lines_.line(topLine()).start;
            lines_.rebuild(bytes_, index_, *metrics_, width);
            topOffset_ = lines_.lineAt(topOffset).start;
            topPending_ = true;
        }
        verticalScrollBar()->setPageStep(visibleLines());
        counter_.start();
        viewport()->update();
        return;
    }
    relayout();
}

void TextPane::countSlice()
{
    // Picks up a width the pane took while hidden before counting on.
    lines();
    QElapsedTimer slice;
    slice.start();
    while (!lines_.countMore(kSliceStepBytes)) {
        if (slice.elapsed() >= kSliceMs)
            return;
    }
    counter_.stop();
    relayout();
}

void TextPane::forgetPendingTop()
{
    topPending_ = false;
    counter_.stop();
}

qsizetype TextPane::topLine() const
{
    return topPending_ ? lines().lineOf(topOffset_) : verticalScrollBar()->value();
}

void TextPane::scrollContentsBy(int, int dy)
{
    // A scroll while the count runs moves on from the line at the top, whose number is
    // known once counted.
    if (topPending_) {
        updateScrollBars();
        verticalScrollBar()->setValue(verticalScrollBar()->value() - dy);
    }
    viewport()->update();
}

void TextPane::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        metrics_ = metricsFor(font(), encoding());
        linesValid_ = false;
        forgetWidths();
        relayout();
    }
}

void TextPane::holdRepaint()
{
    if (held_++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void TextPane::releaseRepaint()
{
    if (held_ == 0 || --held_ > 0)
        return;
    viewport()->setUpdatesEnabled(true);
    relayout();
}

// Selection

void TextPane::setSelection(qsizetype byteStart, qsizetype byteLength)
{
    const qsizetype start = std::clamp<qsizetype>(byteStart, 0, bytes_.size());
    anchor_ = start;
    cursor_ = std::clamp<qsizetype>(start + std::max<qsizetype>(byteLength, 0), 0, bytes_.size());
    goalX_ = -1;
    notifySelection();
}

void TextPane::clearSelection()
{
    if (anchor_ == cursor_)
        return;
    anchor_ = cursor_;
    notifySelection();
}

qsizetype TextPane::selectionStart() const
{
    return std::min(anchor_, cursor_);
}

qsizetype TextPane::selectionLength() const
{
    return std::abs(cursor_ - anchor_);
}

void TextPane::selectAll()
{
    anchor_ = 0;
    cursor_ = bytes_.size();
    goalX_ = -1;
    notifySelection();
}

void TextPane::notifySelection()
{
    viewport()->update();
    emit selectionChanged();
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, int(charOffset(selectionStart())),
                                            int(charOffset(selectionStart() + selectionLength())));
        event.setCursorPosition(int(charOffset(cursor_)));
        QAccessible::updateAccessibility(&event);
        // As Qt's own text widgets: a selection made by a command moves the caret too.
        QAccessibleTextCursorEvent caret(this, event.cursorPosition());
        QAccessible::updateAccessibility(&caret);
    }
}

QString TextPane::selectedText() const
{
    return displayText(selectionStart(), selectionStart() + selectionLength());
}

void TextPane::copy() const
{
    if (selectionLength() > 0)
        QGuiApplication::clipboard()->setText(selectedText());
}

void TextPane::ensureSelectionEndVisible()
{
    ensureVisible(cursor_);
}

void TextPane::scrollToTop()
{
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void TextPane::ensureVisible(qsizetype offset)
{
    if (!held_ || topPending_)
        updateScrollBars();
    const DisplayLines& d = lines();
    const qsizetype n = d.lineOf(offset);
    const int vis = visibleLines();
    if (n < topLine())
        verticalScrollBar()->setValue(clampInt(n));
    else if (n >= topLine() + vis)
        verticalScrollBar()->setValue(clampInt(n - vis + 1));
    if (wrap_)
        return;
    if (noteWidth(n))
        updateScrollBars();
    const std::int64_t x = xOf(bytes_, *metrics_, d.line(n), offset) / 64;
    const int left = horizontalScrollBar()->value();
    const int width = viewport()->width() - 2 * kMarginX;
    if (x < left || x > left + width)
        horizontalScrollBar()->setValue(clampInt(x - width * 3 / 4));
}

// Geometry of characters

qsizetype TextPane::offsetAt(QPoint point) const
{
    const DisplayLines& d = lines();
    const qsizetype row = point.y() < kMarginY ? -1 : (point.y() - kMarginY) / lineHeight();
    const qsizetype n = std::clamp<qsizetype>(topLine() + row, 0, d.count() - 1);
    const int left = wrap_ ? 0 : horizontalScrollBar()->value();
    return offsetAtX(bytes_, *metrics_, d.line(n), std::int64_t(point.x() - kMarginX + left) * 64);
}

QRect TextPane::characterRect(qsizetype offset) const
{
    const DisplayLines& d = lines();
    const qsizetype n = d.lineOf(offset);
    const DisplayLines::Line line = d.line(n);
    const std::int64_t x0 = xOf(bytes_, *metrics_, line, offset);
    std::int64_t x1 = x0 + metrics_->space();
    if (offset < line.end)
        x1 = xOf(bytes_, *metrics_, line, offset + CharWalker(bytes_, *metrics_, offset, line.end).length());
    const int left = wrap_ ? 0 : horizontalScrollBar()->value();
    const int x = int(x0 / 64) + kMarginX - left;
    const int y = int(n - topLine()) * lineHeight() + kMarginY;
    return QRect(x, y, std::max(1, int((x1 - x0) / 64)), lineHeight());
}

// Character offsets for assistive technology

// Characters of the lines from `from` up to `to`, each with its line break.
qsizetype TextPane::charsOfLines(qsizetype from, qsizetype to) const
{
    qsizetype chars = 0;
    for (qsizetype l = from; l < to; ++l) {
        for (CharWalker c(bytes_, *metrics_, index_.start(l), index_.end(l)); !c.atEnd(); c.next())
            ++chars;
        ++chars;
    }
    return chars;
}

// The last kept count at or before both limits, counting on as far as they reach.
qsizetype TextPane::checkpointBefore(qsizetype byteLimit, qsizetype charLimit) const
{
    if (charsAt_.empty())
        charsAt_.push_back(0);
    const auto fits = [&](qsizetype k) {
        return index_.start(k * kCharCheckpointLines) <= byteLimit && charsAt_[std::size_t(k)] <= charLimit;
    };
    for (;;) {
        const qsizetype k = qsizetype(charsAt_.size()) - 1;
        const qsizetype next = (k + 1) * kCharCheckpointLines;
        if (!fits(k) || next >= index_.count())
            break;
        charsAt_.push_back(charsAt_.back() + charsOfLines(k * kCharCheckpointLines, next));
    }
    qsizetype low = 0;  // fits
    qsizetype high = qsizetype(charsAt_.size());
    while (high - low > 1) {
        const qsizetype mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

// Walks to whichever limit comes first; each line's characters count, then one for its
// CR LF. Returns the bytes and the characters walked.
std::pair<qsizetype, qsizetype> TextPane::walkTo(qsizetype byteLimit, qsizetype charLimit) const
{
    const qsizetype checkpoint = checkpointBefore(byteLimit, charLimit);
    qsizetype chars = charsAt_[std::size_t(checkpoint)];
    for (qsizetype l = checkpoint * kCharCheckpointLines;; ++l) {
        CharWalker c(bytes_, *metrics_, index_.start(l), index_.end(l));
        for (; !c.atEnd() && c.pos() < byteLimit && chars < charLimit; c.next())
            ++chars;
        if (c.pos() >= byteLimit || chars >= charLimit || l + 1 == index_.count())
            return {c.pos(), chars};
        ++chars;
    }
}

qsizetype TextPane::charOffset(qsizetype target) const
{
    return walkTo(target, std::numeric_limits<qsizetype>::max()).second;
}

qsizetype TextPane::byteOffset(qsizetype target) const
{
    return walkTo(std::numeric_limits<qsizetype>::max(), target).first;
}

QString TextPane::displayText(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, bytes_.size());
    to = std::clamp<qsizetype>(to, from, bytes_.size());
    QString text;
    text.reserve(to - from);
    for (qsizetype p = from; p < to;) {
        const qsizetype l = index_.lineOf(p);
        const qsizetype end = index_.end(l);
        // Only a line before a CR LF ends short of the text.
        if (p >= end) {
            text += u'\n';
            p = index_.start(l + 1);
            continue;
        }
        CharWalker c(bytes_, *metrics_, p, end);
        for (; !c.atEnd() && c.pos() < to; c.next())
            // Control characters are drawn as blanks but copied as they are.
            if (c.byte() < 0x80)
                text += QChar(c.byte());
            else
                c.appendTo(text);
        p = c.pos();
    }
    return text;
}

// Painting

void TextPane::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    p.setFont(font());
    const DisplayLines& d = lines();
    const int lh = lineHeight();
    const QRect area = event->rect();
    // Right after a resize the line at the top is found from its start, without the count.
    DisplayLines::Line first;
    if (topPending_) {
        first = d.lineAt(topOffset_);
    } else {
        if (topLine() >= d.count())
            return;
        first = d.line(topLine());
    }
    const int skip = std::max(0, (area.top() - kMarginY) / lh);
    for (int i = 0; i < skip; ++i) {
        if (d.isLast(first))
            return;
        first = d.next(first);
    }
    PaintView view;
    view.first = first;
    view.top = kMarginY + skip * lh;
    view.bottom = area.bottom();
    view.marginX = kMarginX;
    view.lineHeight = lh;
    view.ascent = fontMetrics().ascent();
    view.left = wrap_ ? 0 : horizontalScrollBar()->value();
    view.width = viewport()->width();
    view.selFrom = selectionStart();
    view.selTo = selectionStart() + selectionLength();
    view.caret = hasFocus() ? cursor_ : -1;
    view.text = palette().color(QPalette::Text);
    view.highlight = palette().color(QPalette::Highlight);
    const auto [firstShown, lastShown] = Renderer(bytes_, *metrics_, d).paint(p, view);
    if (wrap_)
        return;
    bool widened = false;
    for (qsizetype l = firstShown; l <= lastShown; ++l)
        widened |= noteWidth(l);
    // Queued, so it may find the pane wrapped and counting by then: that count sets the
    // scroll bars when it is done.
    if (widened)
        QMetaObject::invokeMethod(
            this, [this] { if (!topPending_) updateScrollBars(); }, Qt::QueuedConnection);
}

// Keyboard and mouse

qsizetype TextPane::stepLeft(qsizetype offset) const
{
    if (offset <= 0)
        return 0;
    if (offset >= 2 && isCrLf(bytes_, offset - 2))
        return offset - 2;
    const qsizetype l = index_.lineOf(offset);
    CharWalker c(bytes_, *metrics_, index_.start(l), index_.end(l));
    while (!c.atEnd() && c.pos() + c.length() < offset)
        c.next();
    return c.pos();
}

qsizetype TextPane::stepRight(qsizetype offset) const
{
    if (offset >= bytes_.size())
        return bytes_.size();
    if (isCrLf(bytes_, offset))
        return offset + 2;
    const qsizetype l = index_.lineOf(offset);
    return offset + CharWalker(bytes_, *metrics_, offset, std::max(offset + 1, index_.end(l))).length();
}

qsizetype TextPane::verticalMove(qsizetype offset, qsizetype by)
{
    const DisplayLines& d = lines();
    const qsizetype n = d.lineOf(offset);
    if (goalX_ < 0)
        goalX_ = xOf(bytes_, *metrics_, d.line(n), offset);
    const qsizetype target = std::clamp<qsizetype>(n + by, 0, d.count() - 1);
    return offsetAtX(bytes_, *metrics_, d.line(target), goalX_);
}

void TextPane::moveCursor(qsizetype to, bool extend)
{
    cursor_ = std::clamp<qsizetype>(to, 0, bytes_.size());
    if (!extend)
        anchor_ = cursor_;
    notifySelection();
    ensureVisible(cursor_);
}

void TextPane::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const DisplayLines& d = lines();
    qsizetype to = -1;
    bool keepGoal = false;
    switch (event->key()) {
    case Qt::Key_Left:
        to = !extend && anchor_ != cursor_ ? selectionStart() : stepLeft(cursor_);
        break;
    case Qt::Key_Right:
        to = !extend && anchor_ != cursor_ ? selectionStart() + selectionLength() : stepRight(cursor_);
        break;
    case Qt::Key_Up:
        to = verticalMove(cursor_, -1);
        keepGoal = true;
        break;
    case Qt::Key_Down:
        to = verticalMove(cursor_, 1);
        keepGoal = true;
        break;
    case Qt::Key_PageUp:
        to = verticalMove(cursor_, -visibleLines());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - visibleLines());
        keepGoal = true;
        break;
    case Qt::Key_PageDown:
        to = verticalMove(cursor_, visibleLines());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + visibleLines());
        keepGoal = true;
        break;
    case Qt::Key_Home:
        to = ctrl ? 0 : d.line(d.lineOf(cursor_)).start;
        break;
    case Qt::Key_End:
        to = ctrl ? bytes_.size() : d.line(d.lineOf(cursor_)).end;
        break;
    default:
        // Read-only: typing changes nothing, and shortcuts of the window still reach it.
        event->ignore();
        return;
    }
    const std::int64_t goal = goalX_;
    moveCursor(to, extend);
    goalX_ = keepGoal ? goal : -1;
}

void TextPane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    goalX_ = -1;
    dragging_ = true;
    moveCursor(offsetAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TextPane::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    moveCursor(offsetAt(event->position().toPoint()), true);
}

void TextPane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && selectionLength() > 0)
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TextPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype at = offsetAt(event->position().toPoint());
    const qsizetype l = index_.lineOf(at);
    // A word is a run of characters between blanks.
    qsizetype wordStart = index_.start(l);
    qsizetype wordEnd = index_.end(l);
    for (CharWalker c(bytes_, *metrics_, index_.start(l), index_.end(l)); !c.atEnd(); c.next()) {
        if (!c.isBlank())
            continue;
        if (c.pos() < at) {
            wordStart = c.pos() + c.length();
        } else {
            wordEnd = c.pos();
            break;
        }
    }
    anchor_ = wordStart;
    moveCursor(wordEnd, true);
}

void TextPane::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TextPane::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

QMenu* TextPane::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    QAction* copyAction = menu->addAction(QStringLiteral("복사"), this, &TextPane::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(selectionLength() > 0);
    menu->addSeparator();
    QAction* all = menu->addAction(QStringLiteral("모두 선택"), this, &TextPane::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!bytes_.isEmpty());
    return menu;
}

void TextPane::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
}

}  // namespace pane
