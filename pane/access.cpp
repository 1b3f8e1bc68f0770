// What screen readers see of a pane: a read-only multi-line text with its selection and
// caret, offsets counted in characters.
#include "pane/access.h"

#include "pane/pane.h"

#include <QAccessibleWidget>

namespace pane {
namespace {

// Keeps no state of its own: each answer is read from the live pane. Callers count in characters
// while the pane counts in bytes, so offsets coming in go through byteOffset() and those going out
// through toChars().
class PaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PaneAccessible(TextPane* pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the text interface is the second base and lies at another
        // address than this object; a plain this in the void pointer would be read as the wrong
        // base.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text type) const override
    {
        // The value is the whole text, decoded anew on each request.
        if (type == QAccessible::Value)
            return pane()->displayText(0, pane()->text().size());
        return QAccessibleWidget::text(type);
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // Both ends are already 0 here, so an unknown index or an empty selection reports 0 to 0.
        if (index != 0 || pane()->selectionLength() == 0)
            return;
        *start = toChars(pane()->selectionStart());
        *end = toChars(pane()->selectionStart() + pane()->selectionLength());
    }
    int selectionCount() const override { return pane()->selectionLength() > 0 ? 1 : 0; }
    // The pane has one selection, so adding a range replaces the one before.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            pane()->clearSelection();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        // The pane wants a start and a length in bytes, so both ends are converted before
        // subtracting; end - start would be a count of characters.
        const qsizetype from = pane()->byteOffset(start);
        pane()->setSelection(from, pane()->byteOffset(end) - from);
    }

    int cursorPosition() const override { return toChars(pane()->cursorPosition()); }
    void setCursorPosition(int position) override { pane()->setSelection(pane()->byteOffset(position), 0); }

    QString text(int start, int end) const override
    {
        return pane()->displayText(pane()->byteOffset(start), pane()->byteOffset(end));
    }
    int characterCount() const override { return toChars(pane()->text().size()); }

    QRect characterRect(int offset) const override
    {
        // The pane answers in viewport coordinates and screen readers expect the screen's, so the
        // corner is moved and the size kept.
        const QRect r = pane()->characterRect(pane()->byteOffset(offset));
        return QRect(pane()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return toChars(pane()->offsetAt(pane()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int end) override
    {
        // Scrolling borrows the selection: the range is selected, its end brought into view, and
        // the old selection put back from the start and length read beforehand.
        const qsizetype from = pane()->byteOffset(start);
        const qsizetype anchor = pane()->selectionStart();
        const qsizetype length = pane()->selectionLength();
        pane()->setSelection(from, pane()->byteOffset(end) - from);
        pane()->ensureSelectionEndVisible();
        pane()->setSelection(anchor, length);
    }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    TextPane* pane() const { return static_cast<TextPane*>(widget()); }
    int toChars(qsizetype byteOffset) const { return int(pane()->charOffset(byteOffset)); }
};

QAccessibleInterface* paneFactory(const QString& className, QObject* object)
{
    // Qt asks with class names, and the exact match limits this factory to TextPane's; null leaves
    // other objects to other factories. The cast below relies on this test.
    if (className == QLatin1String(TextPane::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new PaneAccessible(static_cast<TextPane*>(object));
    return nullptr;
}

}  // namespace

void installAccessibility()
{
    // The static's initializer runs on the first call only, so later calls add no second factory.
    static const bool installed = (QAccessible::installFactory(paneFactory), true);
    Q_UNUSED(installed);
}

}  // namespace pane
