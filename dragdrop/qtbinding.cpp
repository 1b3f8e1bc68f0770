#include "dragdrop/qtbinding.h"

#include "dragdrop/bkdrag.h"
#include "dragdrop/dragdata.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace dragdrop {

// Lives as a child of its window and filters the drag events of the widget and of its
// native window.
class DropBinding final : public QObject {
    Q_OBJECT
public:
    DropBinding(QWidget* window, std::unique_ptr<TDropTarget> target)
        : QObject(window), window_(window), target_(std::move(target))
    {
        window->setAcceptDrops(true);
        window->installEventFilter(this);
        if (window->isWindow())
            window->winId();  // the native window must exist to take drags
        watchNativeWindow();
    }

    TDropTarget* target() const { return target_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WinIdChange:
            if (watched == window_)
                watchNativeWindow();
            return false;
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (!offersCopy(drag))
                return true;
            DropEffect effect = DropEffect::None;
            const MimeDragData data(drag->mimeData());
            const DragAnswer result = target_->DragEnter(data, effect);
            answer(drag, result, effect);
            return true;
        }
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!offersCopy(drag))
                return true;
            DropEffect effect = DropEffect::None;
            const DragAnswer result = target_->DragOver(effect);
            answer(drag, result, effect);
            return true;
        }
        case QEvent::DragLeave:
            target_->DragLeave();
            event->accept();
            return true;
        case QEvent::Drop: {
            // The drop handler may close the window and so delete this binding: only
            // locals are used after the call.
            auto* drop = static_cast<QDropEvent*>(event);
            if (!offersCopy(drop))
                return true;
            DropEffect effect = DropEffect::None;
            const MimeDragData data(drop->mimeData());
            const DragAnswer result = target_->Drop(data, effect);
            answer(drop, result, effect);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // We only ever copy. Qt turns a copy that the source does not offer into the source's
    // own action, and a source that sees its move accepted deletes its files: such a drag
    // is ignored, and the drop target does not hear of it.
    static bool offersCopy(QDropEvent* event)
    {
        if (event->possibleActions() & Qt::CopyAction)
            return true;
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return false;
    }

    static void answer(QDropEvent* event, DragAnswer result, DropEffect effect)
    {
        if (result == DragAnswer::Accepted && effect == DropEffect::Copy) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->setDropAction(Qt::IgnoreAction);
            event->ignore();
        }
    }

    void watchNativeWindow()
    {
        QWindow* native = window_->isWindow() ? window_->windowHandle() : nullptr;
        if (native == nativeWindow_)
            return;
        if (nativeWindow_)
            nativeWindow_->removeEventFilter(this);
        nativeWindow_ = native;
        if (nativeWindow_)
            nativeWindow_->installEventFilter(this);
    }

    QWidget* window_;
    QPointer<QWindow> nativeWindow_;
    std::unique_ptr<TDropTarget> target_;
};

namespace {

DropBinding* bindingOf(const QWidget* window)
{
    return window ? window->findChild<DropBinding*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void registerDropTarget(QWidget* window, std::unique_ptr<TDropTarget> target)
{
    if (!window || bindingOf(window))
        return;
    new DropBinding(window, std::move(target));
}

void revokeDropTarget(QWidget* window)
{
    // Only the binding goes: the window may be in its destructor, deleting its children.
    // Without the binding its widgets ignore drags.
    delete bindingOf(window);
}

TDropTarget* dropTargetOf(const QWidget* window)
{
    const DropBinding* binding = bindingOf(window);
    return binding ? binding->target() : nullptr;
}

}  // namespace dragdrop

#include "qtbinding.moc"
