// quillmend-bench-pane: the result pane alone on a whole converted novel: setting the text,
// the first paint, the word wrap switched on and off, and selecting a word near the end
// and scrolling to it. Offscreen; figures only.
//
//   quillmend-bench-pane [RUNS]
#include "convert/convert.h"
#include "bench/novelgen.h"
#include "pane/pane.h"
#include "bench/stagetimer.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

namespace {

// Renders the pane as the screen would show it.
void paint(pane::TextPane& pane)
{
    pane.viewport()->grab();
}

void runSize(std::size_t mb, int runs)
{
    const std::string novel = bench::generateNovel(mb * 1024 * 1024);
    const quill::Conversion converted = quill::convert(novel, quill::Options{});
    const QByteArray source(novel.data(), qsizetype(novel.size()));
    const QByteArray result = QByteArray(converted.result.data(), qsizetype(converted.result.size())) + "\r\n";
    const qsizetype lastWord = result.lastIndexOf(' ', result.size() - 8) + 1;
    const qsizetype wordLength = result.indexOf(' ', lastWord) > 0 ? result.indexOf(' ', lastWord) - lastWord : 4;

    bench::StageTimes t;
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
        if (run == 0)
            std::printf("%zu MB: source %lld lines, result %lld bytes, %lld display lines wrapped\n", mb,
                        static_cast<long long>(sourcePane.lineCount()),
                        static_cast<long long>(result.size()), static_cast<long long>(lines));
    }
    t.print();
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
