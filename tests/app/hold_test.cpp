// Input while a conversion waits for its dictionary: the window's events go on (it paints),
// but a drop, a click, a key, a menu or a close changes nothing of the running conversion.
// The word source blocks until the test has acted inside the wait, so every case is exact.
#include "testkit/cutfile.h"
#include "testkit/cutwords.h"
#include "tests/support/realfiles.h"

#include "pane/pane.h"
#include "platform/codepage.h"
#include "tests/support/printqstring.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using testsupport::contents;

const QByteArray kCut = QByteArray::fromRawData(testsupport::kCutDropped.data(),
                                              qsizetype(testsupport::kCutDropped.size()));
const QByteArray kJoined = QByteArray::fromRawData(testsupport::kCutJoined.data(),
                                                   qsizetype(testsupport::kCutJoined.size()));
const testsupport::CutWords kWords;

QByteArray toCp949(const QByteArray& utf8)
{
    return platform::toCodePage(QString::fromUtf8(utf8));
}

class Hold : public testsupport::WindowOnFiles {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowOnFiles::SetUp());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        recordTitles();
        form->CheckBox7->setChecked(true);
        form->CheckBox10->setChecked(true);
        form->CheckBox12->setChecked(true);
        form->CheckBox13->setChecked(true);
        // The load blocks until the test has done its part inside the wait.
        form->wordSource = [this] {
            return app::WordSource{&kWords, [this] { return loaded.load(); }, [this] {
                                       std::unique_lock lock(mutex);
                                       // A second load would be a conversion inside the
                                       // first: counted, and not kept waiting.
                                       if (++loads == 1)
                                           released.wait(lock, [this] { return gateOpen; });
                                       loaded = true;
                                   }};
        };
        // Runs on the window's thread, in the wait, once the title says the dictionary is read.
        atTitle(QStringLiteral("사전 읽는중"), [this] {
            if (duringLoad)
                duringLoad();
            std::lock_guard lock(mutex);
            gateOpen = true;
            released.notify_all();
        });
    }

    std::function<void()> duringLoad;
    std::mutex mutex;
    std::condition_variable released;
    bool gateOpen = false;
    std::atomic<bool> loaded{false};
    int loads = 0;  // under mutex while a worker runs
};

// "[S]x.txt" holds x's result; y, dropped in the wait, is converted and saved after it.
TEST_F(Hold, AFileDroppedWhileTheDictionaryLoadsWaitsItsTurn)
{
    const QString x = write("x.txt", kCut);
    const QString y = write("y.txt", toCp949(kCut));
    bool dropTaken = false;
    duringLoad = [&] {
        dropTaken = dropFromDesktop({y});
        EXPECT_FALSE(QFile::exists(path("[S]y.txt"))) << "y ran inside x's conversion";
    };
    ASSERT_TRUE(dropFromDesktop({x}));
    EXPECT_TRUE(dropTaken) << "the second drop was refused without a word";
    EXPECT_EQ(contents(path("[S]x.txt")), kJoined);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("[S]y.txt")); }));
    EXPECT_EQ(contents(path("[S]y.txt")), toCp949(kJoined));
    EXPECT_EQ(loads, 1);

    // x's titles all come before y's, and the window ends on y.
    qsizetype lastX = -1;
    qsizetype firstY = -1;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (titles[i].contains(QStringLiteral("x.txt")))
            lastX = i;
        if (firstY < 0 && titles[i].contains(QStringLiteral("y.txt")))
            firstY = i;
    }
    EXPECT_LT(lastX, firstY) << titles.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(titles.last(), QStringLiteral(": [[S]y.txt]로 저장되었습니다.")) << titles.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(form->statusText().contains(QStringLiteral("y.txt"))) << form->statusText().toStdString();
}

// Clicks, keys, menus and a screen reader's presses in the wait are refused, not kept for
// later, and the options stay as the conversion read them.
TEST_F(Hold, ClicksKeysAndMenusInTheWaitAreRefused)
{
    form->CheckBox10->setChecked(false);
    form->ALButton5->click();  // the settings panel, so that Alt+S reaches the search button
    form->Edit1->setText(QStringLiteral("마을"));
    const QString x = write("x.txt", kCut);
    bool menuShown = false;
    duringLoad = [&] {
        QTest::mouseClick(form->ALButton2, Qt::LeftButton);  // 변환
        QTest::mouseClick(form->ALButton1, Qt::LeftButton);  // 파일: the file menu
        EXPECT_FALSE(form->PopupMenu1->isVisible());
        QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);
        // What a screen reader's press comes down to: no input event at all.
        form->ALButton2->click();
        form->N3->trigger();
        // Boxes switched in the wait count from the next conversion on.
        form->CheckBox3->click();
        QTest::keyClick(form.get(), Qt::Key_S, Qt::AltModifier);  // 검색(&S)
        // A context menu runs its own loop: one that opens is noted and closed.
        QTimer::singleShot(0, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menuShown = true;
                popup->close();
            }
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), form->Memo1->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(form->Memo1->viewport(), &menu);
    };
    open(x);
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(form->Memo1->selectionLength(), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->PopupMenu1->isVisible());
    EXPECT_EQ(titles.count(QStringLiteral(": [x.txt] 변환시작")), 1) << titles.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->Memo2->text(), kJoined);
    EXPECT_FALSE(form->CheckBox3->isChecked());
    EXPECT_FALSE(QFile::exists(path("[S]x.txt"))) << "saving is off";
}

// A close in the wait lets the conversion and its save finish, then closes the window.
TEST_F(Hold, ACloseInTheWaitComesAfterTheSave)
{
    const QString x = write("x.txt", kCut);
    const QString y = write("y.txt", kCut);
    bool closed = true;
    duringLoad = [&] {
        closed = form->close();
        // A drop in the same wait is dropped with the window.
        drop({y});
    };
    open(x);
    EXPECT_FALSE(closed);
    EXPECT_EQ(contents(path("[S]x.txt")), kJoined);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(path("[S]y.txt")));
}

}  // namespace
