// The about dialog, filled and inspected without ever showing it.
#include "about/about.h"
#include "resources/pictures.h"
#include "tests/support/fakedialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class AboutDialog : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::fakeDialogs().reset();
        testsupport::fakeDialogs().modalAnswer = [this](QDialog& dialog) {
            shown.push_back(&dialog);
            return 1;
        };
    }
    void TearDown() override { testsupport::fakeDialogs().reset(); }

    int show(TTheAbout& dialog, const QString& description, const QPixmap& picture = {})
    {
        return dialog.ShowAbout(QStringLiteral("제목"), QStringLiteral("9.8.7.6"),
                                QStringLiteral("Someone (someone@example.org)"),
                                QStringLiteral("2006.05.22"), QStringLiteral("https://example.org/a"),
                                description, picture);
    }

    std::vector<QDialog*> shown;
};

TEST_F(AboutDialog, DesignedControls)
{
    TTheAbout dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(dialog.size(), QSize(286, 283));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);

    struct Place {
        QWidget* control;
        QRect geometry;
    };
    const std::vector<Place> places = {
        {dialog.Image1, {8, 8, 48, 48}},
        {dialog.Image2, {96, 62, 182, 51}},
        {dialog.MemoDescription, {8, 119, 273, 45}},
        {dialog.MemoCopyright, {8, 166, 273, 81}},
        {dialog.BtnOk, {176, 253, 105, 25}},
        {dialog.BtnLink, {8, 253, 105, 25}},
    };
    for (const Place& p : places)
        EXPECT_EQ(p.control->geometry(), p.geometry) << p.control->objectName().toStdString();
    for (QLabel* label : {dialog.LblTitle, dialog.LblVersion, dialog.LblDate, dialog.LblAuthor})
        EXPECT_EQ(label->x(), 72) << label->objectName().toStdString();

    EXPECT_EQ(dialog.LblTitle->font().pixelSize(), 29);
    EXPECT_EQ(dialog.BtnOk->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.BtnOk->isDefault());
    EXPECT_EQ(dialog.BtnLink->text(), QStringLiteral("Visit WebSite..."));
    EXPECT_TRUE(dialog.BtnLink->font().underline());
    EXPECT_TRUE(dialog.MemoDescription->isReadOnly());
    EXPECT_TRUE(dialog.MemoCopyright->isReadOnly());
    EXPECT_EQ(dialog.MemoCopyright->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(dialog.MemoCopyright->toPlainText().contains(QStringLiteral("MIT 라이선스")));

    // Tab order, skipping the memos' own scroll bars and viewports.
    const std::vector<QWidget*> tabStops = {dialog.MemoDescription, dialog.MemoCopyright,
                                            dialog.BtnOk, dialog.BtnLink};
    std::vector<QWidget*> order;
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
        if (std::find(tabStops.begin(), tabStops.end(), w) != tabStops.end())
            order.push_back(w);
    }
    EXPECT_EQ(order, tabStops);
}

TEST_F(AboutDialog, ShowAboutFillsEveryTextAndShowsOnce)
{
    TTheAbout dialog;
    EXPECT_EQ(show(dialog, QStringLiteral("첫 줄\r\n\r\n셋째 줄")), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], &dialog);

    EXPECT_EQ(dialog.LblTitle->text(), QStringLiteral("제목"));
    EXPECT_EQ(dialog.LblVersion->text(), QStringLiteral("9.8.7.6"));
    EXPECT_EQ(dialog.LblDate->text(), QStringLiteral("2006.05.22"));
    EXPECT_EQ(dialog.LblAuthor->text(), QStringLiteral("Someone (someone@example.org)"));
    // A CR LF breaks the description into lines, one each.
    EXPECT_EQ(dialog.MemoDescription->document()->blockCount(), 3);
    EXPECT_EQ(dialog.MemoDescription->toPlainText(), QStringLiteral("첫 줄\n\n셋째 줄"));
    EXPECT_FALSE(dialog.MemoDescription->isHidden());
    EXPECT_EQ(dialog.height(), 283);
    EXPECT_EQ(dialog.BtnOk->y(), 253);
    // A label grows to its text, so a long author line is not cut off.
    EXPECT_GE(dialog.LblAuthor->width(), dialog.LblAuthor->sizeHint().width());
}

TEST_F(AboutDialog, TextsShowAsWrittenNotAsMarkup)
{
    TTheAbout dialog;
    dialog.ShowAbout(QStringLiteral("<b>A & B</b>"), QString(), QString(), QString(), QString(),
                     QString(), QPixmap());
    // As markup only "A & B" would show, much narrower than the whole text.
    const int written = dialog.LblTitle->fontMetrics().horizontalAdvance(QStringLiteral("<b>A & B</b>"));
    EXPECT_GE(dialog.LblTitle->sizeHint().width(), written);
}

TEST_F(AboutDialog, EmptyDescriptionHidesItsMemoAndRaisesTheBottomControls)
{
    TTheAbout dialog;
    show(dialog, QString());
    EXPECT_TRUE(dialog.MemoDescription->isHidden());
    EXPECT_EQ(dialog.height(), 283 - 45);
    EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());
    // The same distance from the bottom edge as in the designed dialog.
    EXPECT_EQ(dialog.height() - dialog.MemoCopyright->y(), 283 - 166);
    EXPECT_EQ(dialog.height() - dialog.BtnOk->y(), 283 - 253);
    EXPECT_EQ(dialog.height() - dialog.BtnLink->y(), 283 - 253);
    EXPECT_EQ(dialog.MemoCopyright->height(), 81);
    EXPECT_EQ(dialog.LblAuthor->y(), 100);  // top-anchored controls stay
}

TEST_F(AboutDialog, PictureReplacesTheIconOnlyWhenGiven)
{
    TTheAbout withIcon;
    show(withIcon, QStringLiteral("d"));
    const QImage icon = withIcon.Image1->pixmap().toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon, resources::programIcon().pixmap(48, 48).toImage());

    QPixmap red(48, 48);
    red.fill(Qt::red);
    TTheAbout withPicture;
    show(withPicture, QStringLiteral("d"), red);
    const QImage picture = withPicture.Image1->pixmap().toImage();
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), red.toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(picture, icon);
}

TEST_F(AboutDialog, LinkIsTheHintAndOpensOnClickAndOutlivesTheDialog)
{
    {
        TTheAbout dialog;
        show(dialog, QStringLiteral("d"));
        EXPECT_EQ(dialog.BtnLink->toolTip(), QStringLiteral("https://example.org/a"));
        QTest::mouseClick(dialog.BtnLink, Qt::LeftButton);
        EXPECT_EQ(testsupport::fakeDialogs().links(), QStringList{QStringLiteral("https://example.org/a")});
        EXPECT_EQ(dialog.result(), 0);  // opening the link does not close the dialog
    }
    EXPECT_EQ(about::aboutLink(), QStringLiteral("https://example.org/a"));
}

TEST_F(AboutDialog, OkEndsWithResultOne)
{
    TTheAbout dialog;
    QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 1);
}

TEST_F(AboutDialog, TwoDialogsInARowAreFilledAfresh)
{
    TTheAbout first;
    show(first, QString());
    TTheAbout second;
    second.ShowAbout(QStringLiteral("둘째"), QString(), QString(), QString(),
                     QStringLiteral("https://example.org/b"), QStringLiteral("설명"), QPixmap());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(first.height(), 283 - 45);
    EXPECT_EQ(second.height(), 283);
    EXPECT_FALSE(second.MemoDescription->isHidden());
    EXPECT_EQ(second.LblTitle->text(), QStringLiteral("둘째"));
    EXPECT_EQ(about::aboutLink(), QStringLiteral("https://example.org/b"));
    EXPECT_EQ(first.BtnLink->toolTip(), QStringLiteral("https://example.org/a"));
}

int countPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

TEST_F(AboutDialog, ClickingOverTheLinesPaintsTheGreetingOnButtonFace)
{
    TTheAbout dialog;
    EXPECT_TRUE(dialog.Image2->picture().isNull());

    QTest::mouseClick(dialog.Image2, Qt::LeftButton, {}, QPoint(10, 10));
    const QImage once = dialog.Image2->picture().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(once.size(), QSize(182, 51));
    const QRgb face = dialog.palette().color(QPalette::Button).rgb();
    const int facePixels = countPixels(once, face);
    EXPECT_GT(facePixels, 0);                         // the ground between the letters
    EXPECT_LT(facePixels, once.width() * once.height());  // the letters themselves

    // Anti-aliased: edges blend the pen into the ground.
    const QRgb pen = dialog.palette().color(QPalette::ButtonText).rgb();
    const int blended = once.width() * once.height() - facePixels - countPixels(once, pen);
    EXPECT_GT(blended, 0);

    QTest::mouseClick(dialog.Image2, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_EQ(dialog.Image2->picture().toImage().convertToFormat(QImage::Format_RGB32), once);
}

}  // namespace
