// The file commands on the real window, with real files in a temporary folder and the
// scripted dialogs.
#include "tests/support/realfiles.h"

#include "files/fileio.h"
#include "pane/pane.h"
#include "tests/support/faildevice.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/printqstring.h"
#include "tests/support/testfiles.h"
#include "testkit/wordlist.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::contents;
using testsupport::kWorkedExample;
using testsupport::kWorkedExampleSaved;

// The worked example of the line-joining rules, with LF line breaks as a file may have them.
const QByteArray kNovel = QByteArray(kWorkedExample).replace("\r\n", "\n");

// Fixture for the tests below. It puts a recording hook into the window's write path, so a test
// can tell which saves got as far as writing and can make them fail half way.
class FileCommands : public testsupport::WindowOnFiles {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp ends just that function. The macro makes this one
        // return too, before the lines below use a form that may not exist.
        ASSERT_NO_FATAL_FAILURE(WindowOnFiles::SetUp());
        recordTitles();
        // The hook reads failWrites at the moment of the write, so a test can switch between
        // failing and working saves on the same window. A name in writes means that the write was
        // started, not that it succeeded.
        form->writeThrough = [this](QFileDevice& file) {
            writes << QFileInfo(file.fileName()).fileName();
            // Half of the worked example's result gets through.
            return std::make_unique<testsupport::FailDevice>(
                file, failWrites ? kWorkedExampleSaved.size() / 2 : testsupport::FailDevice::kNever);
        };
    }

    // The default bytes have LF breaks while the panes are compared with the CR LF kWorkedExample,
    // so a load that matches has also converted the line breaks.
    QString file(const QString& name, const QByteArray& bytes = kNovel) { return write(name, bytes); }
    // Cuts off the fixed prefix, so expected titles hold just the part that changes with the file.
    QString title() const { return form->windowTitle().mid(prefix.size()); }

    QStringList writes;  // file names handed to the write, in order
    // False lets all bytes through. True stops the device after half the expected result, which
    // leaves a partial write rather than an empty one.
    bool failWrites = false;
};

TEST_F(FileCommands, OpenLoadsWithItsTitlesAndRemembersThePath)
{
    // With automatic conversion on, opening would add its own titles and a write, and the exact
    // lists below would no longer match.
    form->CheckBox7->setChecked(false);
    form->N1->trigger();  // cancelled
    ASSERT_EQ(dialogs().shown.size(), 1u);
    EXPECT_EQ(dialogs().shown[0].title, QStringLiteral("편집할 텍스트를 열어주십시오."));
    EXPECT_EQ(dialogs().shown[0].text, QStringLiteral("텍스트 파일 (*.txt)"));
    EXPECT_EQ(dialogs().shown[0].start, QString()) << "a new window starts with no path";
    EXPECT_TRUE(titles.isEmpty());

    // Any name loads, whatever its extension.
    const QString path = file(QStringLiteral("소설.log"));
    open(path);
    EXPECT_EQ(form->Memo1->text(), kWorkedExample);
    // Compared as a whole list, so the loading title must come first and the plain file title must
    // replace it, with no other change between them.
    EXPECT_EQ(titles, (QStringList{": [소설.log] 여는중", "- [소설.log]"}));
    EXPECT_EQ(form->state.currentFilePath, path);
    EXPECT_FALSE(form->state.converted);
    EXPECT_TRUE(writes.isEmpty());

    // No answer is queued, so this is cancelled again. It is triggered just to see that the dialog
    // now starts at the remembered path.
    form->N1->trigger();
    EXPECT_EQ(dialogs().shown.back().start, path);
}

TEST_F(FileCommands, FailedOpenKeepsWhatWasThere)
{
    form->CheckBox10->setChecked(false);
    const QString first = file(QStringLiteral("a.txt"));
    open(first);
    // Converts by hand, so there is a result and a converted flag for the failed open to lose.
    form->ALButton2->click();
    ASSERT_TRUE(form->state.converted);
    const QByteArray result = form->Memo2->text();

    // Nothing is written under this name, so the open fails at the file itself, after the dialog
    // has been answered.
    const QString missing = path(QStringLiteral("typed.txt"));
    open(missing);
    EXPECT_EQ(dialogs().errors(),
              QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(missing)});
    EXPECT_EQ(form->Memo1->text(), kWorkedExample);
    EXPECT_EQ(form->Memo2->text(), result);
    EXPECT_TRUE(form->state.converted);
    EXPECT_EQ(form->state.currentFilePath, first);
    // The text, result, flag and path survive, but the title does not go back: it stays at the
    // loading announcement set before the file was opened.
    EXPECT_EQ(title(), QStringLiteral(": [typed.txt] 여는중"));
}

TEST_F(FileCommands, OpenWithAutomaticConversionSavesOnce)
{
    form->CheckBox7->setChecked(true);
    open(file(QStringLiteral("a.txt")));
    // One entry shows that the open converts and saves in a single write. The result goes beside
    // the source under the same name with "[S]" in front, so a.txt becomes [S]a.txt.
    EXPECT_EQ(writes, QStringList{"[S]a.txt"});
    EXPECT_EQ(contents(path(QStringLiteral("[S]a.txt"))), kWorkedExampleSaved);
    EXPECT_EQ(title(), QStringLiteral(": [[S]a.txt]로 저장되었습니다."));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("a.txt"))));

    // Converted but not saved while automatic saving is off.
    writes.clear();
    form->CheckBox10->setChecked(false);
    open(file(QStringLiteral("b.txt")));
    EXPECT_TRUE(form->state.converted);
    EXPECT_EQ(form->Memo2->text(), kWorkedExampleSaved);
    EXPECT_TRUE(writes.isEmpty());
    // Without a save the title ends at the plain file name, although the text has been converted.
    EXPECT_EQ(title(), QStringLiteral("- [b.txt]"));
}

TEST_F(FileCommands, SimpleSaveConvertsFirstAndWritesOnce)
{
    // The status the save announces its conversion with, as it stands when that starts.
    QString statusAtStart;
    // The status is copied inside the slot, which runs while the title is being set. Read after
    // the save it could already hold a later message.
    QObject::connect(form.get(), &QWidget::windowTitleChanged, form.get(), [&](const QString& t) {
        if (t.endsWith(QStringLiteral("변환시작")))
            statusAtStart = form->statusText();
    });
    // Both settings must give one write. With automatic saving on, the conversion started by N3
    // could save by itself and N3 could then save again, which would show as two entries.
    for (bool autoSave : {true, false}) {
        writes.clear();
        statusAtStart.clear();
        // Removes the result of the previous pass, so the contents checked below must come from
        // this one.
        QFile::remove(path(QStringLiteral("[S]a.txt")));
        form->CheckBox10->setChecked(autoSave);
        open(file(QStringLiteral("a.txt")));
        form->N3->trigger();
        EXPECT_EQ(writes, QStringList{"[S]a.txt"}) << "automatic saving " << autoSave;
        EXPECT_EQ(contents(path(QStringLiteral("[S]a.txt"))), kWorkedExampleSaved);
        EXPECT_EQ(title(), QStringLiteral(": [[S]a.txt]로 저장되었습니다."));
        EXPECT_TRUE(form->state.converted);
        EXPECT_EQ(statusAtStart, QStringLiteral("현재 파일이 변환되지 않았으므로 변환하여 저장합니다."));
    }
    // Converted already: the save writes again without converting.
    titles.clear();
    form->N3->trigger();
    // writes still holds the entry from the last pass of the loop, so two means that this trigger
    // added exactly one.
    EXPECT_EQ(writes.size(), 2);
    EXPECT_EQ(titles.filter(QStringLiteral("변환")), QStringList());
    EXPECT_EQ(title(), QStringLiteral(": [[S]a.txt]로 저장되었습니다."));
}

TEST_F(FileCommands, NothingToSaveBeforeAnyFile)
{
    form->N3->trigger();
    // The two commands stop for different reasons: N3 would convert first and finds no text to
    // convert, while N4 needs a finished result.
    EXPECT_EQ(form->statusText(), QStringLiteral("변환할 내용이 없습니다."));
    form->N4->trigger();
    EXPECT_EQ(form->statusText(), QStringLiteral("변환된 결과물이 없습니다."));
    // N4 gives up before it shows its dialog, so the user is not asked for a name when there is
    // nothing to save.
    EXPECT_TRUE(dialogs().shown.empty());
    EXPECT_TRUE(writes.isEmpty());
}

// A result of one line counts as no result for both save commands, even though the conversion ran
// and the pane has text.
TEST_F(FileCommands, ResultOfOneLineIsNotSaved)
{
    form->CheckBox10->setChecked(false);
    open(file(QStringLiteral("a.txt"), "one\ntwo\nthree\n"));
    form->ALButton2->click();
    ASSERT_EQ(form->Memo2->lineCount(), 1);
    form->N3->trigger();
    EXPECT_EQ(form->statusText(), QStringLiteral("변환된 결과물이 없습니다."));
    form->N4->trigger();
    EXPECT_EQ(form->statusText(), QStringLiteral("변환된 결과물이 없습니다."));
    // The one box is from the open, so N4 refused before asking for a file name.
    EXPECT_EQ(shownKinds(), QStringList{"open"});
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(FileCommands, WrappedSingleLineCountsItsDisplayLines)
{
    form->CheckBox10->setChecked(false);
    // 80 times "word " makes 400 characters, long enough to wrap. The short lines after it are
    // joined to it, which gives a single line until wrapping is on.
    QByteArray longLine;
    for (int i = 0; i < 80; ++i)
        longLine += "word ";
    open(file(QStringLiteral("a.txt"), longLine + "\nb\nc\n"));
    form->ALButton2->click();
    ASSERT_EQ(form->Memo2->lineCount(), 1);
    // Switches wrapping on by a click, which toggles the box and so relies on it being off at the
    // start. The line count then rises above one with no new conversion, and the same text passes
    // the check that refuses one-line results.
    form->CheckBox8->click();
    ASSERT_GT(form->Memo2->lineCount(), 1);
    form->N3->trigger();
    EXPECT_EQ(writes, QStringList{"[S]a.txt"});
    EXPECT_EQ(contents(path(QStringLiteral("[S]a.txt"))), form->Memo2->text());
}

TEST_F(FileCommands, SourceDeletionAfterTheSave)
{
    form->CheckBox11->setChecked(true);
    const QString source = file(QStringLiteral("a.txt"));
    open(source);
    form->N3->trigger();
    // The suffix about the deleted source appears when the deletion took place, not merely because
    // CheckBox11 is set. The two saves below have the box set as well and end without it.
    EXPECT_EQ(title(), QStringLiteral(": [[S]a.txt]로 저장되었습니다. (원본 자동삭제)"));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(contents(path(QStringLiteral("[S]a.txt"))), kWorkedExampleSaved);
    // The path and the pane stay; the next save finds nothing to delete.
    EXPECT_EQ(form->state.currentFilePath, source);
    form->N3->trigger();
    EXPECT_EQ(title(), QStringLiteral(": [[S]a.txt]로 저장되었습니다."));

    const QString readOnly = file(QStringLiteral("b.txt"));
    // On POSIX systems deleting a file depends on the folder's permissions, and this folder is
    // writable. The source is expected to stay because of its own read-only permissions, and the
    // save must still succeed.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    open(readOnly);
    form->N3->trigger();
    EXPECT_EQ(title(), QStringLiteral(": [[S]b.txt]로 저장되었습니다."));
    EXPECT_TRUE(QFileInfo::exists(readOnly));
    EXPECT_EQ(contents(path(QStringLiteral("[S]b.txt"))), kWorkedExampleSaved);
}

TEST_F(FileCommands, FailedSaveKeepsTargetTitleAndSource)
{
    form->CheckBox10->setChecked(false);
    form->CheckBox11->setChecked(true);
    const QString source = file(QStringLiteral("a.txt"));
    // An old result with different bytes makes a damaged or half-replaced target visible.
    file(QStringLiteral("[S]a.txt"), "old result\r\n");
    open(source);
    // Converting first means that N3 has only the save left to do, so the title taken next is the
    // one a failed save must leave alone.
    form->ALButton2->click();
    const QString before = form->windowTitle();

    // Half of the new bytes are accepted before the error. The old result must still be whole
    // afterwards, so the partial output cannot have gone into the target itself.
    failWrites = true;
    form->N3->trigger();
    // Named, so a batch tells which file failed.
    EXPECT_EQ(dialogs().errors(),
              QStringList{QStringLiteral("Cannot write file \"%1\". Stream write error.").arg(path(QStringLiteral("[S]a.txt")))});
    EXPECT_EQ(contents(path(QStringLiteral("[S]a.txt"))), QByteArray("old result\r\n"));
    EXPECT_EQ(form->windowTitle(), before);
    EXPECT_TRUE(QFileInfo::exists(source));
    // The two files are the source and the old result. Hidden entries are counted as well, so a
    // temporary file left behind under a dotted name would make it three.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A folder in the target's place cannot be replaced by a file.
    failWrites = false;
    // Drops the recorded write error, so the list checked below holds just the one from N4.
    dialogs().reset();
    const QString folder = path(QStringLiteral("out"));
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    dialogs().fileAnswers.push_back(folder);
    form->N4->trigger();
    EXPECT_EQ(dialogs().errors(),
              QStringList{QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(folder)});
    EXPECT_EQ(form->windowTitle(), before);
}

// Also when the tests run as root, who could write the file anyway.
TEST_F(FileCommands, ReadOnlyTargetShowsTheErrorAndKeepsTargetTitleAndSource)
{
    form->CheckBox10->setChecked(false);
    form->CheckBox11->setChecked(true);
    const QString source = file(QStringLiteral("a.txt"));
    const QString target = file(QStringLiteral("[S]a.txt"), "old result\r\n");
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    open(source);
    form->ALButton2->click();
    const QString before = form->windowTitle();

    form->N3->trigger();
    // Queued after N3, which asks for no name, so the answer goes to N4. Both commands then hit
    // the same target and must report the same error.
    dialogs().fileAnswers.push_back(target);
    form->N4->trigger();
    const QString error = QStringLiteral("Cannot create file \"%1\". Permission denied.").arg(target);
    EXPECT_EQ(dialogs().errors(), QStringList({error, error}));
    EXPECT_EQ(contents(target), QByteArray("old result\r\n"));
    EXPECT_EQ(form->windowTitle(), before);
    EXPECT_EQ(contents(source), kNovel);
    // The refusal comes before the write hook is reached, so no name is recorded, unlike a save
    // that fails while writing.
    EXPECT_TRUE(writes.isEmpty());
}

// The folder takes no temporary file, the old result may still be written: it is replaced
// in place. The source stays where it cannot be deleted, and a failed write still shows.
TEST_F(FileCommands, TargetInAFolderThatTakesNoNewFileIsReplaced)
{
    form->CheckBox10->setChecked(false);
    form->CheckBox11->setChecked(true);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString source = file(QStringLiteral("locked/a.txt"));
    const QString target = file(QStringLiteral("locked/[S]a.txt"), "old result\r\n");
    // Both files are created before this line because the folder takes no new ones afterwards. The
    // object must stay alive as long as the folder is to remain locked.
    const testsupport::LockedFolder locked(path(QStringLiteral("locked")), {target});
    // Where the folder could not be locked the test would prove nothing, so it is skipped with the
    // reason.
    if (!locked.ready())
        GTEST_SKIP() << locked.why();
    open(source);
    form->ALButton2->click();
    const QString converted = form->windowTitle();

    failWrites = true;
    form->N3->trigger();
    // The target's bytes are not compared after this failure, since a write in place goes straight
    // over the old result.
    EXPECT_EQ(dialogs().errors(), QStringList{QStringLiteral("Cannot write file \"%1\". Stream write error.").arg(target)});
    EXPECT_EQ(form->windowTitle(), converted);
    EXPECT_EQ(contents(source), kNovel);

    failWrites = false;
    dialogs().reset();
    form->N3->trigger();
    EXPECT_TRUE(dialogs().errors().isEmpty());
    EXPECT_EQ(contents(target), kWorkedExampleSaved);
    EXPECT_EQ(title(), QStringLiteral(": [[S]a.txt]로 저장되었습니다."));
    // CheckBox11 is set, but the locked folder does not let the source go. The save still counts
    // as done, and its title has no deletion suffix.
    EXPECT_EQ(contents(source), kNovel);
    EXPECT_EQ(entries(path(QStringLiteral("locked"))), QStringList({QStringLiteral("[S]a.txt"), QStringLiteral("a.txt")}));
}

TEST_F(FileCommands, SaveAsReplacesWithoutAskingAndKeepsState)
{
    form->CheckBox10->setChecked(false);
    const QString source = file(QStringLiteral("a.txt"));
    open(source);
    form->ALButton2->click();
    const QString other = file(QStringLiteral("other.txt"), "old contents\r\n");

    dialogs().fileAnswers.push_back(other);
    // The chosen file exists with other contents and is replaced with no confirm box, which the
    // count of confirm boxes below covers.
    form->N4->trigger();
    EXPECT_EQ(dialogs().shown.back().kind, QStringLiteral("save"));
    EXPECT_EQ(dialogs().shown.back().title, QStringLiteral("결과물을 저장할 파일명을 지정하십시오."));
    EXPECT_EQ(contents(path(QStringLiteral("other.txt"))), kWorkedExampleSaved);
    EXPECT_EQ(title(), QStringLiteral(": [other.txt]로 저장되었습니다."));
    // N4 leaves the current path at the opened file, so a later N3 would still name its result
    // after a.txt and not after other.txt.
    EXPECT_EQ(form->state.currentFilePath, source);

    // Onto the source itself; the dialog starts at the path chosen last.
    dialogs().fileAnswers.push_back(source);
    form->N4->trigger();
    EXPECT_EQ(dialogs().shown.back().start, other);
    EXPECT_EQ(contents(path(QStringLiteral("a.txt"))), kWorkedExampleSaved);
    EXPECT_EQ(shownKinds().count(QStringLiteral("confirm")), 0);

    // Cancelled: nothing written.
    writes.clear();
    // The queued answers are used up, so this dialog returns as cancelled.
    form->N4->trigger();
    EXPECT_TRUE(writes.isEmpty());
}

// Calls the window's drop handler directly with lists of paths. Several names start a batch with a
// confirmation and a report, while a single name acts like a plain open.
class Drop : public FileCommands {
protected:
    // Joins title and text of the first information box, so one comparison covers both. With no
    // such box it returns an empty string, which fails against an expected report.
    QString information() const
    {
        for (const auto& s : dialogs().shown)
            if (s.kind == QLatin1String("information"))
                return s.title + u'|' + s.text;
        return {};
    }
};

TEST_F(Drop, ConfirmationTextAndNo)
{
    const QStringList names{file("x.txt"), file("y.txt"), file("z.txt")};
    dialogs().confirmAnswers.push_back(false);
    form->BK_Drag1DragDropFile(nullptr, names);
    ASSERT_EQ(shownKinds(), QStringList{"confirm"});
    EXPECT_EQ(dialogs().shown[0].title, QStringLiteral("Confirm"));
    // The text names the first path and counts all the names, the first included: x.txt, y.txt and
    // z.txt give 3.
    EXPECT_EQ(dialogs().shown[0].text, names[0] + QStringLiteral("를(을) 포함한 3개 파일을 자동 변환저장하시겠습니까?"));
    EXPECT_TRUE(writes.isEmpty());
    // A "no" must leave the window untouched, so there is no loading title and no new current
    // path.
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_TRUE(form->state.currentFilePath.isEmpty());
}

TEST_F(Drop, EveryFileSavedOnceWithSettingsOff)
{
    form->CheckBox7->setChecked(false);
    form->CheckBox10->setChecked(false);
    // No confirm answer is queued and the run goes ahead, so the scripted dialog agrees by
    // default. The batch converts and saves even with both automatic settings off.
    form->BK_Drag1DragDropFile(nullptr, {file("a.txt"), file("short.txt", "one\ntwo\n"), file("c.txt")});
    EXPECT_EQ(writes, (QStringList{"[S]a.txt", "[S]c.txt"}));
    EXPECT_EQ(contents(path(QStringLiteral("[S]c.txt"))), kWorkedExampleSaved);
    // The report has one line per file in the order of the drop. The short file is listed as
    // failed and the run still goes on to c.txt.
    EXPECT_EQ(information(), QStringLiteral("Information|"
                                            "성공: [a.txt] >  [[S]a.txt]\r\n"
                                            "실패: [short.txt]   파일 내용과 코드페이지를 확인해주세요.\r\n"
                                            "성공: [c.txt] >  [[S]c.txt]\r\n"));
    EXPECT_EQ(form->state.currentFilePath, path(QStringLiteral("c.txt")));
}

TEST_F(Drop, FolderEndsTheRun)
{
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const QString folder = path(QStringLiteral("folder"));
    // Unlike a file that gives no result, a folder stops the batch: c.txt is neither written nor
    // listed. The report is still shown for what was handled up to there.
    form->BK_Drag1DragDropFile(nullptr, {file("a.txt"), folder, file("c.txt")});
    EXPECT_EQ(writes, QStringList{"[S]a.txt"});
    EXPECT_EQ(information(), QStringLiteral("Information|성공: [a.txt] >  [[S]a.txt]\r\n"
                                            "실패: [folder] 는 파일이 아닙니다.\r\n"));
    // The path is set before the name turns out to be a folder, so it stays on the folder and not
    // on a.txt, the last file saved.
    EXPECT_EQ(form->state.currentFilePath, folder);
}

TEST_F(Drop, OneNameOpensWithoutBoxes)
{
    const QString a = file("a.txt");
    form->BK_Drag1DragDropFile(nullptr, {a});
    EXPECT_EQ(form->Memo1->text(), kWorkedExample);
    EXPECT_TRUE(writes.isEmpty());

    form->CheckBox7->setChecked(true);
    // The same name dropped again now goes through automatic conversion and saving, so for one
    // name the setting decides, not the drop.
    form->BK_Drag1DragDropFile(nullptr, {a});
    EXPECT_EQ(writes, QStringList{"[S]a.txt"});

    titles.clear();
    // A single folder is passed over silently, with no title and no box, but the current path
    // still moves to it.
    form->BK_Drag1DragDropFile(nullptr, {dir.path()});
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_EQ(form->state.currentFilePath, dir.path());
    EXPECT_TRUE(dialogs().shown.empty());
}

TEST_F(Drop, ErrorEndsTheRunInTheErrorBox)
{
    // A folder with the name of b.txt's result makes that save fail in the middle of the batch,
    // after a.txt is done and before c.txt is begun.
    QDir(dir.path()).mkdir(QStringLiteral("[S]b.txt"));
    const QString blocked = path(QStringLiteral("[S]b.txt"));
    form->BK_Drag1DragDropFile(nullptr, {file("a.txt"), file("b.txt"), file("c.txt")});
    // The error box takes the place of the report, so there is no information box for the file
    // already saved. That file's result stays on disk.
    EXPECT_EQ(shownKinds(), (QStringList{"confirm", "error"}));
    EXPECT_EQ(dialogs().errors(),
              QStringList{QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(blocked)});
    EXPECT_EQ(contents(path(QStringLiteral("[S]a.txt"))), kWorkedExampleSaved);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("[S]c.txt"))));
}

TEST_F(Drop, ClosingTheWindowStopsBeforeTheNextFile)
{
    // Closed by the user while the first file is saved; the run handles events next.
    atTitle(QStringLiteral("[[S]a.txt]로 저장되었습니다."), [this] { form->close(); });
    form->BK_Drag1DragDropFile(nullptr, {file("a.txt"), file("b.txt"), file("c.txt")});
    // Closing hides the window but the form object lives on, so the run can look at it and stop.
    // No report box follows, as the list of boxes below shows.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(writes, QStringList{"[S]a.txt"});
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("[S]b.txt"))));
    EXPECT_EQ(shownKinds(), QStringList{"confirm"});
}

TEST_F(Drop, RunKeepsItsOwnNames)
{
    // The list shrinks from two names to one during the run. A run that read the caller's list
    // instead of its own copy would miss b.txt.
    QStringList delivered{file("a.txt"), file("b.txt")};
    // A new drag refills the component's list while the run goes on.
    QTimer::singleShot(0, form.get(), [&] { delivered = QStringList{file("other.txt")}; });
    form->BK_Drag1DragDropFile(nullptr, delivered);
    EXPECT_EQ(writes, (QStringList{"[S]a.txt", "[S]b.txt"}));
}

}  // namespace

namespace {

// "가나다", "라마바", "사아자" on three CR LF lines, then a character cut off.
const QByteArray kCutUtf8("\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4\r\n\xEB\x9D\xBC\xEB\xA7\x88\xEB\xB0\x94\r\n"
                          "\xEC\x82\xAC\xEC\x95\x84\xEC\x9E\x90\r\n\xED\x95");

// Finds the label by its object name. It is null until the window has had something to warn about;
// afterwards it stays and is hidden when not needed, so tests check for null first and for
// visibility later.
QLabel* warningLabel(const TForm1& form)
{
    return form.findChild<QLabel*>(QStringLiteral("WarningLabel"));
}

// With "UTF-8 읽기" on, a UTF-8 file with a bad byte is read as UTF-8 and the status bar says
// so beside its text; unchecked, the window reads and shows as it always did.
TEST_F(FileCommands, FaultyUtf8IsSaidOnlyWithTheUtf8BoxOn)
{
    form->CheckBox7->setChecked(false);
    const QString faulty = file(QStringLiteral("u.txt"), kCutUtf8);
    open(faulty);
    EXPECT_EQ(form->Memo1->encoding(), quill::Encoding::Cp949);
    EXPECT_EQ(warningLabel(*form), nullptr);

    form->CheckBox13->setChecked(true);
    // The box takes effect when a file is read, so the same file is opened again.
    open(faulty);
    EXPECT_EQ(form->Memo1->encoding(), quill::Encoding::Utf8);
    EXPECT_EQ(form->Memo1->text(), kCutUtf8);
    ASSERT_NE(warningLabel(*form), nullptr);
    // Asks whether the label is shown relative to the form, which does not depend on whether the
    // form itself is on screen.
    EXPECT_TRUE(warningLabel(*form)->isVisibleTo(form.get()));
    EXPECT_EQ(warningLabel(*form)->text(),
              QStringLiteral("UTF-8이 아닌 바이트 2개를 그대로 두었습니다 (첫 위치: 4번째 줄, 오프셋 33)"));
    EXPECT_EQ(form->statusText(), QString());

    // The next clean file takes the warning away.
    open(file(QStringLiteral("clean.txt"), kCutUtf8.chopped(2)));
    // Chopping two bytes removes exactly the cut character and leaves valid UTF-8. The label still
    // exists and must be hidden, not just keep its old text.
    EXPECT_FALSE(warningLabel(*form)->isVisibleTo(form.get()));
}

// With the cut-aware box on, a dictionary that is missing or cannot be read is said once.
TEST_F(FileCommands, AnUnreadableDictionaryIsSaidOnce)
{
    const testkit::WordList none{};
    // Counts the loads and also drives both state functions below: they answer false before the
    // first load and true after it, while the word list stays empty.
    int loads = 0;
    form->wordSource = [&] {
        return app::WordSource{&none, [&] { return loads > 0; }, [&] { ++loads; }, [&] { return loads > 0; }};
    };
    form->CheckBox7->setChecked(true);
    form->CheckBox10->setChecked(false);
    open(file(QStringLiteral("a.txt")));
    EXPECT_EQ(warningLabel(*form), nullptr) << "the rules need no dictionary";

    form->CheckBox12->setChecked(true);
    open(file(QStringLiteral("b.txt")));
    // The file opened with CheckBox12 off did not touch the dictionary, so this one load belongs
    // to the second file.
    EXPECT_EQ(loads, 1);
    ASSERT_NE(warningLabel(*form), nullptr);
    EXPECT_EQ(warningLabel(*form)->text(), QStringLiteral("한국어 사전을 읽을 수 없어 파일 안의 낱말로만 판별합니다"));
    // Emptying the label by hand shows whether the next conversion writes the message again. The
    // text would otherwise look the same either way.
    warningLabel(*form)->clear();
    form->ALButton2->click();
    EXPECT_EQ(warningLabel(*form)->text(), QString()) << "said once";
}

TEST_F(FileCommands, AMissingDictionaryIsSaidOnce)
{
    // Here there is no word list at all and the source reports itself ready at once, so its load
    // function has nothing to do.
    form->wordSource = [] { return app::WordSource{nullptr, [] { return true; }, [] {}}; };
    form->CheckBox7->setChecked(true);
    form->CheckBox10->setChecked(false);
    form->CheckBox12->setChecked(true);
    open(file(QStringLiteral("a.txt")));
    ASSERT_NE(warningLabel(*form), nullptr);
    // Just the end is compared, the part about falling back to the words in the file, so the
    // wording of the cause stays open.
    EXPECT_TRUE(warningLabel(*form)->text().endsWith(QStringLiteral("파일 안의 낱말로만 판별합니다")));
    warningLabel(*form)->clear();
    // Opening converts by itself because CheckBox7 is on, so this is a second conversion without a
    // dictionary and must leave the emptied label alone.
    open(file(QStringLiteral("b.txt")));
    EXPECT_EQ(warningLabel(*form)->text(), QString()) << "said once";
}

}  // namespace
