// Placeholder until the pane is built.
#include "pane.h"

namespace app {
TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent) {}
void TextPane::setText(QByteArray bytes) { bytes_ = std::move(bytes); }
void TextPane::clear() { bytes_.clear(); }
void TextPane::addLine(const QByteArray& line) { bytes_ += line + "\r\n"; }
qsizetype TextPane::lineCount() const
{
    qsizetype lines = bytes_.count("\r\n");
    return bytes_.endsWith("\r\n") || bytes_.isEmpty() ? lines : lines + 1;
}
void TextPane::setWordWrap(bool) {}
bool TextPane::wordWrap() const { return false; }
void TextPane::setSelection(qsizetype, qsizetype) {}
void TextPane::clearSelection() {}
qsizetype TextPane::selectionStart() const { return 0; }
qsizetype TextPane::selectionLength() const { return 0; }
void TextPane::ensureSelectionEndVisible() {}
void TextPane::scrollToTop() {}
void TextPane::holdRepaint() {}
void TextPane::releaseRepaint() {}
}  // namespace app
