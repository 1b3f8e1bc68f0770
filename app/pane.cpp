#include "app/pane.h"

#include "platform/usererror.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace app {

void installPaneAccessibility();

namespace {

constexpr int kMarginX = 4;
constexpr int kMarginY = 2;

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
std::shared_ptr<CharMetrics> metricsFor(const QFont& font)
{
    static QHash<QString, std::shared_ptr<CharMetrics>> cache;
    std::shared_ptr<CharMetrics>& m = cache[font.key()];
    if (!m)
        m = std::make_shared<CharMetrics>(font);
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
    installPaneAccessibility();
    setFont(paneFont());
    metrics_ = metricsFor(font());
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
    textChanged();
}

TextPane::~TextPane() = default;

void TextPane::setText(QByteArray bytes)
{
    if (bytes.size() > kPaneCapacity)
        throw platform::UserError::memoCapacity();
    bytes_ = std::move(bytes);
    index_.rebuild(bytes_);
    textChanged();
}

void TextPane::clear()
{
    bytes_ = QByteArray();
    index_.clear();
    textChanged();
}

void TextPane::addLine(QByteArray line)
{
    if (bytes_.size() + line.size() + 2 > kPaneCapacity)
        throw platform::UserError::memoCapacity();
    const qsizetype oldSize = bytes_.size();
    const qsizetype changedLine = index_.count() - 1;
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
    relayout();
}

void TextPane::textChanged()
{
    linesValid_ = false;
    forgetWidths();
    anchor_ = cursor_ = 0;
    goalX_ = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    relayout();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&event);
    }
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
    const qsizetype topOffset = lines().line(std::min(topLine(), lines().count() - 1)).start;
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
    const std::int64_t width = app::lineWidth(bytes_, index_, *metrics_, line);
    if (width <= widest_)
        return false;
    widest_ = width;
    return true;
}

void TextPane::updateScrollBars()
{
    const DisplayLines& d = lines();
    const int vis = visibleLines();
    verticalScrollBar()->setRange(0, clampInt(d.count() - vis));
    verticalScrollBar()->setPageStep(vis);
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
    // Re-wrapping keeps the line at the top in view.
    if (wrap_ && linesValid_ && lines_.width() != std::int64_t(wrapWidth()) * 64) {
        const qsizetype topOffset = lines_.line(topLine()).start;
        relayout();
        verticalScrollBar()->setValue(clampInt(lines().lineOf(topOffset)));
        return;
    }
    relayout();
}

void TextPane::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TextPane::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        metrics_ = metricsFor(font());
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
    if (!held_)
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
    const std::int64_t x = xOf(d.line(n), offset) / 64;
    const int left = horizontalScrollBar()->value();
    const int width = viewport()->width() - 2 * kMarginX;
    if (x < left || x > left + width)
        horizontalScrollBar()->setValue(clampInt(x - width * 3 / 4));
}

// Geometry of characters

std::int64_t TextPane::xOf(const DisplayLines::Line& line, qsizetype offset) const
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_.constData());
    const unsigned char* end = s + line.end;
    std::int64_t x = 0;
    for (qsizetype p = line.start; p < offset && p < line.end;) {
        const PaneChar c = metrics_->at(s + p, end);
        x += s[p] == '\t' ? metrics_->tabAdvance(x) : c.advance;
        p += c.length;
    }
    return x;
}

qsizetype TextPane::offsetAtX(const DisplayLines::Line& line, std::int64_t x) const
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_.constData());
    const unsigned char* end = s + line.end;
    std::int64_t at = 0;
    for (qsizetype p = line.start; p < line.end;) {
        const PaneChar c = metrics_->at(s + p, end);
        const std::int64_t advance =
            s[p] == '\t' ? metrics_->tabAdvance(at) : c.advance;
        if (x < at + advance / 2)
            return p;
        at += advance;
        p += c.length;
    }
    return line.end;
}

qsizetype TextPane::offsetAt(QPoint point) const
{
    const DisplayLines& d = lines();
    const qsizetype row = point.y() < kMarginY ? -1 : (point.y() - kMarginY) / lineHeight();
    const qsizetype n = std::clamp<qsizetype>(topLine() + row, 0, d.count() - 1);
    const int left = wrap_ ? 0 : horizontalScrollBar()->value();
    return offsetAtX(d.line(n), std::int64_t(point.x() - kMarginX + left) * 64);
}

QRect TextPane::characterRect(qsizetype offset) const
{
    const DisplayLines& d = lines();
    const qsizetype n = d.lineOf(offset);
    const DisplayLines::Line line = d.line(n);
    const std::int64_t x0 = xOf(line, offset);
    std::int64_t x1 = x0 + metrics_->space();
    if (offset < line.end)
        x1 = xOf(line, offset + metrics_->at(reinterpret_cast<const unsigned char*>(bytes_.constData()) + offset,
                                             reinterpret_cast<const unsigned char*>(bytes_.constData()) + line.end)
                                    .length);
    const int left = wrap_ ? 0 : horizontalScrollBar()->value();
    const int x = int(x0 / 64) + kMarginX - left;
    const int y = int(n - topLine()) * lineHeight() + kMarginY;
    return QRect(x, y, std::max(1, int((x1 - x0) / 64)), lineHeight());
}

// Character offsets for assistive technology

qsizetype TextPane::charOffset(qsizetype target) const
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_.constData());
    const unsigned char* end = s + bytes_.size();
    qsizetype chars = 0;
    for (qsizetype p = 0; p < target && p < bytes_.size(); ++chars)
        p += isCrLf(bytes_, p) ? 2 : metrics_->at(s + p, end).length;
    return chars;
}

qsizetype TextPane::byteOffset(qsizetype target) const
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_.constData());
    const unsigned char* end = s + bytes_.size();
    qsizetype p = 0;
    for (qsizetype chars = 0; chars < target && p < bytes_.size(); ++chars)
        p += isCrLf(bytes_, p) ? 2 : metrics_->at(s + p, end).length;
    return p;
}

QString TextPane::displayText(qsizetype from, qsizetype to) const
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_.constData());
    const unsigned char* end = s + bytes_.size();
    from = std::clamp<qsizetype>(from, 0, bytes_.size());
    to = std::clamp<qsizetype>(to, from, bytes_.size());
    QString text;
    text.reserve(to - from);
    for (qsizetype p = from; p < to;) {
        if (isCrLf(bytes_, p)) {
            text += u'\n';
            p += 2;
            continue;
        }
        const PaneChar c = metrics_->at(s + p, end);
        // Control characters are drawn as blanks but copied as they are.
        text += s[p] < 0x80 ? QChar(s[p]) : QChar(c.unit);
        p += c.length;
    }
    return text;
}

// Painting

void TextPane::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    p.setFont(font());
    p.setPen(palette().color(QPalette::Text));
    const DisplayLines& d = lines();
    const int lh = lineHeight();
    const int left = wrap_ ? 0 : horizontalScrollBar()->value();
    const QRect area = event->rect();
    const qsizetype first = topLine() + std::max(0, (area.top() - kMarginY) / lh);
    if (first >= d.count())
        return;
    const qsizetype caretLine = hasFocus() ? d.lineOf(cursor_) : -1;
    bool widened = false;
    DisplayLines::Line line = d.line(first);
    for (qsizetype n = first;; ++n) {
        const int y = kMarginY + int(n - topLine()) * lh;
        if (y > area.bottom())
            break;
        if (!wrap_)
            widened |= noteWidth(line.logical);
        drawLine(p, line, y, left);
        if (n == caretLine) {
            const int x = int(xOf(line, cursor_) / 64) + kMarginX - left;
            p.fillRect(x, y, 1, lh, palette().color(QPalette::Text));
        }
        if (d.isLast(line))
            break;
        line = d.next(line);
    }
    if (widened)
        QMetaObject::invokeMethod(this, &TextPane::updateScrollBars, Qt::QueuedConnection);
}

void TextPane::drawLine(QPainter& p, const DisplayLines::Line& line, int y, std::int64_t left) const
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_.constData());
    const unsigned char* end = s + line.end;
    const CharMetrics& m = *metrics_;
    const std::int64_t visibleFrom = left * 64;
    const std::int64_t visibleTo = (left + viewport()->width()) * 64;
    const qsizetype selFrom = selectionStart();
    const qsizetype selTo = selFrom + selectionLength();
    const bool breakSelected = selTo > line.end && selFrom <= line.end && line.end < bytes_.size();
    std::int64_t selX0 = -1;
    std::int64_t selX1 = -1;

    QString run;
    std::int64_t runX = 0;
    std::vector<std::pair<std::int64_t, QString>> runs;
    const auto flush = [&] {
        if (!run.isEmpty())
            runs.emplace_back(runX, std::move(run));
        run = QString();
    };

    std::int64_t x = 0;
    qsizetype pos = line.start;
    bool cut = false;
    while (pos < line.end) {
        if (x > visibleTo) {
            cut = true;
            break;
        }
        if (pos == selFrom)
            selX0 = x;
        if (pos == selTo)
            selX1 = x;
        const PaneChar c = m.at(s + pos, end);
        if (s[pos] == '\t') {
            flush();
            x += m.tabAdvance(x);
        } else {
            if (x + c.advance >= visibleFrom) {
                if (run.isEmpty())
                    runX = x;
                run += QChar(c.unit);
            }
            x += c.advance;
        }
        pos += c.length;
    }
    flush();
    if (!cut) {
        if (pos == selFrom)
            selX0 = x;
        if (pos == selTo)
            selX1 = x;
    }

    if (selFrom < selTo && selFrom < std::max(line.end, line.start + 1) && selTo > line.start) {
        const std::int64_t from = selFrom <= line.start ? 0 : selX0 >= 0 ? selX0 : visibleTo;
        std::int64_t to = selTo >= line.end || selX1 < 0 ? x : selX1;
        if (cut && (selTo >= line.end || selX1 < 0))
            to = visibleTo;
        if (breakSelected && !cut)
            to += m.space();
        if (to > from) {
            const QRectF rect(kMarginX + from / 64.0 - left, y, (to - from) / 64.0, lineHeight());
            p.fillRect(rect, palette().color(QPalette::Highlight));
        }
    }

    const int baseline = y + fontMetrics().ascent();
    for (const auto& [rx, text] : runs)
        p.drawText(QPointF(kMarginX + rx / 64.0 - left, baseline), text);
}

// Keyboard and mouse

qsizetype TextPane::stepLeft(qsizetype offset) const
{
    if (offset <= 0)
        return 0;
    if (offset >= 2 && isCrLf(bytes_, offset - 2))
        return offset - 2;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_.constData());
    const qsizetype l = index_.lineOf(offset);
    const unsigned char* end = s + index_.end(l);
    qsizetype p = index_.start(l);
    for (qsizetype next; p < offset; p = next) {
        next = p + metrics_->at(s + p, end).length;
        if (next >= offset)
            break;
    }
    return p;
}

qsizetype TextPane::stepRight(qsizetype offset) const
{
    if (offset >= bytes_.size())
        return bytes_.size();
    if (isCrLf(bytes_, offset))
        return offset + 2;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_.constData());
    const qsizetype l = index_.lineOf(offset);
    return offset + metrics_->at(s + offset, s + std::max(offset + 1, index_.end(l))).length;
}

qsizetype TextPane::verticalMove(qsizetype offset, qsizetype by)
{
    const DisplayLines& d = lines();
    const qsizetype n = d.lineOf(offset);
    if (goalX_ < 0)
        goalX_ = xOf(d.line(n), offset);
    const qsizetype target = std::clamp<qsizetype>(n + by, 0, d.count() - 1);
    return offsetAtX(d.line(target), goalX_);
}

void TextPane::moveCursor(qsizetype to, bool extend)
{
    cursor_ = std::clamp<qsizetype>(to, 0, bytes_.size());
    if (!extend)
        anchor_ = cursor_;
    notifySelection();
    ensureVisible(cursor_);
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, int(charOffset(cursor_)));
        QAccessible::updateAccessibility(&event);
    }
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
    const auto* s = reinterpret_cast<const unsigned char*>(bytes_.constData());
    const unsigned char* end = s + index_.end(l);
    // A word is a run of characters between blanks.
    qsizetype wordStart = index_.start(l);
    qsizetype wordEnd = index_.end(l);
    for (qsizetype p = index_.start(l); p < index_.end(l);) {
        const qsizetype next = p + metrics_->at(s + p, end).length;
        if (s[p] == ' ' || s[p] == '\t') {
            if (p < at)
                wordStart = next;
            else {
                wordEnd = p;
                break;
            }
        }
        p = next;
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

void TextPane::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &TextPane::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(selectionLength() > 0);
    menu.addSeparator();
    QAction* all = menu.addAction(tr("Select All"), this, &TextPane::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!bytes_.isEmpty());
    menu.exec(event->globalPos());
}

}  // namespace app
