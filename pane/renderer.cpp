#include "pane/renderer.h"

#include "pane/walker.h"

#include <QString>

#include <utility>
#include <vector>

namespace pane {

std::pair<qsizetype, qsizetype> Renderer::paint(QPainter& p, const PaintView& view) const
{
    DisplayLines::Line line = view.first;
    const qsizetype firstLogical = line.logical;
    for (int y = view.top;; y += view.lineHeight) {
        if (y > view.bottom)
            break;
        drawLine(p, view, line, y);
        const bool last = lines_.isLast(line);
        const DisplayLines::Line after = last ? line : lines_.next(line);
        // An offset at a break belongs to the display line after it.
        if (view.caret >= line.start && (last || view.caret < after.start)) {
            const int x = int(xOf(bytes_, metrics_, line, view.caret) / 64) + view.marginX - view.left;
            p.fillRect(x, y, 1, view.lineHeight, view.text);
        }
        if (last)
            break;
        line = after;
    }
    return {firstLogical, line.logical};
}

void Renderer::drawLine(QPainter& p, const PaintView& view, const DisplayLines::Line& line, int y) const
{
    const std::int64_t visibleFrom = std::int64_t(view.left) * 64;
    const std::int64_t visibleTo = std::int64_t(view.left + view.width) * 64;
    const qsizetype selFrom = view.selFrom;
    const qsizetype selTo = view.selTo;
    const bool breakSelected = selTo > line.end && selFrom <= line.end && line.end < bytes_.size();
    std::int64_t selX0 = -1;
    std::int64_t selX1 = -1;

    QString run;
    std::int64_t runX = 0;
    std::vector<std::pair<std::int64_t, QString>> runs;
    const auto flush = [&] {
        if (!run.isEmpty())
            runs.emplace_back(runX, std::move(run));
        run = QString();
    };

    CharWalker c(bytes_, metrics_, line.start, line.end);
    bool cut = false;
    for (; !c.atEnd(); c.next()) {
        if (c.x() > visibleTo) {
            cut = true;
            break;
        }
        if (c.pos() == selFrom)
            selX0 = c.x();
        if (c.pos() == selTo)
            selX1 = c.x();
        if (c.isTab()) {
            flush();
        } else if (c.x() + c.advance() >= visibleFrom) {
            if (run.isEmpty())
                runX = c.x();
            c.appendTo(run);
        }
    }
    flush();
    const std::int64_t x = c.x();
    if (!cut) {
        if (c.pos() == selFrom)
            selX0 = x;
        if (c.pos() == selTo)
            selX1 = x;
    }

    if (selFrom < selTo && selFrom < std::max(line.end, line.start + 1) && selTo > line.start) {
        const std::int64_t from = selFrom <= line.start ? 0 : selX0 >= 0 ? selX0 : visibleTo;
        std::int64_t to = selTo >= line.end || selX1 < 0 ? x : selX1;
        if (cut && (selTo >= line.end || selX1 < 0))
            to = visibleTo;
        if (breakSelected && !cut)
            to += metrics_.space();
        if (to > from) {
            const QRectF rect(view.marginX + from / 64.0 - view.left, y, (to - from) / 64.0, view.lineHeight);
            p.fillRect(rect, view.highlight);
        }
    }

    const int baseline = y + view.ascent;
    for (const auto& [rx, text] : runs)
        p.drawText(QPointF(view.marginX + rx / 64.0 - view.left, baseline), text);
}

}  // namespace pane
