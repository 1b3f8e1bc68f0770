// A drag source for the end-to-end drop test: a small window that, when the mouse is
// pressed on it, drags the files named on the command line with the platform's own
// drag-and-drop protocol. It reports on standard output what the protocol tells it, so the
// test can wait for each step instead of sleeping: "drag running" once the drag's own event
// loop runs, "target action: ..." whenever the target under the pointer answers, and
// "drop action: ..." when the drag ends. A drag that ended without a drop can be started
// again. It stays until killed (or for at most two minutes) so it can still hand out the
// data after the drop.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource final : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls))
    {
        setWindowTitle(QStringLiteral("quillmend-dragsource"));
        setGeometry(900, 500, 200, 150);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || dragging_)
            return;
        dragging_ = true;
        auto* mime = new QMimeData;
        mime->setUrls(urls_);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        QObject::connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            report("target action", action);
        });
        // Runs inside exec's event loop, so the pointer is grabbed by then.
        QTimer::singleShot(0, this, [] {
            std::printf("drag running\n");
            std::fflush(stdout);
        });
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        report("drop action", action);
        dragging_ = false;
    }

private:
    static void report(const char* what, Qt::DropAction action)
    {
        std::printf("%s: %s\n", what, action == Qt::CopyAction   ? "copy"
                                      : action == Qt::MoveAction ? "move"
                                                                 : "none");
        std::fflush(stdout);
    }

    QList<QUrl> urls_;
    bool dragging_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    DragSource source(urls);
    source.show();
    QTimer::singleShot(120000, &app, &QApplication::quit);
    return app.exec();
}
