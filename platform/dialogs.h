// The program's modal dialogs and message boxes, and the browser, behind one interface so
// tests can answer them without a window ever showing.
#pragma once

#include <QString>
#include <optional>

class QDialog;
class QUrl;
class QWidget;

namespace platform {

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A path, or nothing when cancelled. start is the path chosen last (may be empty).
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title,
                                            const QString& filter, const QString& start) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& title,
                                            const QString& start) = 0;

    // Question box with "&Yes" (default) and "&No"; Escape answers No.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& text) = 0;
    // Information box with OK.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // The standard error box: error icon, OK, the application's title as caption.
    virtual void error(QWidget* parent, const QString& text) = 0;

    // Shows one of our own dialogs modally and returns its result.
    virtual int runModal(QDialog& dialog) = 0;
    // Opens the link in the user's browser; whether that worked is not reported.
    virtual void openLink(const QUrl& url) = 0;
};

// The dialogs in use; the Qt ones unless a test installed others.
Dialogs& dialogs();
// Installs d (not owned) for the rest of the run, or the Qt ones again with nullptr.
void setDialogs(Dialogs* d);

}  // namespace platform
