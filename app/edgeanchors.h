// Keeps controls at their designed distance from the right edge of the panel that holds
// them: some follow the edge, some stretch with it.
#pragma once

#include <QObject>
#include <vector>

class QWidget;

namespace app {

class EdgeAnchors : public QObject {
public:
    enum class Kind { FollowRight, Stretch };

    // designWidth is the panel's width for which the controls' geometry was given.
    EdgeAnchors(QWidget* panel, int designWidth);

    // Takes the control's current geometry as its design.
    void add(QWidget* control, Kind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    struct Anchor {
        QWidget* control;
        Kind kind;
        int rightGap;
    };
    QWidget* panel_;
    int designWidth_;
    std::vector<Anchor> anchors_;
};

}  // namespace app
