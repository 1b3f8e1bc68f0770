// The real window on real files in a temporary folder, with the scripted dialogs, and the
// oracle every saved result is held against: the load rules, then the pass-by-pass engine.
#pragma once

#include "tests/support/expectedsave.h"
#include "tests/support/fakedialogs.h"
#include "app/form1.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace testsupport {

// Hard-wrapped text as web novels arrive: Hangul, words, line-end and line-start marks,
// blank lines, indents, trailing blanks, tabs, and CR LF, LF or CR line breaks at random.
// With `invalid`, bytes that are no code page 949 character are mixed in as well.
QByteArray generateNovel(std::mt19937& rng, int lines, bool invalid = false);

// Contents of a file, or "<missing>" when it cannot be read (gone, or a folder).
QByteArray contents(const QString& path);

class WindowOnFiles : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static FakeDialogs& dialogs() { return fakeDialogs(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes);
    // A sparse file one byte larger than a pane takes: refused before it is read, and it
    // costs the disk nothing.
    QString writeOverCapacity(const QString& name);
    // The names in the folder, hidden ones included, sorted.
    QStringList entries(const QString& folder = {}) const;
    void open(const QString& file);
    // Deletion on and every automatic step on: the most a command can do to the source.
    void riskiest();
    // Drops the names on the window as the drop target delivers them.
    void drop(const QStringList& names);
    // Drops the files as the desktop does: enter, move over the source pane and drop, sent to
    // the native window. True when the window took each as a copy.
    bool dropFromDesktop(const QStringList& paths);
    // The text of the summary box, or "<none>".
    QString summary() const;
    QStringList shownKinds() const;
    // Runs once, at the first title that ends with `ending`, after the handler returns.
    void atTitle(const QString& ending, std::function<void()> action);
    // From now on every title the window shows goes to `titles`, less the title prefix.
    void recordTitles();

    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    QString prefix;
    QStringList titles;
};

}  // namespace testsupport
