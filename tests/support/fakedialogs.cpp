/*
 * Answers dialog calls at once from what a test has queued and records each call in shown, so the
 * code under test runs on without waiting for a user. Queues and record live in the one instance
 * that fakeDialogs() hands out, so they carry over from test to test until reset() is called.
 */
#include "tests/support/fakedialogs.h"

#include <QDialog>
#include <QUrl>

namespace testsupport {

std::optional<QString> FakeDialogs::openFile(QWidget*, const QString& title, const QString& filter,
                                             const QString& start)
{
    shown.push_back({QStringLiteral("open"), title, filter, start});
    if (fileAnswers.empty())
        return std::nullopt;
    // Open and save dialogs draw from the same queue, so answers must be queued in the order the
    // dialogs appear. A queued nullopt cancels that one dialog.
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<QString> FakeDialogs::saveFile(QWidget*, const QString& title, const QString& start)
{
    shown.push_back({QStringLiteral("save"), title, {}, start});
    if (fileAnswers.empty())
        return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

bool FakeDialogs::confirm(QWidget*, const QString& title, const QString& text)
{
    shown.push_back({QStringLiteral("confirm"), title, text, {}});
    if (confirmAnswers.empty())
        return true;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

void FakeDialogs::information(QWidget*, const QString& title, const QString& text)
{
    shown.push_back({QStringLiteral("information"), title, text, {}});
}

void FakeDialogs::error(QWidget*, const QString& text)
{
    shown.push_back({QStringLiteral("error"), {}, text, {}});
}

int FakeDialogs::runModal(QDialog& dialog)
{
    // Recorded before modalAnswer runs, so dialogs raised while this one is open come after it in
    // shown.
    shown.push_back({QStringLiteral("modal"), dialog.windowTitle(), {}, {}});
    return modalAnswer ? modalAnswer(dialog) : 0;
}

void FakeDialogs::openLink(const QUrl& url)
{
    shown.push_back({QStringLiteral("link"), {}, url.toString(), {}});
}

QStringList FakeDialogs::textsOf(QLatin1String kind) const
{
    QStringList list;
    for (const Shown& s : shown)
        if (s.kind == kind)
            list << s.text;
    return list;
}

QStringList FakeDialogs::errors() const
{
    return textsOf(QLatin1String("error"));
}

QStringList FakeDialogs::links() const
{
    return textsOf(QLatin1String("link"));
}

void FakeDialogs::reset()
{
    fileAnswers.clear();
    confirmAnswers.clear();
    modalAnswer = {};
    shown.clear();
}

FakeDialogs& fakeDialogs()
{
    // Built on the first call and kept until the process ends, so a pointer to it, as the GUI
    // tests' main installs, stays valid for the whole run.
    static FakeDialogs fake;
    return fake;
}

}  // namespace testsupport
