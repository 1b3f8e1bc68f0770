// Paints the display lines on screen: the text in runs, the selection behind it and the
// caret. Only the lines and the part of each line in view are drawn.
#pragma once

#include "pane/layout.h"

#include <QColor>
#include <QPainter>

#include <cstdint>

namespace pane {

struct PaintView {
    DisplayLines::Line first;  // the display line drawn at `top`
    int top = 0;               // pixels from the viewport's top
    int bottom = 0;            // the last pixel row to fill
    int marginX = 0;
    int lineHeight = 1;
    int ascent = 0;
    int left = 0;              // horizontal scroll, in pixels
    int width = 0;             // of the viewport
    qsizetype selFrom = 0;
    qsizetype selTo = 0;
    qsizetype caret = -1;      // none when negative
    QColor text;
    QColor highlight;
};

class Renderer {
public:
    Renderer(const QByteArray& bytes, const CharMetrics& metrics, const DisplayLines& lines)
        : bytes_(bytes), metrics_(metrics), lines_(lines)
    {
    }

    // Draws display lines from view.first down to view.bottom. Returns the lines of the
    // text drawn, first and last.
    std::pair<qsizetype, qsizetype> paint(QPainter& p, const PaintView& view) const;

private:
    void drawLine(QPainter& p, const PaintView& view, const DisplayLines::Line& line, int y) const;

    const QByteArray& bytes_;
    const CharMetrics& metrics_;
    const DisplayLines& lines_;
};

}  // namespace pane
