// Drives the real window as a user would while a screen reader listens: open, convert,
// save, search in both panes, switch the word-wrap preview, open again with automatic
// conversion, a UTF-8 file with "UTF-8 읽기" on, then a novel too large to be copied into
// events. Dialogs are answered by the scripted fake.
// Usage: quillmend_access_driver <file> <UTF-8 file> <large file> <work folder>
// It starts once the listener has found the window on the accessibility bus and put
// "quillmend-access-listener: 0" into the search box. At each checkpoint it writes what the
// panes should read to <work>/expected-<n>.json and types "quillmend-access-driver: <n>"
// into the search box, whose change event reaches the listener after every event before it,
// and goes on when the listener has put "quillmend-access-listener: <n>" there. It runs
// until it is ended.
#include "app/form1.h"
#include "pane/pane.h"
#include "tests/support/fakedialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTimer>

#include <cstdio>

namespace {

// The pane's bytes decoded on their own, as a screen reader must read them.
QString decoded(const pane::TextPane& pane)
{
    QStringDecoder decoder(pane.encoding() == quill::Encoding::Utf8 ? "UTF-8" : "windows-949");
    return QString(decoder(pane.text())).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void step(const char* name)
{
    std::printf("step %s\n", name);
    std::fflush(stdout);
    QCoreApplication::processEvents();
}

class Driver {
public:
    Driver(TForm1& form, QString work) : form_(form), work_(std::move(work)) {}

    void open(const QString& file)
    {
        testsupport::fakeDialogs().fileAnswers.push_back(file);
        form_.N1->trigger();
    }

    void search(const QString& word, bool inResult)
    {
        form_.Edit1->setText(word);
        (inResult ? form_.RadioButton2 : form_.RadioButton1)->setChecked(true);
        form_.Button1->click();
        selected_ = {inResult ? QString() : word, inResult ? word : QString()};
    }

    void checkpoint(int n, bool last)
    {
        const auto pane = [](pane::TextPane* p, const QString& selected) {
            return QJsonObject{{"text", decoded(*p)}, {"selected", selected}, {"bytes", p->text().size()}};
        };
        const QJsonObject expected{{"source", pane(form_.Memo1, selected_.first)},
                                   {"result", pane(form_.Memo2, selected_.second)},
                                   {"errors", QJsonArray::fromStringList(testsupport::fakeDialogs().errors())},
                                   {"last", last}};
        QFile out(QDir(work_).filePath(QStringLiteral("expected-%1.json").arg(n)));
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(expected).toJson()) < 0)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
        out.close();
        // The listener answers in the same line once it has read the panes.
        QEventLoop answered;
        const QString answer = QStringLiteral("quillmend-access-listener: %1").arg(n);
        QObject::connect(form_.Edit1, &QLineEdit::textChanged, &answered, [&](const QString& text) {
            if (text == answer)
                answered.quit();
        });
        form_.Edit1->setText(QStringLiteral("quillmend-access-driver: %1").arg(n));
        step("checkpoint");
        if (!last)
            answered.exec();
    }

private:
    TForm1& form_;
    const QString work_;
    std::pair<QString, QString> selected_;
};

void run(TForm1& form, const QStringList& files, const QString& work)
{
    const QString& file = files[0];
    Driver driver(form, work);
    driver.open(file);
    step("open");
    form.ALButton2->click();
    step("convert");
    form.N3->trigger();
    step("save");
    driver.search(QStringLiteral("서연"), false);
    step("search source");
    driver.search(QStringLiteral("서연"), true);
    step("search result");
    form.CheckBox8->click();
    step("preview on");
    form.CheckBox8->click();
    step("preview off");
    form.CheckBox8->click();
    step("preview on again");
    driver.checkpoint(1, false);

    // A second open replaces both panes' text.
    form.CheckBox7->setChecked(true);
    driver.open(file);
    step("open and convert again");
    driver.search(QStringLiteral("편지"), true);
    step("search result again");
    driver.checkpoint(2, false);

    form.CheckBox13->setChecked(true);
    driver.open(files[1]);
    step("open and convert UTF-8");
    driver.search(QStringLiteral("점순이"), false);
    step("search the UTF-8 source");
    driver.checkpoint(3, false);

    driver.open(files[2]);
    step("open and convert a large novel");
    driver.search(QStringLiteral("민호"), true);
    step("search the large result");
    driver.checkpoint(4, true);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmend"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmend"));
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <file> <UTF-8 file> <large file> <work folder>\n", argv[0]);
        return 2;
    }
    platform::setDialogs(&testsupport::fakeDialogs());
    const QStringList files = {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                               QString::fromLocal8Bit(argv[3])};
    const QString work = QString::fromLocal8Bit(argv[4]);

    TForm1 form;
    form.show();

    // The listener's call returns first; the run waits for its answers in between.
    bool started = false;
    QObject::connect(form.Edit1, &QLineEdit::textChanged, &app, [&](const QString& text) {
        if (started || text != QStringLiteral("quillmend-access-listener: 0"))
            return;
        started = true;
        QTimer::singleShot(0, &app, [&] { run(form, files, work); });
    });
    return app.exec();
}
