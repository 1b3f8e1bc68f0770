// A seeded run of random user actions on the window: files made, opened and dropped, every
// option and both character sets changed, conversions, saves, save as, search, the preview
// and the settings panel, with a write now and then failing part-way. After each action the
// window must still answer, every file the program wrote must hold the engine's result of
// the text loaded under the options of that conversion, and no file may be gone unless it
// was the source of a simple save with deletion on that wrote its result.
#include "tests/support/realfiles.h"
#include "tests/support/faildevice.h"

#include "files/fileio.h"
#include "text/loadrules.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDevice>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <set>

namespace {

using testsupport::contents;
using testsupport::generateNovel;
using testsupport::WindowOnFiles;

constexpr int kActions = 3000;
constexpr std::uint32_t kSeed = 20261214;

struct Write {
    QString target;
    QByteArray bytes;
    bool failed;
};

class Monkey : public WindowOnFiles {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowOnFiles::SetUp());
        endDefault = form->Edit2->text();
        startDefault = form->Edit3->text();
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
        QObject::connect(form.get(), &QWidget::windowTitleChanged, form.get(),
                         [this](const QString& title) { titleChanged(title); });
        form->writeThrough = [this](QFileDevice& file) { return writeThrough(file); };
    }

    // --- What the test knows ---------------------------------------------------------

    void titleChanged(const QString& title)
    {
        const QString suffix = title.mid(form->state.titlePrefix.size());
        if (suffix.endsWith(QStringLiteral("] 여는중"))) {
            // The load reads the file as it is now; its text counts once the load ends well.
            opening = contents(form->state.currentFilePath);
            wasOpening = true;
            return;
        }
        if (wasOpening && suffix.startsWith(QStringLiteral("- [")))
            loaded = text::applyLoadRules(std::string_view(opening.constData(), opening.size()));
        wasOpening = false;
        if (suffix.endsWith(QStringLiteral("] 변환시작"))) {
            const files::Result run = testsupport::referenceResult(loaded, form->readOptions());
            EXPECT_TRUE(run.ok());
            converted = run.text;
            ++conversions;
        }
    }

    // A failing write lets a third of the result through.
    std::unique_ptr<QIODevice> writeThrough(QFileDevice& file)
    {
        const QString target = file.fileName();
        const bool fail = failNextWrite;
        failNextWrite = false;
        return std::make_unique<testsupport::FailDevice>(
            file, fail ? converted.size() / 3 : testsupport::FailDevice::kNever,
            [this, target, fail](const QByteArray& bytes) {
                // Both saves write what the last conversion showed, and nothing else.
                EXPECT_EQ(bytes, converted) << "write of " << target.toStdString() << " at action " << action;
                writes.push_back({target, bytes, fail});
                const QString source = form->state.currentFilePath;
                if (!fail && form->CheckBox11->isChecked() && target == files::simpleSaveTarget(source))
                    deletable.insert(source);
            });
    }

    // Every file known is on disk as last written, or gone as the user asked. Only the
    // program's writes and deletions change the folder, so the files an action wrote are
    // read back at once, and all of them now and then.
    void checkDisk(bool everyFile)
    {
        std::set<QString> touched;
        for (const Write& w : writes) {
            if (!w.failed)
                disk[w.target] = w.bytes;
            touched.insert(w.target);
        }
        writes.clear();
        std::set<QString> present;
        for (const QString& name : entries())
            present.insert(path(name));
        present.erase(path(QStringLiteral("folder.txt")));
        for (auto it = disk.begin(); it != disk.end();) {
            if (!present.count(it->first)) {
                EXPECT_TRUE(deletable.count(it->first))
                    << "lost " << it->first.toStdString() << " at action " << action;
                it = disk.erase(it);
                continue;
            }
            present.erase(it->first);
            if (everyFile || touched.count(it->first)) {
                EXPECT_EQ(contents(it->first), it->second) << it->first.toStdString() << " at action " << action;
            }
            ++it;
        }
        deletable.clear();
        // Nothing half-written is left beside the results.
        for (const QString& unknown : present)
            ADD_FAILURE() << "unknown file " << unknown.toStdString() << " at action " << action;
    }

    void checkErrors()
    {
        for (const QString& error : dialogs().errors()) {
            const bool known = error.startsWith(QStringLiteral("Cannot write file \""))
                               || error.startsWith(QStringLiteral("Cannot open file \""))
                               || error.startsWith(QStringLiteral("Cannot create file \""));
            EXPECT_TRUE(known) << error.toStdString() << " at action " << action;
        }
    }

    void checkAnswers()
    {
        bool answered = false;
        QMetaObject::invokeMethod(form.get(), [&] { answered = true; }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        EXPECT_TRUE(answered) << "at action " << action;
        EXPECT_TRUE(form->isVisible()) << "at action " << action;
    }

    // --- Random choices --------------------------------------------------------------

    template <class T>
    const T& pick(const std::vector<T>& from)
    {
        return from[rng() % from.size()];
    }
    bool chance(int percent) { return int(rng() % 100) < percent; }

    QString someFile()
    {
        std::vector<QString> known;
        for (const auto& [file, bytes] : disk)
            known.push_back(file);
        if (known.empty() || chance(8))
            return chance(50) ? path(QStringLiteral("folder.txt")) : path(QStringLiteral("missing.txt"));
        return pick(known);
    }

    void makeFile()
    {
        static const std::vector<QString> stems = {
            QStringLiteral("소설"), QStringLiteral("my novel"), QStringLiteral("[완결] (1)"),
            QStringLiteral("[S]old"), QStringLiteral(".hidden"), QStringLiteral("a{b}c")};
        const QString name = QStringLiteral("%1 %2.txt").arg(pick(stems)).arg(++made);
        const int lines = chance(15) ? int(rng() % 3) : int(rng() % 120);
        const QByteArray bytes = generateNovel(rng, lines, chance(30));
        disk[write(name, bytes)] = bytes;
    }

    QString charSet(const QString& defaults)
    {
        switch (rng() % 6) {
        case 0: return defaults;
        case 1: return {};
        case 2: return QStringLiteral("AZ.");  // letters also match the second byte of Hangul
        case 3: return QStringLiteral("다.”0");
        case 4: return defaults.left(int(rng() % defaults.size()));
        default: return QStringLiteral("\t ·");
        }
    }

    void act()
    {
        QCheckBox* const boxes[] = {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4,
                                    form->CheckBox5, form->CheckBox6, form->CheckBox7, form->CheckBox8,
                                    form->CheckBox9, form->CheckBox10, form->CheckBox11};
        failNextWrite = chance(4);
        switch (rng() % 14) {
        case 0:
        case 1:
            makeFile();
            break;
        case 2:
        case 3:
            if (!chance(5))
                dialogs().fileAnswers.push_back(someFile());
            form->N1->trigger();
            break;
        case 4: {
            QStringList names;
            const int count = 1 + int(rng() % 4);
            for (int i = 0; i < count; ++i)
                names << someFile();
            dialogs().confirmAnswers.push_back(chance(85));
            drop(names);
            break;
        }
        case 5:
        case 6:
            boxes[rng() % std::size(boxes)]->click();
            break;
        case 7:
            (chance(50) ? form->Edit2 : form->Edit3)->setText(charSet(chance(50) ? endDefault : startDefault));
            break;
        case 8:
            form->ALButton2->click();
            break;
        case 9:
            form->N3->trigger();
            break;
        case 10: {
            const QString targets[] = {path(QStringLiteral("saved as %1.txt").arg(rng() % 5)), someFile(),
                                       path(QStringLiteral("no folder/x.txt"))};
            if (!chance(10))
                dialogs().fileAnswers.push_back(targets[rng() % std::size(targets)]);
            form->N4->trigger();
            break;
        }
        case 11: {
            (chance(50) ? form->RadioButton1 : form->RadioButton2)->setChecked(true);
            static const std::vector<QString> queries = {QStringLiteral("rain"), QStringLiteral("바람"),
                                                         QStringLiteral("·"), QStringLiteral("A"),
                                                         QStringLiteral("\t"), QString()};
            form->Edit1->setText(pick(queries));
            if (chance(50))
                form->Button1->click();
            else
                QTest::keyClick(form->Edit1, Qt::Key_Return);
            break;
        }
        case 12:
            form->ALButton5->click();
            break;
        default:
            form->resize(600 + int(rng() % 600), 300 + int(rng() % 400));
            form->ALButton1->click();
            form->PopupMenu1->hide();
            break;
        }
    }

    std::mt19937 rng{kSeed};
    QString endDefault;  // the edits' texts as the window starts
    QString startDefault;
    int action = 0;
    int made = 0;
    std::map<QString, QByteArray> disk;
    std::vector<Write> writes;
    std::set<QString> deletable;
    bool failNextWrite = false;
    QByteArray opening;
    bool wasOpening = false;
    std::string loaded;
    QByteArray converted;
    int conversions = 0;
};

TEST_F(Monkey, RandomActionsLoseNothingAndNeverStopTheWindow)
{
    int saved = 0;
    for (action = 0; action < kActions; ++action) {
        // Every message of the action shows, even one the title already held.
        form->setWindowTitle(form->state.titlePrefix);
        dialogs().reset();
        act();
        checkAnswers();
        for (const Write& w : writes)
            saved += !w.failed;
        checkDisk(action % 250 == 249);
        checkErrors();
        if (HasFailure())
            FAIL() << "stopped at action " << action << " of seed " << kSeed;
    }
    // The run did reach the paths it is meant to test.
    EXPECT_GT(conversions, kActions / 10);
    EXPECT_GT(saved, kActions / 20);
}

}  // namespace
