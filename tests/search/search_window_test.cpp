// Searching the panes from the settings panel, and the result pane's word-wrap preview.
#include "platform/codepage.h"
#include "tests/support/fakedialogs.h"
#include "app/form1.h"
#include "pane/pane.h"
#include "tests/support/printqstring.h"
#include "tests/support/testfiles.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The panes count selection positions and lengths in code page bytes, not in QString characters,
// so expected values are measured on this form. A Hangul syllable takes 2.
QByteArray cp(const QString& text)
{
    return platform::toCodePage(text);
}

// googletest builds a new fixture for each test, so every test starts with its own form.
class Window : public testing::Test {
protected:
    // The order matters: a widget gets the keyboard focus only in an active window, and the search
    // box has to be on show before it can take it. The fake dialogs are shared between tests,
    // hence the reset.
    void SetUp() override
    {
        testsupport::fakeDialogs().reset();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.ALButton5Click();  // the search box lives on the settings panel
        form.Edit1->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form.Edit1->hasFocus());
    }

    pane::TextPane* pane(bool inResult) const { return inResult ? form.Memo2 : form.Memo1; }

    TForm1 form;
};

using Search = Window;

struct SearchCase {
    const char* name;
    QString source;
    QString result;
    bool inResult;
    QString query;
    std::optional<QString> before;  // the text in front of the match; nothing: not found
};

// All cases use the same form, so each one fills both panes, picks the target and sets a query
// before pressing the button. The search is case-sensitive, looks only at the chosen pane and can
// match across a line break.
TEST_F(Search, Table)
{
    const std::vector<SearchCase> cases = {
        {"hangulBeforeAndInside", "첫 줄입니다\r\n둘째 줄에 찾을말이 있다\r\n", "", false, "찾을말",
         QStringLiteral("첫 줄입니다\r\n둘째 줄에 ")},
        {"firstOfTwo", "가나 abc 다라 abc\r\n", "", false, "abc", QStringLiteral("가나 ")},
        {"acrossLineBreak", "끝말\r\n시작", "", false, "말\r\n시", QStringLiteral("끝")},
        {"resultPane", "원본", "결과 첫 줄\r\n결과 문단\r\n", true, "문단", QStringLiteral("결과 첫 줄\r\n결과 ")},
        {"otherLetterCase", "Quill mend\r\n", "", false, "quill", std::nullopt},
        {"emptyQuery", "abc\r\n", "", false, "", std::nullopt},
        {"emptyResultPane", "abc\r\n", "", true, "abc", std::nullopt},
        {"onlyInSource", "원본에만\r\n", "결과\r\n", true, "원본에만", std::nullopt},
        {"onlyInResult", "원본\r\n", "결과에만\r\n", false, "결과에만", std::nullopt},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        form.Memo1->setText(cp(c.source));
        form.Memo2->setText(cp(c.result));
        (c.inResult ? form.RadioButton2 : form.RadioButton1)->setChecked(true);
        pane::TextPane* chosen = pane(c.inResult);
        // An empty pane has nothing to select.
        if (!chosen->text().isEmpty())
            chosen->setSelection(0, 1);  // an earlier selection the search must replace
        form.Edit1->setText(c.query);
        // Put back in the query box, so that a focus found in the pane afterwards can only come
        // from a successful search.
        form.Edit1->setFocus();
        QCoreApplication::processEvents();

        form.Button1->click();
        QCoreApplication::processEvents();

        if (c.before) {
            EXPECT_EQ(chosen->selectionStart(), cp(*c.before).size());
            EXPECT_EQ(chosen->selectionLength(), cp(c.query).size());
            // The selected text reports a line break as LF alone, although it counts as two bytes
            // in the selection length.
            EXPECT_EQ(chosen->selectedText(), QString(c.query).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            EXPECT_TRUE(chosen->hasFocus());
        } else {
            // A failed search also drops the one-byte selection made above.
            EXPECT_EQ(chosen->selectionLength(), 0);
            EXPECT_TRUE(form.Edit1->hasFocus());  // the focus stays where it was
        }
        // Nothing is reported anywhere.
        EXPECT_EQ(form.statusText(), QString());
        EXPECT_EQ(form.windowTitle(), form.state.titlePrefix);
        EXPECT_TRUE(testsupport::fakeDialogs().shown.empty());
    }
}

// The second click starts from the top again and not behind the current selection; otherwise it
// would land on the later occurrence.
TEST_F(Search, AgainSelectsTheSameFirstOccurrence)
{
    form.Memo1->setText(cp(QStringLiteral("하나 둘 하나 둘\r\n")));
    form.Edit1->setText(QStringLiteral("둘"));
    // 5 bytes: two syllables and a space.
    const qsizetype first = cp(QStringLiteral("하나 ")).size();
    for (int round = 0; round < 2; ++round) {
        form.Button1->click();
        EXPECT_EQ(form.Memo1->selectionStart(), first) << "round " << round;
        EXPECT_EQ(form.Memo1->selectionLength(), 2);
    }
}

// 400 lines push the match below the visible part and 3000 letters push it far to the right, so
// both scroll bars have to move.
TEST_F(Search, ScrollsTheEndOfTheMatchIntoView)
{
    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += cp(QStringLiteral("줄 %1\r\n").arg(i));
    text += QByteArray(3000, 'x') + cp(QStringLiteral("맨끝\r\n"));
    form.Memo1->setText(text);
    form.Edit1->setText(QStringLiteral("맨끝"));
    form.Button1->click();
    QCoreApplication::processEvents();
    EXPECT_GT(form.Memo1->verticalScrollBar()->value(), 0);
    EXPECT_GT(form.Memo1->horizontalScrollBar()->value(), 0);
}

// The key has to start the search without reaching the line edit's own handling, which would emit
// returnPressed.
TEST_F(Search, EnterInTheQueryBoxSearchesAndGoesNoFurther)
{
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const std::vector<Key> keys = {
        {"return", Qt::Key_Return, Qt::NoModifier},
        {"keypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
        {"shiftReturn", Qt::Key_Return, Qt::ShiftModifier},
    };
    form.Memo1->setText(cp(QStringLiteral("앞 뒤\r\n")));
    form.Edit1->setText(QStringLiteral("뒤"));
    QSignalSpy returnPressed(form.Edit1, &QLineEdit::returnPressed);
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        // Without this, the match from the previous key would satisfy the checks for the next one.
        form.Memo1->clearSelection();
        form.Edit1->setFocus();
        QTest::keyClick(form.Edit1, k.key, k.modifiers);
        EXPECT_EQ(form.Memo1->selectionStart(), cp(QStringLiteral("앞 ")).size());
        EXPECT_EQ(form.Memo1->selectionLength(), 2);
        EXPECT_EQ(returnPressed.count(), 0);
    }
    // Other keys still type.
    form.Edit1->setFocus();
    // setText leaves the cursor at the end and the query is not selected, so the letter is
    // appended instead of replacing it.
    QTest::keyClick(form.Edit1, Qt::Key_A);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("뒤a"));
}

// The selection appears only some time after the key press, so the test waits for it. The freshly
// filled pane has no selection, which makes a non-zero length a clear sign that the search ran.
TEST_F(Search, AltSPressesTheSearchButton)
{
    form.Memo1->setText(cp(QStringLiteral("가나다\r\n")));
    form.Edit1->setText(QStringLiteral("나"));
    QTest::keyClick(form.Edit1, Qt::Key_S, Qt::AltModifier);
    // A shortcut presses the button with a short animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Memo1->selectionLength() != 0; }));
    EXPECT_EQ(form.Memo1->selectionStart(), 2);
    EXPECT_EQ(form.Memo1->selectionLength(), 2);
}

// Wrapping must not shift the reported position: it stays an offset into the text, here 200 times
// 7 bytes or 1400, whatever display line the match falls on.
TEST_F(Search, FindsTheMatchInTheWrappedResultPane)
{
    // One long line: with the preview on, the match sits on a later display line.
    QByteArray line;
    for (int i = 0; i < 200; ++i)
        line += cp(QStringLiteral("가나다 "));
    const QByteArray text = line + "target" + line + "\r\n";
    form.Memo2->setText(text);
    form.CheckBox8->click();
    ASSERT_TRUE(form.Memo2->wordWrap());
    form.RadioButton2->setChecked(true);
    form.Edit1->setText(QStringLiteral("target"));
    form.Button1->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Memo2->selectionStart(), line.size());
    EXPECT_EQ(form.Memo2->selectionLength(), 6);
    EXPECT_EQ(form.Memo2->selectedText(), QStringLiteral("target"));
    EXPECT_GT(form.Memo2->verticalScrollBar()->value(), 0);
    // The line breaks shown by wrapping are not part of the text.
    EXPECT_EQ(form.Memo2->text(), text);
}

using Preview = Window;

// 960 bytes without a space or line end: 400 letters, then 14 two-byte syllables repeated 20
// times. Wrapping has to split it between characters, as there is no blank to break at.
QByteArray longLine()
{
    return QByteArray(400, 'x') + cp(QStringLiteral("가나다라마바사아자차카타파하")).repeated(20);
}

TEST_F(Preview, SwitchesWrappingAndScrollBarsOfTheResultPaneOnly)
{
    const QByteArray text = cp(QStringLiteral("짧은 줄\r\n")) + longLine() + "\r\n";
    form.Memo1->setText(text);
    form.Memo2->setText(text);
    QCoreApplication::processEvents();

    // The long line makes the horizontal bar necessary as long as a pane is not wrapped.
    auto expectUnwrapped = [&](pane::TextPane* pane) {
        EXPECT_FALSE(pane->wordWrap());
        EXPECT_TRUE(pane->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(pane->verticalScrollBar()->isVisible());
    };
    expectUnwrapped(form.Memo2);

    form.CheckBox8->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.Memo2->wordWrap());
    // A wrapped pane has nothing to scroll sideways to.
    EXPECT_FALSE(form.Memo2->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(form.Memo2->verticalScrollBar()->isVisible());
    EXPECT_EQ(form.Memo2->text(), text);
    // The source pane holds the same text, so a switch that reached it would show here.
    expectUnwrapped(form.Memo1);

    form.CheckBox8->click();
    QCoreApplication::processEvents();
    expectUnwrapped(form.Memo2);
    EXPECT_EQ(form.Memo2->text(), text);
    expectUnwrapped(form.Memo1);
}

// One click changes the title twice, first to the notice that wrapping is being applied and then
// to the resting title, which also replaces the message left by a save. The cases share a form, so
// the first click turns the preview on and the second turns it off.
TEST_F(Preview, TitlesNameTheCurrentFile)
{
    struct Case {
        const char* name;
        QString path;
        QString fileName;
    };
    const std::vector<Case> cases = {
        {"beforeAnyFile", QString(), QString()},
        {"afterASave", QStringLiteral("/home/reader/소설/novel.txt"), QStringLiteral("novel.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.state.currentFilePath = c.path;
        form.setTitleSuffix(QStringLiteral(": [[S]novel.txt]로 저장되었습니다."));
        // Attached after the suffix is set, so that this change is not counted.
        QSignalSpy titles(&form, &QWidget::windowTitleChanged);
        form.CheckBox8->click();
        // Fatal, because both entries are read by index below.
        ASSERT_EQ(titles.count(), 2);
        EXPECT_EQ(titles[0][0].toString(),
                  form.state.titlePrefix + ": [" + c.fileName + "] 워드랩 변경 적용중");
        EXPECT_EQ(titles[1][0].toString(), form.state.titlePrefix + "- [" + c.fileName + "]");
    }
}

// lineCount counts display lines when the pane is wrapped and text lines when it is not. The
// number is never fixed here, since it depends on font and width; only its relations are checked.
TEST_F(Preview, WrappedLinesCountAtThePanesCurrentWidth)
{
    form.Memo2->setText(longLine() + "\r\n");
    // The CR LF at the end does not add an empty second line.
    EXPECT_EQ(form.Memo2->lineCount(), 1);
    form.CheckBox8->click();
    QCoreApplication::processEvents();
    const qsizetype narrow = form.Memo2->lineCount();
    EXPECT_GT(narrow, 1);

    form.resize(form.width() + 600, form.height());
    QCoreApplication::processEvents();
    const qsizetype wide = form.Memo2->lineCount();
    EXPECT_GT(wide, 1);
    // A wider pane fits more on each display line, so the same text needs fewer.
    EXPECT_LT(wide, narrow);

    // A long line far below the visible part is counted wrapped too.
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "short\r\n";
    form.Memo2->setText(text + longLine() + "\r\n");
    // Each short line fits on one display line, and the long one takes as many as it did alone at
    // this width.
    EXPECT_EQ(form.Memo2->lineCount(), 300 + wide);

    form.CheckBox8->click();
    // 300 short lines and the long one, each counted once.
    EXPECT_EQ(form.Memo2->lineCount(), 301);
}

// The save is refused while the result counts as one line and goes through once wrapping splits it
// into several, although the text is the same both times.
TEST_F(Preview, ASingleLongLineCanBeSavedOnlyWhileWrapped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    const QByteArray text = longLine() + "\r\n";
    form.Memo2->setText(text);

    // One answer is queued for two calls: the refused save must leave it there, because the second
    // one needs it to get its path.
    testsupport::fakeDialogs().fileAnswers.push_back(path);
    form.N4Click();
    EXPECT_EQ(form.statusText(), QStringLiteral("변환된 결과물이 없습니다."));
    EXPECT_FALSE(QFile::exists(path));

    form.CheckBox8->click();
    form.N4Click();
    EXPECT_EQ(testsupport::readBytes(path), text);  // the wrapping is never written
}

}  // namespace
