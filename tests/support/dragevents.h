// Qt's drag events with real QMimeData, sent the way QGuiApplication sends them to a window.
#pragma once

#include <QList>
#include <QMimeData>
#include <QPoint>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace testsupport {

std::unique_ptr<QMimeData> mimeWithUrls(const QList<QUrl>& urls);
std::unique_ptr<QMimeData> mimeWithFiles(const QStringList& paths);

// Which of the three events the receiver accepted, and the actions it chose.
struct Delivery {
    bool enter = false;
    bool move = false;
    bool drop = false;
    Qt::DropAction moveAction = Qt::IgnoreAction;
    Qt::DropAction action = Qt::IgnoreAction;  // of the drop
};

// Enter, move and drop at one point. Each event starts ignored, so an accepted one was taken.
Delivery dragAndDrop(QObject* receiver, const QMimeData* mime, QPoint at, Qt::DropActions actions,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace testsupport
