// The run over dropped names, against a scripted host and real files.
#include "files/batch.h"
#include "tests/support/testfiles.h"
#include "platform/usererror.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Records each file operation asked of it as a line in `log`, while real, empty files in a
// temporary folder supply the names. `files::runDrop` drives the host: it lets events run, loads a
// name, converts it and sees that it is saved. Tests set the host's switches first, or change them
// mid-run through `onEvents`, then compare `log` and the returned summary with exact text. The
// order of log lines is therefore part of what is checked.
class ScriptedHost final : public files::BatchHost {
public:
    bool autoConvertOn = false;
    bool autoSaveOn = true;
    // Conversion outcome per file name; missing names convert.
    QMap<QString, bool> converts;
    QString failStatus = QStringLiteral("파일 내용과 코드페이지를 확인해주세요.");
    // Compared with the whole path, unlike `converts`, whose keys are bare file names.
    QString failLoad;
    std::function<void(int)> onEvents;  // called with the number of the call, from 1

    QStringList log;
    QString current;
    bool closed = false;

    void processEvents() override
    {
        // Counted before the callback, so a test that acts on round 2 acts just before the second
        // file.
        ++eventRounds;
        if (onEvents)
            onEvents(eventRounds);
    }
    bool quitting() const override { return closed; }
    void setCurrentFile(const QString& path) override
    {
        current = path;
        log << QStringLiteral("path ") + name(path);
    }
    void load(const QString& path) override
    {
        // Throws before `current` and `log` change, so a refused load leaves no trace in the log.
        if (path == failLoad)
            throw platform::UserError::cannotOpen(path, QStringLiteral("Permission denied"));
        current = path;
        log << QStringLiteral("load ") + name(path);
    }
    bool autoConvert() const override { return autoConvertOn; }
    bool autoSave() const override { return autoSaveOn; }
    bool convert() override
    {
        const bool ok = converts.value(name(current), true);
        log << QStringLiteral("convert ") + name(current);
        // With automatic saving on, the save happens inside the conversion. `runDrop` must then
        // not save again, or the log would show two save lines.
        if (ok && autoSaveOn)
            simpleSave();
        return ok;
    }
    void simpleSave() override { log << QStringLiteral("save ") + name(current); }
    QString statusText() const override { return failStatus; }

    int eventRounds = 0;

private:
    // Keeps the part after the last slash, so expected logs don't depend on where the temporary
    // folder lies.
    static QString name(const QString& path) { return path.section(u'/', -1); }
};

class Drop : public testing::Test {
protected:
    // The file must exist on disk because the run tells files from other names. It can be empty,
    // since the scripted `load` reads nothing.
    QString file(const QString& name)
    {
        const QString path = dir.filePath(name);
        testsupport::writeBytes(path, {});
        return path;
    }
    QString folder(const QString& name)
    {
        EXPECT_TRUE(QDir(dir.path()).mkdir(name));
        return dir.filePath(name);
    }

    QTemporaryDir dir;
    ScriptedHost host;
};

TEST_F(Drop, SeveralFilesAreEachConvertedAndSavedOnce)
{
    const QStringList names{file("a.txt"), file("b.txt")};
    // Both passes expect the same log: with saving on the line comes from `convert()`, with it off
    // from `runDrop` itself.
    for (bool autoSave : {true, false}) {
        host.log.clear();
        host.autoSaveOn = autoSave;
        const QString summary = files::runDrop(host, names);
        EXPECT_EQ(host.log, (QStringList{"load a.txt", "convert a.txt", "save a.txt",
                                         "load b.txt", "convert b.txt", "save b.txt"}))
            << "automatic saving " << autoSave;
        EXPECT_EQ(summary, QStringLiteral("성공: [a.txt] >  [[S]a.txt]\r\n"
                                          "성공: [b.txt] >  [[S]b.txt]\r\n"));
    }
}

TEST_F(Drop, FailedConversionIsListedAndTheRunGoesOn)
{
    host.converts[QStringLiteral("short.txt")] = false;
    const QString summary = files::runDrop(host, {file("short.txt"), file("b.txt")});
    EXPECT_EQ(summary, QStringLiteral("실패: [short.txt]   파일 내용과 코드페이지를 확인해주세요.\r\n"
                                      "성공: [b.txt] >  [[S]b.txt]\r\n"));
    EXPECT_FALSE(host.log.contains(QStringLiteral("save short.txt")));
}

TEST_F(Drop, NameThatIsNoFileEndsTheRun)
{
    const QString sub = folder(QStringLiteral("폴더"));
    const QStringList names{file("a.txt"), sub, file("c.txt")};
    const QString summary = files::runDrop(host, names);
    EXPECT_EQ(summary, QStringLiteral("성공: [a.txt] >  [[S]a.txt]\r\n"
                                      "실패: [폴더] 는 파일이 아닙니다.\r\n"));
    EXPECT_EQ(host.log, (QStringList{"load a.txt", "convert a.txt", "save a.txt", "path 폴더"}));
    // The folder's path stays current although nothing was loaded from it.
    EXPECT_EQ(host.current, sub);

    host.log.clear();
    const QString gone = dir.filePath(QStringLiteral("gone.txt"));
    EXPECT_EQ(files::runDrop(host, {gone, names[0]}),
              QStringLiteral("실패: [gone.txt] 는 파일이 아닙니다.\r\n"));
    EXPECT_EQ(host.log, QStringList{"path gone.txt"});
}

TEST_F(Drop, OneNameOpensLikeTheOpenCommand)
{
    const QString a = file("a.txt");
    for (bool autoConvert : {false, true}) {
        host.log.clear();
        host.autoConvertOn = autoConvert;
        EXPECT_EQ(files::runDrop(host, {a}), QString());
        const QStringList expected = autoConvert
            ? QStringList{"load a.txt", "convert a.txt", "save a.txt"}
            : QStringList{"load a.txt"};
        EXPECT_EQ(host.log, expected);
    }

    // Not saved when automatic saving is off: only the conversion's own save counts.
    host.log.clear();
    // `autoConvertOn` is still true from the loop's last pass, so the conversion runs here without
    // a save.
    host.autoSaveOn = false;
    files::runDrop(host, {a});
    EXPECT_EQ(host.log, (QStringList{"load a.txt", "convert a.txt"}));

    host.log.clear();
    const QString sub = folder(QStringLiteral("sub"));
    EXPECT_EQ(files::runDrop(host, {sub}), QString());
    EXPECT_EQ(host.log, QStringList{"path sub"});
}

TEST_F(Drop, EventsRunBeforeEveryFileAndSettingsAreReadAfresh)
{
    const QStringList names{file("a.txt"), file("b.txt"), file("c.txt")};
    host.onEvents = [this](int round) {
        if (round == 2)
            host.autoSaveOn = false;  // changed by the user between two files
    };
    files::runDrop(host, names);
    EXPECT_EQ(host.eventRounds, 3);
    // Automatic saving goes off in round 2, before b.txt. A value remembered from a.txt would
    // leave b.txt unsaved, with a count of 0, because `convert()` no longer saves.
    EXPECT_EQ(host.log.count(QStringLiteral("save b.txt")), 1);
    EXPECT_EQ(host.log.count(QStringLiteral("save c.txt")), 1);
}

TEST_F(Drop, ClosedWindowStopsBeforeTheNextFile)
{
    const QStringList names{file("a.txt"), file("b.txt"), file("c.txt")};
    // False in round 1 and true in round 2, so a.txt finishes and b.txt is never loaded.
    host.onEvents = [this](int round) { host.closed = round == 2; };
    EXPECT_EQ(files::runDrop(host, names), QStringLiteral("성공: [a.txt] >  [[S]a.txt]\r\n"));
    EXPECT_EQ(host.log, (QStringList{"load a.txt", "convert a.txt", "save a.txt"}));
}

TEST_F(Drop, LoadErrorEndsTheRunAndPropagates)
{
    const QStringList names{file("a.txt"), file("b.txt"), file("c.txt")};
    // The exception replaces the summary, so only the log can show that a.txt was finished and
    // c.txt never begun.
    host.failLoad = names[1];
    EXPECT_THROW(files::runDrop(host, names), platform::UserError);
    EXPECT_EQ(host.log, (QStringList{"load a.txt", "convert a.txt", "save a.txt"}));
}

}  // namespace
