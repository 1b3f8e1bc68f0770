// quillmend-bench-pane: the result pane alone on a whole converted novel: setting the text,
// the first paint, the word wrap switched on and off, selecting a word near the end and
// scrolling to it, what a screen reader asks first, and dragging the edge of the wrapped
// pane: each step's repaint, the line count asked for before the count between events is
// done, and that count left to the event loop. Offscreen; figures only.
//
//   quillmend-bench-pane [RUNS]
#include "convert/convert.h"
#include "testkit/novelgen.h"
#include "pane/pane.h"
#include "bench/stagetimer.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Renders the pane as the screen would show it.
void paint(pane::TextPane& pane)
{
    pane.viewport()->grab();
}

void runSize(std::size_t mb, int runs)
{
    const std::string novel = testkit::generateNovel(mb * 1024 * 1024);
    const quill::Conversion converted = quill::convert(novel, quill::Options{});
    const QByteArray source(novel.data(), qsizetype(novel.size()));
    const QByteArray result = QByteArray(converted.result.data(), qsizetype(converted.result.size())) + "\r\n";
    const qsizetype lastWord = result.lastIndexOf(' ', result.size() - 8) + 1;
    const qsizetype wordLength = result.indexOf(' ', lastWord) > 0 ? result.indexOf(' ', lastWord) - lastWord : 4;

    bench::StageTimes t;
    std::vector<double> pauses;
    for (int run = 0; run < runs; ++run) {
        pane::TextPane sourcePane;
        pane::TextPane pane;
        sourcePane.resize(401, 700);
        pane.resize(340, 700);
        sourcePane.show();
        pane.show();
        t.time("setText source (held)", [&] {
            sourcePane.holdRepaint();
            sourcePane.setText(source);
        });
        t.time("release source", [&] { sourcePane.releaseRepaint(); });
        t.time("first paint source", [&] { paint(sourcePane); });
        t.time("setText result", [&] { pane.setText(result); });
        t.time("first paint result", [&] { paint(pane); });
        qsizetype lines = 0;
        t.time("wrap on (count + paint)", [&] {
            pane.holdRepaint();
            pane.setWordWrap(true);
            pane.releaseRepaint();
            lines = pane.lineCount();
            paint(pane);
        });
        t.time("select last word + scroll", [&] {
            pane.setSelection(lastWord, wordLength);
            pane.ensureSelectionEndVisible();
            paint(pane);
        });
        // What a screen reader asks first: the character count, which counts the whole text
        // once; then the caret and the text near the end, from the counts kept.
        QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(&pane)->textInterface();
        int characters = 0;
        t.time("screen reader: count", [&] { characters = reader->characterCount(); });
        t.time("screen reader: caret + end", [&] {
            reader->cursorPosition();
            reader->text(characters - 40, characters);
        });
        t.time("wrap off (paint)", [&] {
            pane.holdRepaint();
            pane.setWordWrap(false);
            pane.releaseRepaint();
            paint(pane);
        });
        t.time("resize while wrapped", [&] {
            pane.setWordWrap(true);
            pane.resize(500, 700);
            lines = pane.lineCount();
            paint(pane);
        });
        // Dragging the edge: every step repaints at once; the rest is counted between events.
        int width = 500;
        for (int step = 0; step < 10; ++step) {
            width -= 7;
            t.time("resize wrapped: repaint", [&] {
                pane.resize(width, 700);
                paint(pane);
            });
        }
        qsizetype dragged = 0;
        t.time("resize wrapped: line count", [&] { dragged = pane.lineCount(); });
        width -= 7;
        double longestPause = 0;
        t.time("resize wrapped: by events", [&] {
            pane.resize(width, 700);
            paint(pane);
            QEventLoop loop;
            QObject::connect(&pane, &pane::TextPane::linesCounted, &loop, &QEventLoop::quit);
            // How long the count keeps other events waiting at the most.
            QTimer probe;
            QElapsedTimer sinceLast;
            QObject::connect(&probe, &QTimer::timeout, [&] {
                longestPause = std::max(longestPause, double(sinceLast.nsecsElapsed()) / 1e6);
                sinceLast.restart();
            });
            probe.start(0);
            sinceLast.start();
            loop.exec();
        });
        pauses.push_back(longestPause);
        if (run == 0) {
            // The counts after the drag against panes wrapped afresh at the same widths.
            const auto afresh = [&](int w) {
                pane::TextPane fresh;
                fresh.resize(w, 700);
                fresh.show();
                fresh.setWordWrap(true);
                fresh.setText(result);
                return static_cast<long long>(fresh.lineCount());
            };
            std::printf("%zu MB: source %lld lines, result %lld bytes, %lld display lines wrapped\n", mb,
                        static_cast<long long>(sourcePane.lineCount()),
                        static_cast<long long>(result.size()), static_cast<long long>(lines));
            std::printf("  line count asked for during the count %lld (afresh %lld), counted by events "
                        "%lld (afresh %lld)\n",
                        static_cast<long long>(dragged), afresh(width + 7),
                        static_cast<long long>(pane.lineCount()), afresh(width));
        }
    }
    t.print();
    std::printf("  longest wait of other events while counting: median %.1f ms, at most %.1f ms\n",
                bench::median(pauses), *std::max_element(pauses.begin(), pauses.end()));
    std::printf("  peak memory so far %.0f MB\n", bench::peakMemoryMb());
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    for (std::size_t mb : {10, 50})
        runSize(mb, runs);
    return 0;
}
