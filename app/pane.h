// A read-only text pane. The code-page bytes are the truth ("the pane's text"); the widget
// only shows them decoded, a CR LF as one line break. Nothing but our code changes the text.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

namespace app {

// Bytes one pane holds at most; more raises "Text exceeds memo capacity". Both panes full
// stay far below the memory of the machines we run on.
constexpr qsizetype kPaneCapacity = qsizetype(512) * 1024 * 1024;

class TextPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextPane(QWidget* parent = nullptr);

    const QByteArray& text() const { return bytes_; }
    // Replaces the whole text; throws platform::UserError past kPaneCapacity.
    void setText(QByteArray bytes);
    void clear();
    // Appends the line and a CR LF.
    void addLine(const QByteArray& line);

    // Lines of the text, an empty last line not counted; while wrapping, display lines.
    qsizetype lineCount() const;

    // On: wrap at the pane's width with the vertical scroll bar only. Off: no wrapping,
    // both scroll bars.
    void setWordWrap(bool on);
    bool wordWrap() const;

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

private:
    QByteArray bytes_;
};

}  // namespace app
