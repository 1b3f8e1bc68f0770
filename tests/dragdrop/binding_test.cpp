// Qt's drag events with real QMimeData, delivered the way the platform delivers them: to
// the window's native QWindow.
#include "dragdrop/bkdrag.h"
#include "dragdrop/dragdata.h"
#include "tests/support/dragevents.h"
#include "dragdrop/qtbinding.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using testsupport::Delivery;
using testsupport::mimeWithUrls;

// Checks what MimeDragData reads out of real QMimeData, and then how drag events reach a window
// registered with TBK_Drag. The Binding fixture covers its window with a child that accepts drags
// itself, and its handlers log to events and dropped. Tests send events to the native window or to
// the widget, then compare that log with the child's own count, which shows who took the drag. The
// last tests replace the native window, revoke the target and delete the window from inside a
// drop.
TEST(MimeDragData, LocalFilesBecomeTheFileListAndAWebLinkTheUrlText)
{
    const auto mime = mimeWithUrls({QUrl::fromLocalFile("/home/u/가 나.txt"),
                                    QUrl("https://example.com/a?b=1"),
                                    QUrl::fromLocalFile("/home/u/dir"),
                                    QUrl("https://example.com/second")});
    const dragdrop::MimeDragData data(mime.get());
    // The two local paths keep their order and the web links are left out; of those links, only
    // the first is given as the URL text below.
    EXPECT_EQ(data.fileList(), QStringList({QDir::toNativeSeparators("/home/u/가 나.txt"),
                                            QDir::toNativeSeparators("/home/u/dir")}));
    EXPECT_EQ(data.text(QString::fromUtf16(dragdrop::UrlFormat)), QString("https://example.com/a?b=1"));
    EXPECT_EQ(data.text("SomethingElse"), std::nullopt);
}

TEST(MimeDragData, DataWithoutUrlsOffersNeitherFormat)
{
    QMimeData mime;
    // Text that looks like a link is still only text: without a URL list it gives neither files
    // nor a link.
    mime.setText("https://example.com/plain-text-is-no-link");
    const dragdrop::MimeDragData data(&mime);
    EXPECT_EQ(data.fileList(), std::nullopt);
    EXPECT_EQ(data.text(QString::fromUtf16(dragdrop::UrlFormat)), std::nullopt);

    const auto onlyFiles = mimeWithUrls({QUrl::fromLocalFile("/a.txt")});
    EXPECT_EQ(dragdrop::MimeDragData(onlyFiles.get()).text(QString::fromUtf16(dragdrop::UrlFormat)),
              std::nullopt);
}

TEST(MimeDragData, TheWindowsFormatIsReadUpToItsFirstNul)
{
    QMimeData mime;
    // The size is passed because the literal has a NUL inside: 20 bytes of address, the NUL and 7
    // more bytes make 28. Without it QByteArray would stop at the NUL and the test would show
    // nothing.
    mime.setData("application/x-qt-windows-mime;value=\"UniformResourceLocator\"",
                 QByteArray("http://example.com/x\0garbage", 28));
    // A different link in the URL list shows that the Windows format is preferred when both are
    // there.
    mime.setUrls({QUrl("https://example.com/ignored")});
    EXPECT_EQ(dragdrop::MimeDragData(&mime).text(QString::fromUtf16(dragdrop::UrlFormat)),
              QString("http://example.com/x"));
}

// A child that wants every drag: what reaches it did not reach the window's drop target.
struct GreedyChild : QWidget {
    // Counts enter, move and drop events, but not leaves.
    int drags = 0;
    explicit GreedyChild(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }
    void dragEnterEvent(QDragEnterEvent* e) override { ++drags, e->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* e) override { ++drags, e->acceptProposedAction(); }
    void dropEvent(QDropEvent* e) override { ++drags, e->acceptProposedAction(); }
};

// Its native window can be dropped and made again, as Qt does when a window's type changes.
struct TopWindow : QWidget {
    // destroy() and create() are protected in QWidget, so it takes a subclass to call them.
    void recreate()
    {
        destroy();
        create();
    }
};

// A window covered by a child that takes drags for itself.
struct CoveredWindow {
    TopWindow window;
    GreedyChild* child;
    // The window is the parent of both layout and child and deletes them. Showing it makes the
    // layout give the child its size, so that the point (150, 100), the middle of 300 by 200, lies
    // on the child.
    CoveredWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        child = new GreedyChild(&window);
        layout->addWidget(child);
        window.resize(300, 200);
        window.show();
    }
};

// Over the child, with Shift held: keys that would ask for a move.
const QPoint kOverChild(150, 100);

// The receiver may be the native QWindow or the widget itself. By default both copy and move are
// offered, so a target that followed the Shift key could pick the move.
Delivery dragOverChild(QObject* receiver, const QMimeData* mime,
                       Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
{
    return testsupport::dragAndDrop(receiver, mime, kOverChild, actions, Qt::ShiftModifier);
}

// Members are destroyed in reverse order, so drag goes before the window it is registered on. The
// handlers capture this and write to events and dropped.
class Binding : public testing::Test {
protected:
    CoveredWindow w;
    TBK_Drag drag;
    QStringList events;
    QStringList dropped;

    void SetUp() override
    {
        drag.AllExt = true;
        drag.OnDragEnterFile = [this](QObject*, const QStringList&) { events << "enter"; };
        drag.OnDragOverFile = [this](QObject*, const QStringList&) { events << "over"; };
        drag.OnDragLeaveFile = [this](QObject*) { events << "leave"; };
        drag.OnDragDropFile = [this](QObject*, const QStringList& files) {
            events << "drop";
            dropped = files;
        };
        drag.RegisterWindow(&w.window);
    }
};

TEST_F(Binding, TheNativeWindowTakesTheDragBeforeAnyChildWidget)
{
    ASSERT_NE(w.window.windowHandle(), nullptr) << "registering creates the native window";
    // Without a child at that point, its count of 0 at the end would prove nothing.
    ASSERT_EQ(w.window.childAt(kOverChild), w.child);
    EXPECT_TRUE(w.window.acceptDrops());
    const auto mime = mimeWithUrls({QUrl::fromLocalFile("/tmp/one.txt"), QUrl::fromLocalFile("/tmp/two")});

    const Delivery d = dragOverChild(w.window.windowHandle(), mime.get());
    EXPECT_TRUE(d.enter);
    EXPECT_TRUE(d.move);
    EXPECT_TRUE(d.drop);
    EXPECT_EQ(d.action, Qt::CopyAction) << "copy, whatever keys are held";
    EXPECT_EQ(events, QStringList({"enter", "over", "drop"}));
    EXPECT_EQ(dropped, QStringList({QDir::toNativeSeparators("/tmp/one.txt"),
                                    QDir::toNativeSeparators("/tmp/two")}));
    EXPECT_EQ(w.child->drags, 0);
}

TEST_F(Binding, ARefusedDragIsIgnored)
{
    // Changed after the window was registered, and it still decides the next drag. The refusal
    // comes before any handler is called, so the log stays empty.
    drag.AllExt = false;
    const auto mime = mimeWithUrls({QUrl::fromLocalFile("/tmp/one.txt")});
    const Delivery d = dragOverChild(w.window.windowHandle(), mime.get());
    EXPECT_FALSE(d.enter);
    EXPECT_FALSE(d.move);
    EXPECT_FALSE(d.drop);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Binding, ADragThatCannotBeCopiedIsIgnoredSoTheSourceNeverMovesItsFiles)
{
    const auto mime = mimeWithUrls({QUrl::fromLocalFile("/tmp/one.txt")});
    // The source offers only a move, so there is no copy to accept and the drag is refused on
    // entry.
    const Delivery d = dragOverChild(w.window.windowHandle(), mime.get(), Qt::MoveAction);
    EXPECT_FALSE(d.enter);
    EXPECT_FALSE(d.drop);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Binding, LeaveReachesTheTarget)
{
    const auto mime = mimeWithUrls({QUrl::fromLocalFile("/tmp/one.txt")});
    // Enter and leave are sent by hand because dragAndDrop carries a drag through to its drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.window.windowHandle(), &enter);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(w.window.windowHandle(), &leave);
    EXPECT_EQ(events, QStringList({"enter", "leave"}));
    // Leaving also clears the accepted state that the enter had set.
    EXPECT_FALSE(dragdrop::dropTargetOf(&w.window)->accepted());
}

TEST_F(Binding, EventsSentToTheWidgetItselfReachTheTargetToo)
{
    const auto mime = mimeWithUrls({QUrl::fromLocalFile("/tmp/one.txt")});
    const Delivery d = dragOverChild(&w.window, mime.get());
    EXPECT_TRUE(d.drop);
    // Each event is logged once, so the route through the widget does not report a drag twice.
    EXPECT_EQ(events, QStringList({"enter", "over", "drop"}));
}

TEST_F(Binding, ANewNativeWindowIsWatchedToo)
{
    // The QPointer turns null when the first QWindow is deleted, which proves that recreate()
    // really replaced it and that the drop below reaches a new one.
    const QPointer<QWindow> first = w.window.windowHandle();
    w.window.recreate();
    ASSERT_TRUE(first.isNull());
    ASSERT_NE(w.window.windowHandle(), nullptr);

    const auto mime = mimeWithUrls({QUrl::fromLocalFile("/tmp/one.txt")});
    EXPECT_TRUE(dragOverChild(w.window.windowHandle(), mime.get()).drop);
    EXPECT_EQ(dropped, QStringList{QDir::toNativeSeparators("/tmp/one.txt")});
    EXPECT_EQ(w.child->drags, 0);
}

TEST_F(Binding, ARevokedWindowTakesNoDrops)
{
    {
        // The second component registers a window that already has a target. When it goes out of
        // scope the window is revoked all the same, though drag registered it first and is still
        // alive.
        TBK_Drag other;
        other.RegisterWindow(&w.window);  // the window keeps its first target
        other.AllExt = false;
    }
    EXPECT_EQ(dragdrop::dropTargetOf(&w.window), nullptr)
        << "destroying a component revokes its windows, as the system does";
    const auto mime = mimeWithUrls({QUrl::fromLocalFile("/tmp/one.txt")});
    dragOverChild(w.window.windowHandle(), mime.get());
    EXPECT_TRUE(events.isEmpty());
    // The child's count is what shows that the events were delivered at all; an empty log alone
    // could also mean that nothing was sent.
    EXPECT_GT(w.child->drags, 0) << "the window's own widgets see drags again";
}

TEST_F(Binding, ADropHandlerThatClosesTheWindowEndsCleanly)
{
    auto* window = new QWidget;
    // The window owns the component, so deleting the window in the handler also destroys the
    // component whose handler is still running.
    auto* owned = new TBK_Drag(window);
    owned->AllExt = true;
    owned->OnDragDropFile = [window](QObject*, const QStringList&) { delete window; };
    owned->RegisterWindow(window);
    QWindow* native = window->windowHandle();
    const auto mime = mimeWithUrls({QUrl::fromLocalFile("/tmp/one.txt")});
    // The event lives on the stack and outlasts the window, so it can still be read after the
    // handler. Neither window nor native may be used once it has been sent.
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // Events start out accepted, so this is cleared first; the check at the end then shows that
    // the drop was taken.
    drop.ignore();
    QCoreApplication::sendEvent(native, &drop);  // deletes the window and its drop target
    EXPECT_TRUE(drop.isAccepted());
}

}  // namespace
