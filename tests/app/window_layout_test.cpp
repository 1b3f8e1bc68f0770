// How the window's regions follow a resize and a drag of the splitter.
#include "tests/support/fakedialogs.h"
#include "app/form1.h"
#include "pane/pane.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class WindowLayout : public testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void resizeTo(int width, int height)
    {
        form.resize(width, height);
        QCoreApplication::processEvents();
    }

    void toggleSettings()
    {
        form.ALButton5Click();
        QCoreApplication::processEvents();
    }

    TForm1 form;
};

TEST_F(WindowLayout, OpensWithTheDesignedRegions)
{
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, 0, 744, 41));
    EXPECT_EQ(form.Panel3->width(), 401);
    EXPECT_EQ(form.Splitter->handleWidth(), 2);
    EXPECT_EQ(form.Panel4->width(), 744 - 401 - 2);
    EXPECT_EQ(form.StatusBar2->height(), 19);
    EXPECT_EQ(form.StatusBar2->geometry().bottom(), 331);
    EXPECT_EQ(form.Splitter->geometry().top(), 41);
    EXPECT_EQ(form.Splitter->geometry().bottom() + 1, form.StatusBar2->geometry().top());
}

TEST_F(WindowLayout, WideningMovesTheRightButtonsAndStretchesTheRightGroups)
{
    constexpr int grow = 256;
    resizeTo(744 + grow, 400);
    // The settings panel was hidden during the resize: it must still follow when shown.
    toggleSettings();

    EXPECT_EQ(form.ALButton1->geometry(), QRect(8, 8, 57, 25));
    EXPECT_EQ(form.ALButton2->geometry(), QRect(71, 8, 58, 25));
    EXPECT_EQ(form.ALButton5->geometry(), QRect(135, 8, 80, 25));
    EXPECT_EQ(form.ALButton3->geometry(), QRect(609 + grow, 8, 63, 25));
    EXPECT_EQ(form.ALButton4->geometry(), QRect(678 + grow, 8, 57, 25));

    EXPECT_EQ(form.GroupBox1->geometry(), QRect(8, 6, 441, 83));
    EXPECT_EQ(form.GroupBox2->geometry(), QRect(8, 95, 321, 43));
    EXPECT_EQ(form.GroupBox4->geometry(), QRect(455, 6, 281 + grow, 83));
    EXPECT_EQ(form.GroupBox3->geometry(), QRect(335, 95, 400 + grow, 43));

    EXPECT_EQ(form.Panel3->width(), 401);
    EXPECT_EQ(form.Panel4->width(), 744 + grow - 401 - 2);

    // And back: every control returns to its designed place.
    resizeTo(744, 332);
    EXPECT_EQ(form.ALButton4->geometry(), QRect(678, 8, 57, 25));
    EXPECT_EQ(form.GroupBox3->geometry(), QRect(335, 95, 400, 43));
    EXPECT_EQ(form.Panel3->width(), 401);
}

TEST_F(WindowLayout, CannotBeMadeNarrowerThanItOpenedNorLowerThanTheMinimum)
{
    EXPECT_EQ(form.minimumWidth(), 744);
    EXPECT_EQ(form.maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(form.maximumHeight(), QWIDGETSIZE_MAX);
    resizeTo(500, 100);
    EXPECT_EQ(form.width(), 744);
    EXPECT_EQ(form.height(), form.minimumHeight());
    // The outer minimum of 365 for the designed frame.
    EXPECT_EQ(form.minimumHeight(), 332);
    resizeTo(1200, 700);
    EXPECT_EQ(form.size(), QSize(1200, 700));
}

// Drags the splitter handle so that the source pane would become `width` pixels wide.
void dragSplitterTo(QSplitter* splitter, int width)
{
    QSplitterHandle* handle = splitter->handle(1);
    const int y = handle->height() / 2;
    const int grab = handle->width() / 2;
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(grab, y));
    const QPoint target(width - handle->x() + grab, y);
    QTest::mouseMove(handle, target);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, target);
    QCoreApplication::processEvents();
}

TEST_F(WindowLayout, SplitterCollapsesANarrowSourcePaneAndKeepsTheResultPaneVisible)
{
    const int total = form.Panel3->width() + form.Panel4->width();
    struct Case {
        int dragTo;
        int sourceWidth;
    };
    const Case cases[] = {
        {200, 200},
        {31, 31},
        {30, 0},   // 30 or less collapses the source pane
        {12, 0},
        {250, 250},
        {total - 10, total - 30},  // the result pane keeps 30 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragTo);
        dragSplitterTo(form.Splitter, c.dragTo);
        EXPECT_EQ(form.Splitter->sizes().value(0), c.sourceWidth);
        EXPECT_EQ(form.Splitter->sizes().value(1), total - c.sourceWidth);
    }
}

TEST_F(WindowLayout, DraggedSourceWidthIsKeptWhenTheWindowIsResized)
{
    dragSplitterTo(form.Splitter, 300);
    ASSERT_EQ(form.Panel3->width(), 300);
    resizeTo(1000, 400);
    EXPECT_EQ(form.Panel3->width(), 300);
    EXPECT_EQ(form.Panel4->width(), 1000 - 300 - 2);
}

}  // namespace
