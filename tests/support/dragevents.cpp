/*
 * Builds drag payloads from URLs or local paths and plays a whole drag against one receiver.
 * Enter, move and drop are sent synchronously in that order, all with the caller's payload, and
 * the receiver's answers are gathered in one Delivery.
 */
#include "tests/support/dragevents.h"

#include <QCoreApplication>
#include <QDragEnterEvent>

namespace testsupport {

std::unique_ptr<QMimeData> mimeWithUrls(const QList<QUrl>& urls)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    return mime;
}

std::unique_ptr<QMimeData> mimeWithFiles(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    return mimeWithUrls(urls);
}

Delivery dragAndDrop(QObject* receiver, const QMimeData* mime, QPoint at, Qt::DropActions actions,
                     Qt::KeyboardModifiers modifiers)
{
    Delivery d;
    QDragEnterEvent enter(at, actions, mime, Qt::LeftButton, modifiers);
    enter.ignore();
    QCoreApplication::sendEvent(receiver, &enter);
    d.enter = enter.isAccepted();
    QDragMoveEvent move(at, actions, mime, Qt::LeftButton, modifiers);
    move.ignore();
    QCoreApplication::sendEvent(receiver, &move);
    d.move = move.isAccepted();
    d.moveAction = move.dropAction();
    // Sent even when enter or move was refused, so the drop's answer is the receiver's own and
    // doesn't follow from the earlier two.
    QDropEvent drop(at, actions, mime, Qt::LeftButton, modifiers);
    drop.ignore();
    QCoreApplication::sendEvent(receiver, &drop);
    d.drop = drop.isAccepted();
    d.action = drop.dropAction();
    return d;
}

}  // namespace testsupport
