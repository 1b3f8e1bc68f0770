// Scripted dialogs: tests queue the answers and read back what was shown.
#pragma once

#include "platform/dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

namespace testsupport {

struct Shown {
    QString kind;  // "open", "save", "confirm", "information", "error", "modal", "link"
    QString title;
    QString text;  // message text, the filter of an open dialog, or the link
    QString start; // the path a file dialog started with
};

class FakeDialogs final : public platform::Dialogs {
public:
    std::optional<QString> openFile(QWidget*, const QString& title, const QString& filter,
                                    const QString& start) override;
    std::optional<QString> saveFile(QWidget*, const QString& title, const QString& start) override;
    bool confirm(QWidget*, const QString& title, const QString& text) override;
    void information(QWidget*, const QString& title, const QString& text) override;
    void error(QWidget*, const QString& text) override;
    int runModal(QDialog& dialog) override;
    void openLink(const QUrl& url) override;

    // Answers, used in order. A file dialog with no queued answer is cancelled;
    // a question with none is answered Yes.
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<bool> confirmAnswers;
    // Acts while a modal dialog is open and returns its result; with none it is closed
    // with 0.
    std::function<int(QDialog&)> modalAnswer;

    std::vector<Shown> shown;
    QStringList errors() const;
    QStringList links() const;  // the links opened, in order
    void reset();

private:
    QStringList textsOf(QLatin1String kind) const;
};

FakeDialogs& fakeDialogs();

}  // namespace testsupport
