#include "app/edgeanchors.h"

#include <QEvent>
#include <QWidget>

namespace app {

EdgeAnchors::EdgeAnchors(QWidget* panel, int designWidth)
    : QObject(panel), panel_(panel), designWidth_(designWidth)
{
    panel->installEventFilter(this);
}

void EdgeAnchors::add(QWidget* control, Kind kind)
{
    anchors_.push_back({control, kind, designWidth_ - control->geometry().right() - 1});
    apply();
}

bool EdgeAnchors::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

void EdgeAnchors::apply()
{
    const int width = panel_->width();
    for (const Anchor& a : anchors_) {
        QRect g = a.control->geometry();
        const int right = width - a.rightGap;  // one past the control's last column
        if (a.kind == Kind::FollowRight)
            g.moveLeft(right - g.width());
        else
            g.setWidth(qMax(0, right - g.left()));
        a.control->setGeometry(g);
    }
}

}  // namespace app
