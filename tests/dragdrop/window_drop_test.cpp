// Files dropped on the main window through Qt's drag events with real QMimeData, delivered
// to its native window as the platform delivers them.
#include "dragdrop/bkdrag.h"
#include "pane/pane.h"
#include "tests/support/realfiles.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using testsupport::kWorkedExample;

// The worked example of the line-joining rules, with LF line breaks as a file may have them.
const QByteArray kNovel = QByteArray(kWorkedExample).replace("\r\n", "\n");

class WindowDrop : public testsupport::WindowOnFiles {
protected:
    // Returns the path with native separators, because the tests compare it with paths the program
    // stores or shows.
    QString file(const QString& name) { return QDir::toNativeSeparators(write(name, kNovel)); }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }

    // Each dialog as "kind|title" in the order shown, so one comparison covers the number, order
    // and type of the dialogs.
    QStringList shown() const
    {
        QStringList list;
        for (const auto& s : dialogs().shown)
            list << s.kind + u'|' + s.title;
        return list;
    }
};

TEST_F(WindowDrop, OneDroppedFileOpensIt)
{
    const QString a = file("a.txt");
    ASSERT_TRUE(dropFromDesktop({a}));
    EXPECT_EQ(form->state.currentFilePath, a);
    // The file has LF breaks but the expected text has CRLF, so this also checks that loading
    // converts them.
    EXPECT_EQ(form->Memo1->text(), kWorkedExample);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(exists("[S]a.txt")) << "automatic conversion is off at start";
}

TEST_F(WindowDrop, TwoDroppedFilesRunTheBatchAfterTheQuestion)
{
    const QString a = file("a.txt");
    const QString b = file("b.txt");
    ASSERT_TRUE(dropFromDesktop({a, b}));
    // No answer is queued here, so the fake's own default lets the batch go on.
    EXPECT_EQ(shown(), QStringList({"confirm|Confirm", "information|Information"}));
    EXPECT_TRUE(dialogs().shown.front().text.startsWith(a));
    EXPECT_TRUE(exists("[S]a.txt"));
    EXPECT_TRUE(exists("[S]b.txt"));
}

TEST_F(WindowDrop, NoToTheQuestionTouchesNothing)
{
    // Queued before the drop because the question is asked while the drop is being handled. The
    // drop itself still counts as accepted: the answer decides about the batch, not about the
    // drag.
    dialogs().confirmAnswers.push_back(false);
    ASSERT_TRUE(dropFromDesktop({file("a.txt"), file("b.txt")}));
    EXPECT_EQ(shown(), QStringList{"confirm|Confirm"});
    EXPECT_FALSE(exists("[S]a.txt"));
    EXPECT_FALSE(exists("[S]b.txt"));
}

TEST_F(WindowDrop, TheWindowsComponentIsSetUpForEveryExtension)
{
    ASSERT_NE(form->BK_Drag1, nullptr);
    EXPECT_TRUE(form->BK_Drag1->AllExt);
    EXPECT_TRUE(form->BK_Drag1->Enabled);
    EXPECT_EQ(form->BK_Drag1->SourceDragTypes, TDragTypes{dtCopy});
    EXPECT_EQ(form->BK_Drag1->registeredWindows(), QList<QWidget*>{form.get()});
    // An extension other than txt, to show that AllExt really takes effect on a drop.
    EXPECT_TRUE(dropFromDesktop({file("novel.log")}));
}

}  // namespace
