// TBK_Drag: makes windows accept dragged files and hands their names to its owner through
// events. Each registered window gets its own TDropTarget, which Qt's drag events reach
// through the binding of qtbinding.h.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <set>

class QWidget;

namespace dragdrop {
class DragData;
}

enum TDragType : unsigned char { dtCopy, dtMove, dtLink };
using TDragTypes = std::set<TDragType>;

// Events are raised only when assigned; Sender is always the component.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TDragFileEvent = std::function<void(QObject* Sender, const QStringList& Files)>;
using TSourceDropEvent = std::function<void(QObject* Sender, TDragType DragType, bool& ContinueDrop)>;
using TSourceFeedbackEvent =
    std::function<void(QObject* Sender, qint32 Effect, bool& UseDefaultCursors)>;

enum class DropEffect { None = 0, Copy = 1 };
// How a notification answers the platform: Accepted takes the drag or drop; Refused
// does not, and raised no event.
enum class DragAnswer { Accepted, Refused };

class TBK_Drag : public QObject {
    Q_OBJECT
public:
    explicit TBK_Drag(QObject* owner = nullptr);
    ~TBK_Drag() override;  // revokes every registered window

    // Drag-source settings: kept for the form, never read (the component starts no drag).
    TDragTypes SourceDragTypes{dtCopy};
    QStringList SourceFiles;

    // Accepted extensions, upper-case and without the dot.
    const QStringList& Filter() const { return filter_; }
    // Keeps each non-empty entry with a to z upper-cased, in the given order.
    void setFilter(const QStringList& filter);

    bool AllExt = false;  // every name passes the extension test

    TSourceDropEvent OnSourceDrop;  // never raised
    TDragFileEvent OnDragEnterFile;
    TDragFileEvent OnDragOverFile;
    TNotifyEvent OnDragLeaveFile;
    TDragFileEvent OnDragDropFile;  // Files is a copy of the drop's list: it stays as dropped
    TSourceFeedbackEvent OnSourceFeedback;  // never raised

    bool Enabled = true;  // false: every drag is refused and no event is raised

    // The window accepts drops, served by a new TDropTarget; a window that already has a
    // drop target keeps it. The window is listed once, in the order of first registration.
    void RegisterWindow(QWidget* window);
    // The registered windows that still exist.
    QList<QWidget*> registeredWindows() const;

private:
    QStringList filter_;
    QList<QPointer<QWidget>> windows_;
};

// One window's drop target: its accepted flag and its own file list.
class TDropTarget {
public:
    // window: where an error of an event handler is shown; may be null.
    TDropTarget(TBK_Drag* owner, QWidget* window);

    DragAnswer DragEnter(const dragdrop::DragData& data, DropEffect& effect);
    DragAnswer DragOver(DropEffect& effect);
    DragAnswer DragLeave();
    DragAnswer Drop(const dragdrop::DragData& data, DropEffect& effect);

    bool accepted() const { return accepted_; }
    const QStringList& files() const { return files_; }

    // Refills the file list from the data; the accepted flag is set when it is not empty.
    void CollectFiles(const dragdrop::DragData& data);
    // upperName has a to z upper-cased.
    bool AcceptsName(const QString& upperName) const;

private:
    // Enter and drop alike: the data's files decide the answer and the effect.
    bool takeData(const dragdrop::DragData& data, DropEffect& effect);

    TBK_Drag* owner_;
    QPointer<QWidget> window_;
    bool accepted_ = false;
    QStringList files_;
};
