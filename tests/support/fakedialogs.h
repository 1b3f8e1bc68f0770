// Scripted dialogs: tests queue the answers and read back what was shown.
#pragma once

#include "platform/dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace testsupport {

struct Shown {
    QString kind;  // "open", "save", "confirm", "information", "error"
    QString title;
    QString text;  // message text, or the filter of an open dialog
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

    // Answers, used in order. A file dialog with no queued answer is cancelled;
    // a question with none is answered Yes.
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<bool> confirmAnswers;

    std::vector<Shown> shown;
    QStringList errors() const;
    void reset();
};

FakeDialogs& fakeDialogs();

}  // namespace testsupport
