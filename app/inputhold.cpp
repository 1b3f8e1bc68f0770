#include "app/inputhold.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace app {
namespace {

// What a user does to start something. Releases, moves and hovering go on, so a button
// pressed before the hold is not left stuck and the window still paints its hover states.
bool isUserAction(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

}  // namespace

InputHold::InputHold(QWidget* window) : QObject(window), window_(window) {}

InputHold::~InputHold()
{
    if (depth_ > 0)
        qApp->removeEventFilter(this);
}

void InputHold::afterwards(std::function<void()> action)
{
    waiting_.push_back(std::move(action));
}

InputHold::Scope::Scope(InputHold& hold) : hold_(hold)
{
    // Every window of the program, its menus included, goes through the application.
    if (hold_.depth_++ == 0)
        qApp->installEventFilter(&hold_);
}

InputHold::Scope::~Scope()
{
    if (--hold_.depth_ == 0)
        hold_.release();
}

void InputHold::release()
{
    qApp->removeEventFilter(this);
    std::vector<std::function<void()>> waiting;
    waiting.swap(waiting_);
    const bool close = std::exchange(closeWaiting_, false);
    if (!close && waiting.empty())
        return;
    // Queued: the command that held input returns to its caller first.
    QPointer<QWidget> window = window_;
    QTimer::singleShot(0, window_, [window, close, waiting = std::move(waiting)] {
        if (!window)
            return;
        if (close) {
            window->close();
            return;
        }
        for (const auto& action : waiting)
            action();
    });
}

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    if (isUserAction(event->type())) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::Close && watched == window_) {
        closeWaiting_ = true;
        event->ignore();
        return true;
    }
    return false;
}

}  // namespace app
