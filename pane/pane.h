// A read-only text pane. The bytes, code page 949 or UTF-8, are the truth ("the pane's
// text"); the view only shows them decoded, a CR LF as one line break. Nothing but our code changes the text.
// It lays out only the lines on screen, so a whole novel opens, scrolls and wraps fast.
#pragma once

#include "pane/layout.h"
#include "text/capacity.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QByteArray>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMenu;

namespace pane {

// Bytes one pane holds at most, the limit files are loaded against.
constexpr qsizetype kCapacity = text::kCapacity;

class TextPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextPane(QWidget* parent = nullptr);
    ~TextPane() override;

    const QByteArray& text() const { return bytes_; }
    // Replaces the whole text, in code page 949 or UTF-8; throws platform::UserError past
    // kCapacity.
    void setText(QByteArray bytes, quill::Encoding encoding = quill::Encoding::Cp949);
    // What the text's bytes are decoded as: Cp949 or Utf8.
    quill::Encoding encoding() const
    {
        return metrics_ && metrics_->utf8() ? quill::Encoding::Utf8 : quill::Encoding::Cp949;
    }
    void clear();
    // Appends the line and a CR LF; throws platform::UserError past kCapacity. A line
    // handed over to an empty pane becomes its text without a copy.
    void addLine(QByteArray line);

    // Lines of the text, an empty last line not counted; while wrapping, display lines.
    // Always exact: display lines still being counted are counted first.
    qsizetype lineCount() const;

    // On: wrap at the pane's width with the vertical scroll bar only. Off: no wrapping,
    // both scroll bars.
    void setWordWrap(bool on);
    bool wordWrap() const { return wrap_; }

    // Selection in bytes of text(); start and length fall on character boundaries.
    void setSelection(qsizetype byteStart, qsizetype byteLength);
    void clearSelection();
    qsizetype selectionStart() const;   // bytes
    qsizetype selectionLength() const;  // bytes
    void ensureSelectionEndVisible();
    void scrollToTop();

    // Holds repainting while the text or the display settings change.
    void holdRepaint();
    void releaseRepaint();

    // The selection decoded, line breaks as "\n"; what copy() puts on the clipboard.
    QString selectedText() const;
    void copy() const;
    void selectAll();
    // "복사" and "모두 선택" with their usual shortcuts; the caller owns the menu.
    QMenu* createStandardContextMenu();
    // The caret: the end of the selection that moves, in bytes.
    qsizetype cursorPosition() const { return cursor_; }
    // The first display line at the top of the pane.
    qsizetype topLine() const;
    // Width that lines wrap at, in pixels.
    int wrapWidth() const;

    // Character offsets as assistive technology counts them: one per character, a CR LF
    // counting as one line break.
    qsizetype charOffset(qsizetype byteOffset) const;
    qsizetype byteOffset(qsizetype charOffset) const;
    QString displayText(qsizetype byteStart, qsizetype byteEnd) const;
    // Where the character at a byte offset is drawn, in viewport coordinates.
    QRect characterRect(qsizetype byteOffset) const;
    // The character boundary nearest to a point of the viewport.
    qsizetype offsetAt(QPoint viewportPoint) const;

signals:
    void selectionChanged();
    // A resize re-wraps the lines on screen at once and counts the rest between events;
    // then the vertical scroll bar covers them all and this is sent.
    void linesCounted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void textChanged();
    // The decoded text from a byte on, as a change event carries it; none past the size
    // events carry or while no screen reader listens.
    std::optional<QString> spokenChange(qsizetype from) const;
    bool announceChange(qsizetype at, std::optional<QString> removed, std::optional<QString> inserted);
    void announceCaret();
    qsizetype charsOfLines(qsizetype from, qsizetype to) const;
    qsizetype checkpointBefore(qsizetype byteLimit, qsizetype charLimit) const;
    void relayout();
    const DisplayLines& lines() const;
    void updateScrollBars();
    void countSlice();
    void forgetPendingTop();
    void forgetWidths();
    bool noteWidth(qsizetype line) const;
    void moveCursor(qsizetype to, bool extend);
    void ensureVisible(qsizetype offset);
    void layoutViewport() const;
    int lineHeight() const;
    int visibleLines() const;
    qsizetype stepLeft(qsizetype offset) const;
    qsizetype stepRight(qsizetype offset) const;
    qsizetype verticalMove(qsizetype offset, qsizetype lines);
    void notifySelection();
    std::pair<qsizetype, qsizetype> walkTo(qsizetype byteLimit, qsizetype charLimit) const;

    QByteArray bytes_;
    LineIndex index_;
    std::shared_ptr<CharMetrics> metrics_;
    mutable DisplayLines lines_;
    mutable bool linesValid_ = false;
    mutable std::int64_t widest_ = 0;  // of the lines measured so far, in 1/64 pixel
    mutable std::vector<bool> measured_;
    // Characters before every kCharCheckpointLines-th line, counted when first asked.
    mutable std::vector<qsizetype> charsAt_;
    // While the display lines are counted after a resize, the line at the top is known by
    // its start only; the scroll bar's range and value follow once the count is done.
    bool topPending_ = false;
    qsizetype topOffset_ = 0;
    QTimer counter_;
    bool wrap_ = false;
    int held_ = 0;
    qsizetype anchor_ = 0;
    qsizetype cursor_ = 0;
    std::int64_t goalX_ = -1;  // the column kept while moving up and down
    bool dragging_ = false;
};

}  // namespace pane
