// The about button of the main window.
#include "about/about.h"
#include "app/form1.h"
#include "resources/pictures.h"
#include "tests/support/fakedialogs.h"
#include "tests/support/printqstring.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

// What a dialog showed while it was open; it is gone afterwards.
struct Seen {
    QPointer<TTheAbout> dialog;
    QWidget* parent = nullptr;
    QString title, version, author, date, hint, description;
    int height = 0;
    bool descriptionShown = false;
    QImage icon;
};

class AboutButton : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::fakeDialogs().reset();
        testsupport::fakeDialogs().modalAnswer = [this](QDialog& d) {
            auto& dialog = static_cast<TTheAbout&>(d);
            seen.push_back({&dialog, dialog.parentWidget(), dialog.LblTitle->text(),
                            dialog.LblVersion->text(), dialog.LblAuthor->text(),
                            dialog.LblDate->text(), dialog.BtnLink->toolTip(),
                            dialog.MemoDescription->toPlainText(), dialog.height(),
                            !dialog.MemoDescription->isHidden(), dialog.Image1->pixmap().toImage()});
            dialog.BtnLink->click();
            dialog.BtnOk->click();
            return dialog.result();
        };
    }
    void TearDown() override { testsupport::fakeDialogs().reset(); }

    TForm1 form;
    std::vector<Seen> seen;
};

TEST_F(AboutButton, ShowsTheProgramsTextsOverTheWindowAndFreesTheDialog)
{
    form.ALButton3->click();
    ASSERT_EQ(seen.size(), 1u);
    const Seen& s = seen[0];
    EXPECT_EQ(s.parent, &form);
    EXPECT_EQ(s.title, QStringLiteral("퀼멘드"));
    EXPECT_EQ(s.version, QStringLiteral("1.2.3.45"));
    EXPECT_EQ(s.author, QStringLiteral("Quillmend (quillmend@example.org)"));
    EXPECT_EQ(s.date, QStringLiteral("2006.05.22 제작 개시"));
    EXPECT_EQ(s.hint, QStringLiteral("https://example.org/quillmend"));
    EXPECT_TRUE(s.descriptionShown);
    EXPECT_EQ(s.height, 283);
    EXPECT_EQ(s.description,
              QStringLiteral("통신연재 소설의 제멋대로인 줄바꿈을 깔끔하게 정리시키는 프로그램입니다.\n"
                             "\n"
                             "\n"
                             "소설->퀼멘드->Quillmend!\n"
                             "\n"
                             "드래그앤드롭으로 여러 파일을 묶어 떨어뜨리면 자동 변환작업에 들어갑니다. "
                             "한개의 파일만 떨어뜨리면 열기 명령과 동일하게 작동합니다.\n"
                             "\n"
                             "이 프로그램을 사용하여 발생하는 손실 및 문제에 대해 제작자는 책임지지 않습니다."));
    EXPECT_EQ(s.icon, resources::programIcon().pixmap(48, 48).toImage());
    EXPECT_EQ(testsupport::fakeDialogs().links(), QStringList{QStringLiteral("https://example.org/quillmend")});
    EXPECT_TRUE(s.dialog.isNull());
}

TEST_F(AboutButton, EachClickShowsANewDialog)
{
    form.Button3Click();
    form.Button3Click();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].dialog.isNull());
    EXPECT_TRUE(seen[1].dialog.isNull());
    EXPECT_EQ(seen[1].title, QStringLiteral("퀼멘드"));
    EXPECT_EQ(seen[1].height, 283);
    EXPECT_EQ(about::aboutLink(), QStringLiteral("https://example.org/quillmend"));
}

}  // namespace
