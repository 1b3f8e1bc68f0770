// quillmend-bench-window: the main window, offscreen, on generated novels.
//  - open with automatic conversion and saving on, to the saved file: in total, and stage by
//    stage (load, convert into the result pane, show, save), with the peak memory of a
//    process that did nothing else, on 10 and 50 MB;
//  - on the 50 MB result: the word-wrap preview switched on and off, and a search for the
//    last word;
//  - 1000 files of 20 KB dropped at once and answered Yes, in files per second.
// Dialogs are scripted, so nothing modal shows. Figures only; it never fails a build.
//
//   quillmend-bench-window [RUNS]
//   quillmend-bench-window --novel FILE RUNS    one size in this process (used by the above)
//   quillmend-bench-window --batch DIR RUNS
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "files/fileio.h"
#include "app/form1.h"
#include "testkit/novelgen.h"
#include "pane/pane.h"
#include "bench/stagetimer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>

namespace {

class ScriptedDialogs final : public platform::Dialogs {
public:
    std::optional<QString> openFile(QWidget*, const QString&, const QString&, const QString&) override
    {
        return next();
    }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&) override { return next(); }
    bool confirm(QWidget*, const QString&, const QString&) override { return true; }
    void information(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString& text) override
    {
        std::fprintf(stderr, "error box: %s\n", qPrintable(text));
    }
    int runModal(QDialog&) override { return 0; }
    void openLink(const QUrl&) override {}

    std::deque<QString> files;

private:
    std::optional<QString> next()
    {
        if (files.empty())
            return std::nullopt;
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

ScriptedDialogs& dialogs()
{
    static ScriptedDialogs d;
    return d;
}

void writeFile(const QString& path, const std::string& text)
{
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
}

// What the user would see: pending events handled and the window drawn.
void show(TForm1& form)
{
    QApplication::processEvents();
    form.grab();
}

std::unique_ptr<TForm1> newWindow()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    QApplication::processEvents();
    return form;
}

void removeSaved(const QString& novel)
{
    QFile::remove(files::simpleSaveTarget(novel));
}

int runNovel(const QString& novel, int runs)
{
    bench::StageTimes t;
    const double baseline = bench::peakMemoryMb();
    QString lastWord;
    for (int run = 0; run < runs; ++run) {
        {
            auto form = newWindow();
            form->CheckBox7->setChecked(true);
            dialogs().files = {novel};
            t.time("total: open to saved file", [&] {
                form->N1Click();
                show(*form);
            });
            if (!QFile::exists(files::simpleSaveTarget(novel)))
                std::fprintf(stderr, "no saved file\n");
            removeSaved(novel);
        }
        auto form = newWindow();
        dialogs().files = {novel};
        t.time("stage: load", [&] { form->N1Click(); });
        form->CheckBox10->setChecked(false);
        t.time("stage: convert into pane", [&] { form->Convert(); });
        t.time("stage: show", [&] { show(*form); });
        t.time("stage: save", [&] { form->N3Click(); });
        removeSaved(novel);

        const QByteArray& result = form->Memo2->text();
        const qsizetype end = result.lastIndexOf(' ');
        const qsizetype start = result.lastIndexOf(' ', end - 1) + 1;
        form->Edit1->setText(platform::fromCodePage(result.mid(start, end - start)));
        lastWord = QString::number(end - start) + " bytes at " + QString::number(start);
        form->RadioButton2->setChecked(true);
        t.time("wrap preview on", [&] {
            form->CheckBox8->click();
            show(*form);
        });
        t.time("search last word (wrapped)", [&] {
            form->ALEdit1ButtonClick();
            show(*form);
        });
        t.time("wrap preview off", [&] {
            form->CheckBox8->click();
            show(*form);
        });
        form->Memo2->scrollToTop();
        t.time("search last word", [&] {
            form->ALEdit1ButtonClick();
            show(*form);
        });
        if (form->Memo2->selectionLength() == 0)
            std::fprintf(stderr, "search found nothing\n");
    }
    t.print();
    std::printf("  last word: %s\n", qPrintable(lastWord));
    std::printf("  peak memory %.0f MB (%.0f MB before the first window), file %.1f MB\n",
                bench::peakMemoryMb(), baseline, double(QFileInfo(novel).size()) / (1024 * 1024));
    return 0;
}

int runBatch(const QString& dir, int runs)
{
    QStringList files;
    for (const QFileInfo& f : QDir(dir).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        if (!f.fileName().startsWith(QStringLiteral("[S]")))
            files << f.absoluteFilePath();
    bench::StageTimes t;
    for (int run = 0; run < runs; ++run) {
        auto form = newWindow();
        t.time("batch", [&] { form->BK_Drag1DragDropFile(nullptr, files); });
        for (const QString& f : files)
            removeSaved(f);
    }
    t.print();
    std::printf("  %lld files: %.0f files per second (median)\n", static_cast<long long>(files.size()),
                double(files.size()) / t.median("batch"));
    return 0;
}

// Each size runs in a process of its own, so its peak memory is its own.
void runChild(const char* self, const char* mode, const QString& path, int runs)
{
    const std::string command = std::string("'") + self + "' " + mode + " '" + path.toStdString()
        + "' " + std::to_string(runs);
    std::fflush(stdout);
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "%s failed\n", command.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        platform::setDialogs(&dialogs());
        const QString path = QString::fromLocal8Bit(argv[2]);
        const int runs = std::max(1, std::atoi(argv[3]));
        if (std::string(argv[1]) == "--novel")
            return runNovel(path, runs);
        if (std::string(argv[1]) == "--batch")
            return runBatch(path, runs);
        std::fprintf(stderr, "Usage: quillmend-bench-window [RUNS]\n");
        return 2;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    for (std::size_t mb : {10, 50}) {
        const QString novel = dir.filePath(QStringLiteral("novel%1.txt").arg(mb));
        writeFile(novel, testkit::generateNovel(mb * 1024 * 1024));
        std::printf("%zu MB novel:\n", mb);
        runChild(argv[0], "--novel", novel, runs);
        QFile::remove(novel);
    }
    const QString batchDir = dir.filePath(QStringLiteral("batch"));
    QDir().mkpath(batchDir);
    for (int i = 0; i < 1000; ++i)
        writeFile(QDir(batchDir).filePath(QStringLiteral("part%1.txt").arg(i, 4, 10, QLatin1Char('0'))),
                  testkit::generateNovel(20 * 1024, std::uint32_t(i + 1)));
    std::printf("1000 dropped files of 20 KB, answered Yes:\n");
    runChild(argv[0], "--batch", batchDir, runs);
    return 0;
}
