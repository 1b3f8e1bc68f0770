// The binding of a window's Qt drag events to its TDropTarget. Events are taken at the
// native window (QWindow), before Qt hands them to a child widget, so the window as a whole
// is one drop target; events sent to the widget itself reach the target too.
#pragma once

#include <memory>

class QWidget;
class TDropTarget;

namespace dragdrop {

// The window accepts drops, served by target. A window that has a drop target keeps it and
// target is discarded.
void registerDropTarget(QWidget* window, std::unique_ptr<TDropTarget> target);
// The window's drop target goes; the window takes no more drops.
void revokeDropTarget(QWidget* window);
// The window's drop target, or null.
TDropTarget* dropTargetOf(const QWidget* window);

}  // namespace dragdrop
