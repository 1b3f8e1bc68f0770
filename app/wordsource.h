// Where the cut-aware mode gets its word knowledge, and the wait for it off the window's
// thread: the Korean dictionary takes about half a second and 56 MB, so it is read only when
// the mode first needs it.
#pragma once

#include "convert/convert.h"

#include <QString>

#include <functional>

namespace app {

struct WordSource {
    const quill::Dictionary* words = nullptr;  // null: the file's own words only
    std::function<bool()> ready;               // true once load has run
    std::function<void()> load;                // slow; called off the window's thread
    std::function<bool()> unreadable = [] { return false; };  // loaded, but no words came

    // Why the mode judges from the file's own words alone, once the source has loaded;
    // empty when the dictionary answers.
    QString problem() const;
};

// The system's Korean dictionary, found but not read; no words when it is not installed.
WordSource koreanWords();

// Runs work on another thread while the window's events go on, user input included: callers
// hold input (InputHold) meanwhile. Qt's own exclusion of user input lets drops and, on some
// platforms, other input through.
void runOffThread(const std::function<void()>& work);

}  // namespace app
