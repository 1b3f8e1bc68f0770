// Start-up state, the controls' texts, the toolbar's commands and the caution box.
#include "tests/support/fakedialogs.h"
#include "app/form1.h"
#include "pane/pane.h"
#include "resources/pictures.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class Window : public testing::Test {
protected:
    void SetUp() override { testsupport::fakeDialogs().reset(); }
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
};

TEST_F(Window, StartsWithTheVersionInTheTitleAndEverythingEmpty)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quillmend 1.2.3.45 "));
    EXPECT_EQ(form->state.titlePrefix, QStringLiteral("Quillmend 1.2.3.45 "));
    EXPECT_TRUE(form->state.currentFilePath.isEmpty());
    EXPECT_FALSE(form->state.converted);
    EXPECT_TRUE(form->Memo1->text().isEmpty());
    EXPECT_TRUE(form->Memo2->text().isEmpty());
    EXPECT_TRUE(form->statusText().isEmpty());
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_EQ(form->ALButton5->text(), QStringLiteral("설정창▼"));
    EXPECT_FALSE(form->Memo2->wordWrap());
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_EQ(form->size(), QSize(744, 332));
}

struct Option {
    const char* name;
    const char* caption;
    bool checked;
};

// Every option starts at its default at every start: a second window after changing them
// all must not see the changes.
TEST(WindowOptions, StartAtTheirDefaultsAtEveryStart)
{
    const Option options[] = {
        {"CheckBox1", "2중엔터 병합", true},
        {"CheckBox2", "탭과 2연속 빈칸 병합", true},
        {"CheckBox3", "결과물 2배 개행(권장)", true},
        {"CheckBox4", "숫자 행말문자 처리", true},
        {"CheckBox5", "엔터 병합시 · 로 표시 (테스트시 사용)", false},
        {"CheckBox6", "들여쓰기 삭제 시도", true},
        {"CheckBox7", "자동 변환", false},
        {"CheckBox8", "워드랩 미리보기", false},
        {"CheckBox9", "줄 끝 빈칸 삭제 시도", true},
        {"CheckBox10", "자동 저장", true},
        {"CheckBox11", "저장 후 원본 삭제", false},
    };
    const QString lineEnd = QString::fromUtf16(
        u"\u002E\u002A\u007E\u0021\u0029\u002D\u005F\u003D\u005D\u007D\u0022\u201D\u0027\u0027"
        u"\u2019\u003B\u003E\u003F\u002F\u300D\u300F");
    const QString lineStart = QString::fromUtf16(
        u"\u002A\u0028\u002D\u005F\u002B\u003D\u005B\u007B\u0027\u0027\u2018\u0022\u201C\u003C"
        u"\u300C\u300E");

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        TForm1 form;
        for (const Option& o : options) {
            auto* box = form.findChild<QCheckBox*>(QLatin1String(o.name));
            ASSERT_NE(box, nullptr) << o.name;
            EXPECT_EQ(box->text(), QString::fromUtf8(o.caption)) << o.name;
            EXPECT_EQ(box->isChecked(), o.checked) << o.name;
            EXPECT_FALSE(box->toolTip().isEmpty()) << o.name;
            box->setChecked(!o.checked);
        }
        auto* edit2 = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        auto* edit3 = form.findChild<QLineEdit*>(QStringLiteral("Edit3"));
        ASSERT_TRUE(edit2 && edit3);
        EXPECT_EQ(edit2->text(), lineEnd);
        EXPECT_EQ(edit3->text(), lineStart);
        EXPECT_TRUE(form.RadioButton1->isChecked());
        EXPECT_FALSE(form.RadioButton2->isChecked());
        EXPECT_TRUE(form.Edit1->text().isEmpty());

        // The edits' defaults are the engine's default sets, byte for byte.
        const quill::Options fromControls = form.readOptions();
        const quill::Options defaults;
        EXPECT_EQ(fromControls.lineEnd, defaults.lineEnd);
        EXPECT_EQ(fromControls.lineStart, defaults.lineStart);
        EXPECT_EQ(fromControls.lineEnd.size(), 21u);
        EXPECT_EQ(fromControls.lineStart.size(), 16u);

        edit2->clear();
        edit3->setText(QStringLiteral("x"));
        form.RadioButton2->setChecked(true);
    }
}

TEST_F(Window, ReadOptionsFollowsEveryControl)
{
    struct Case {
        QCheckBox* box;
        bool quill::Options::*field;
    };
    const Case cases[] = {
        {form->CheckBox1, &quill::Options::mergeDoubleBreaks},
        {form->CheckBox2, &quill::Options::mergeBlanks},
        {form->CheckBox3, &quill::Options::doubleBreaks},
        {form->CheckBox4, &quill::Options::digitLineEnds},
        {form->CheckBox5, &quill::Options::markJoins},
        {form->CheckBox6, &quill::Options::removeIndent},
        {form->CheckBox9, &quill::Options::removeTrailingBlanks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        const bool before = form->readOptions().*c.field;
        EXPECT_EQ(before, c.box->isChecked());
        c.box->toggle();
        EXPECT_EQ(form->readOptions().*c.field, !before);
    }
    // A character the code page lacks becomes '?'; a Hangul syllable is two bytes.
    form->Edit2->setText(QStringLiteral("다ก"));
    form->Edit3->setText(QString());
    const quill::Options o = form->readOptions();
    EXPECT_EQ(o.lineEnd, (quill::CharSet{"\xB4\xD9", "?"}));
    EXPECT_TRUE(o.lineStart.empty());
}

TEST_F(Window, ControlsHaveTheirCaptionsPicturesAndCursors)
{
    struct Button {
        QPushButton* button;
        const char* caption;
        int picture;
    };
    const Button toolbar[] = {
        {form->ALButton1, "파일", 2},   {form->ALButton2, "변환", 3},
        {form->ALButton5, "설정창▼", 7}, {form->ALButton3, "대하여", 4},
        {form->ALButton4, "종료", 5},
    };
    for (const Button& b : toolbar) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->icon().pixmap(16).toImage(),
                  resources::toolPicture(b.picture).pixmap(16).toImage());
        EXPECT_EQ(b.button->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(b.button->height(), 25);
        EXPECT_EQ(b.button->y(), 8);
    }
    EXPECT_TRUE(form->ALButton5->font().bold());
    EXPECT_FALSE(form->ALButton1->font().bold());

    struct Item {
        QAction* action;
        const char* caption;
        int picture;
    };
    const Item menu[] = {{form->N1, "열기...", 0}, {form->N3, "간단히 저장", 1},
                         {form->N4, "다른 파일로 저장...", 6}};
    const QList<QAction*> actions = form->PopupMenu1->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0], form->N1);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2], form->N3);
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_EQ(actions[4], form->N4);
    for (const Item& i : menu) {
        SCOPED_TRACE(i.caption);
        EXPECT_EQ(i.action->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(i.action->icon().pixmap(16).toImage(),
                  resources::toolPicture(i.picture).pixmap(16).toImage());
    }

    const std::pair<QGroupBox*, const char*> groups[] = {
        {form->GroupBox1, "변환 설정"}, {form->GroupBox2, "간단 검색"},
        {form->GroupBox3, "행두·행말문자"}, {form->GroupBox4, "프로그램 설정"}};
    for (const auto& [group, caption] : groups)
        EXPECT_EQ(group->title(), QString::fromUtf8(caption));

    EXPECT_EQ(form->Button1->text(), QStringLiteral("검색(&S)"));
    EXPECT_EQ(form->RadioButton1->text(), QStringLiteral("원본에서"));
    EXPECT_EQ(form->RadioButton2->text(), QStringLiteral("결과에서"));
    for (QWidget* w : std::initializer_list<QWidget*>{form->Button1, form->RadioButton1,
                                                      form->RadioButton2, form->CheckBox5})
        EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor) << w->objectName().toStdString();
    EXPECT_EQ(form->Edit1->cursor().shape(), Qt::IBeamCursor);
}

// Each opt-in box follows the last control of its own group.
TEST_F(Window, TabOrderFollowsTheSettingsRows)
{
    const QStringList expected = {
        "ALButton1", "ALButton2", "ALButton5", "ALButton3", "ALButton4",
        "CheckBox1", "CheckBox2", "CheckBox6", "CheckBox3", "CheckBox4", "CheckBox9", "CheckBox5",
        "CheckBox12",
        "CheckBox7", "CheckBox10", "CheckBox8", "CheckBox11", "CheckBox13",
        "RadioButton1", "RadioButton2", "Edit1", "Button1", "Edit3", "Edit2",
        "Memo1", "Memo2"};
    QStringList chain;
    QWidget* w = form->ALButton1;
    do {
        if (expected.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != form->ALButton1);
    EXPECT_EQ(chain, expected);
}

TEST_F(Window, PanesAreWhiteOnBlackInAKoreanFont)
{
    for (pane::TextPane* pane : {form->Memo1, form->Memo2}) {
        SCOPED_TRACE(pane->objectName().toStdString());
        EXPECT_EQ(pane->palette().color(QPalette::Base), QColor(Qt::black));
        EXPECT_EQ(pane->palette().color(QPalette::Text), QColor(Qt::white));
        const QString family = QFontInfo(pane->font()).family();
        EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Korean))
            << family.toStdString();
    }
}

TEST_F(Window, SettingsButtonShowsAndHidesThePanel)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QRect panesBefore = form->Splitter->geometry();
    form->CheckBox1->setChecked(false);
    form->Memo1->setText("kept\r\n");

    QTest::mouseClick(form->ALButton5, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->Panel2->isHidden());
    EXPECT_EQ(form->ALButton5->text(), QStringLiteral("설정창▲"));
    EXPECT_EQ(form->Panel2->geometry(), QRect(0, 41, 744, 144));
    EXPECT_EQ(form->Splitter->geometry(), panesBefore.adjusted(0, 144, 0, 0));

    QTest::mouseClick(form->ALButton5, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_EQ(form->ALButton5->text(), QStringLiteral("설정창▼"));
    EXPECT_EQ(form->Splitter->geometry(), panesBefore);

    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->Memo1->text(), QByteArray("kept\r\n"));
}

TEST_F(Window, FileMenuOpensAtTheSamePlaceWhereverTheMouseIs)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (const QPoint windowAt : {QPoint(0, 0), QPoint(40, 30)}) {
        form->move(windowAt);
        QCoreApplication::processEvents();
        for (const QPoint mouse : {QPoint(5, 5), QPoint(600, 300)}) {
            QCursor::setPos(mouse);
            QTest::mouseClick(form->ALButton1, Qt::LeftButton);
            EXPECT_TRUE(form->PopupMenu1->isVisible());
            EXPECT_EQ(form->PopupMenu1->pos(),
                      form->frameGeometry().topLeft() + QPoint(8, 61));
            form->PopupMenu1->hide();
        }
    }
    EXPECT_TRUE(testsupport::fakeDialogs().shown.empty());
}

TEST_F(Window, CautionShowsEachTimeSourceDeletionIsSwitchedOn)
{
    auto& dialogs = testsupport::fakeDialogs();
    const bool clicks[] = {true, false, true};
    std::size_t expectedBoxes = 0;
    for (const bool checkedAfter : clicks) {
        form->CheckBox11->click();
        ASSERT_EQ(form->CheckBox11->isChecked(), checkedAfter);
        expectedBoxes += checkedAfter ? 1 : 0;
        ASSERT_EQ(dialogs.shown.size(), expectedBoxes);
    }
    for (const testsupport::Shown& box : dialogs.shown) {
        EXPECT_EQ(box.kind, QStringLiteral("information"));
        EXPECT_EQ(box.text,
                  QStringLiteral("자동 삭제 기능은 편리한 기능이지만 사용에 주의를 필요로 합니다."));
    }
}

TEST_F(Window, ExitClosesAtOnceWithAnUnsavedResult)
{
    form->CheckBox10->setChecked(false);
    form->Memo1->setText("one\r\ntwo\r\nthree\r\n");
    ASSERT_TRUE(form->Convert());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    QTest::mouseClick(form->ALButton4, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(testsupport::fakeDialogs().shown.empty());
}

TEST_F(Window, EnterInTheQueryBoxSearchesAndGoesNoFurther)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Memo1->setText("alpha beta\r\n");
    form->Edit1->setText(QStringLiteral("beta"));
    bool returnReachedTheForm = false;
    QObject::connect(form->Edit1, &QLineEdit::returnPressed, [&] { returnReachedTheForm = true; });

    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(form->Memo1->selectionStart(), 6);
    EXPECT_EQ(form->Memo1->selectionLength(), 4);
    EXPECT_FALSE(returnReachedTheForm);
}

}  // namespace
