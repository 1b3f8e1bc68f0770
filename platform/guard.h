// Every command and event handler runs through guarded(): an error shows in the error box
// and the program goes on. No exception crosses the Qt event loop or a drag notification.
#pragma once

#include "platform/dialogs.h"
#include "platform/usererror.h"

#include <QPointer>
#include <QWidget>

namespace platform {

template <class F>
void guarded(QWidget* parent, F&& command)
{
    const QPointer<QWidget> window(parent);  // the command may destroy it
    try {
        command();
    } catch (...) {
        dialogs().error(window, boxText(currentErrorText()));
    }
}

}  // namespace platform
