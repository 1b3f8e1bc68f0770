// Every command runs through guarded(): an error shows in the error box and the program
// goes on. No exception crosses the Qt event loop.
#pragma once

#include "dialogs.h"
#include "usererror.h"

#include <QCoreApplication>
#include <QWidget>
#include <exception>
#include <new>

namespace app {

template <class F>
void guarded(QWidget* parent, F&& command)
{
    try {
        command();
    } catch (const platform::UserError& e) {
        platform::dialogs().error(parent, platform::boxText(e.text()));
    } catch (const std::bad_alloc&) {
        platform::dialogs().error(parent, platform::boxText(QStringLiteral("Out of memory")));
    } catch (const std::exception& e) {
        platform::dialogs().error(parent, platform::boxText(QString::fromLocal8Bit(e.what())));
    }
}

}  // namespace app
