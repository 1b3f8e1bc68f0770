/*
 * Makes pseudo-random code page 949 text and drives a real main window over files in a temporary
 * folder. SetUp clears the scripted dialogs and shows a fresh window. The helpers then write
 * files, queue dialog answers, trigger actions or send drops, and read back what the dialogs
 * recorded. The dialog script is shared state outside the fixture, so it is reset on both sides of
 * a test. The title helpers hook a signal and must be called before the change they watch for.
 */
#include "tests/support/realfiles.h"

#include "dragdrop/bkdrag.h"
#include "tests/support/dragevents.h"
#include "files/fileio.h"
#include "pane/pane.h"
#include "tests/support/testfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QTimer>
#include <QWindow>

#include <array>

namespace testsupport {

// Every choice is drawn from `rng` in a fixed order, so an equal generator state gives equal text.
// With `invalid` false its draw is skipped, so the two modes diverge for one seed.
QByteArray generateNovel(std::mt19937& rng, int lines, bool invalid)
{
    static const std::array<const char*, 12> kWords = {
        "rain", "night", "\xB1\xD7\xB4\xC2",  // 그는
        "\xB8\xBB\xC7\xDF\xB4\xD9",           // 말했다
        "\xC7\xCF\xB4\xC3",                   // 하늘
        "\xB9\xD9\xB6\xF7",                   // 바람
        "A", "Z", "7", "\t", "\xA1\xA4",      // middle dot
        "\x0B"};
    // The empty strings are weights: two draws in nine end a line without a mark.
    static const std::array<const char*, 9> kEnds = {
        ".", "!", "?", "\xA1\xB1" /* ” */, "\xA1\xB9" /* 」 */, ")", "0", "", ""};
    static const std::array<const char*, 8> kStarts = {
        "(", "\"", "\xA1\xB0" /* “ */, "\xA1\xB8" /* 「 */, "-", "", "", ""};
    static const std::array<const char*, 6> kInvalid = {
        "\x80", "\xFF", "\xC9\xA1", "\xB0\x20", "\xFE\xFE", "\x81\x0A"};
    // CR LF is listed twice so that it makes up half the breaks.
    static const std::array<const char*, 4> kBreaks = {"\r\n", "\r\n", "\n", "\r"};

    auto pick = [&](const auto& table) { return table[rng() % table.size()]; };
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        if (rng() % 6 == 0) {
            text += pick(kBreaks);
            continue;
        }
        text += QByteArray(int(rng() % 4 == 0 ? rng() % 5 : 0), ' ');
        text += pick(kStarts);
        const int words = 1 + int(rng() % 8);
        for (int w = 0; w < words; ++w) {
            text += pick(kWords);
            if (invalid && rng() % 7 == 0)
                text += pick(kInvalid);
            text += QByteArray(int(1 + (rng() % 5 == 0 ? rng() % 4 : 0)), ' ');
        }
        // Every word is followed by one to four blanks, and there is at least one word, so this
        // removes a blank and never text. After a gap of one the end mark touches the word; after
        // a gap of three, two blanks stay before it.
        text.chop(1);
        text += pick(kEnds);
        text += QByteArray(int(rng() % 3 == 0 ? rng() % 3 : 0), ' ');
        text += pick(kBreaks);
    }
    return text;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void WindowOnFiles::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    dialogs().reset();
    form = std::make_unique<TForm1>();
    form->show();
}

void WindowOnFiles::TearDown()
{
    // The window goes first, so that anything its destruction records in the dialogs is cleared
    // too.
    form.reset();
    dialogs().reset();
}

QString WindowOnFiles::write(const QString& name, const QByteArray& bytes)
{
    const QString file = path(name);
    // A failed assertion inside writeBytes returns only from there, so the path comes back even
    // then.
    writeBytes(file, bytes);
    return file;
}

QString WindowOnFiles::writeOverCapacity(const QString& name)
{
    const QString file = path(name);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    EXPECT_TRUE(f.resize(pane::kCapacity + 1));
    return file;
}

QStringList WindowOnFiles::entries(const QString& folder) const
{
    // Qualified because the member of the same name hides the free function.
    return testsupport::entries(folder.isEmpty() ? dir.path() : folder);
}

void WindowOnFiles::open(const QString& file)
{
    // Queued first, because trigger() runs directly connected handlers before it returns.
    dialogs().fileAnswers.push_back(file);
    form->N1->trigger();
}

void WindowOnFiles::riskiest()
{
    form->CheckBox7->setChecked(true);
    form->CheckBox10->setChecked(true);
    form->CheckBox11->setChecked(true);
}

void WindowOnFiles::drop(const QStringList& names)
{
    form->BK_Drag1DragDropFile(form->BK_Drag1, names);
}

bool WindowOnFiles::dropFromDesktop(const QStringList& paths)
{
    QWindow* window = form->windowHandle();
    if (!window) {
        ADD_FAILURE() << "the window has no native window";
        return false;
    }
    const auto mime = mimeWithFiles(paths);
    // The events go to the top-level window, so the point is given in its coordinates.
    const QPoint overSource = form->Memo1->mapTo(form.get(), QPoint(20, 20));
    const Delivery d = dragAndDrop(window, mime.get(), overSource,
                                   Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    return d.enter && d.move && d.moveAction == Qt::CopyAction && d.drop
        && d.action == Qt::CopyAction;
}

QString WindowOnFiles::summary() const
{
    for (const auto& s : dialogs().shown)
        if (s.kind == QLatin1String("information") && s.title == QLatin1String("Information"))
            return s.text;
    return QStringLiteral("<none>");
}

QStringList WindowOnFiles::shownKinds() const
{
    QStringList kinds;
    for (const auto& s : dialogs().shown)
        kinds << s.kind;
    return kinds;
}

void WindowOnFiles::atTitle(const QString& ending, std::function<void()> action)
{
    // The handler needs its own connection to end it, but that exists only once connect() has
    // returned; the shared pointer is filled in afterwards.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(form.get(), &QWidget::windowTitleChanged, form.get(),
                             [this, ending, action, once](const QString& title) {
                                 if (!title.endsWith(ending))
                                     return;
                                 // Disconnected before the action is queued, so a later matching
                                 // title cannot queue it twice.
                                 QObject::disconnect(*once);
                                 QTimer::singleShot(0, form.get(), action);
                             });
}

void WindowOnFiles::recordTitles()
{
    // Copied once: a later change of prefix is not followed, and titles are cut by this length
    // without comparing the text.
    prefix = form->state.titlePrefix;
    QObject::connect(form.get(), &QWidget::windowTitleChanged, form.get(),
                     [this](const QString& t) { titles << t.mid(prefix.size()); });
}

}  // namespace testsupport
