// Faults on real files: a full disk, targets that cannot be written, sources that change
// under a batch, hostile contents and names, and the window closed or dropped on during a
// run. In every case the source is intact unless its deletion was asked for and its
// complete result is in place, and nothing half-written is left behind.
#include "tests/support/realfiles.h"

#include "files/fileio.h"
#include "text/loadrules.h"
#include "pane/pane.h"
#include "tests/support/faildevice.h"
#include "tests/support/smalldisk.h"
#include "tests/support/testfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QWindow>
#include <QPushButton>


#include <cerrno>
#include <cstring>
#include <map>

namespace {

using testsupport::contents;
using testsupport::expectedSave;
using testsupport::generateNovel;
using testsupport::WindowOnFiles;
using testsupport::writeBytes;

const QString kSaved = QStringLiteral("로 저장되었습니다.");
const QString kTooFewLines = QStringLiteral("파일 내용과 코드페이지를 확인해주세요.");

QByteArray novel(unsigned seed, int lines = 60)
{
    std::mt19937 rng(seed);
    return generateNovel(rng, lines);
}

class Faults : public WindowOnFiles {};

// --- Saving into a place that cannot take the result -----------------------------------

using testsupport::SmallDisk;

enum class FullDisk { Tmpfs, WriteSeam };

class DiskFills : public Faults, public testing::WithParamInterface<FullDisk> {};

TEST_P(DiskFills, SaveFailsWholeAndTheSourceStays)
{
    const QString folder = path(QStringLiteral("disk"));
    std::unique_ptr<SmallDisk> disk;
    if (GetParam() == FullDisk::Tmpfs) {
        // 64 KiB: the 40 KiB source and a small old result fit, its result does not.
        disk = std::make_unique<SmallDisk>(folder, "64k");
        if (!disk->mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here (" << disk->error()
                         << "); the write seam variant covers the part-way failure";
    } else {
        ASSERT_TRUE(QDir().mkpath(folder));
        // The first 8 KiB of the big result reach the disk, then the device reports the rest
        // unwritten.
        form->writeThrough = [](QFileDevice& file) {
            const bool big = QFileInfo(file.fileName()).fileName() == u"[S]big.txt";
            return std::make_unique<testsupport::FailDevice>(
                file, big ? 8 * 1024 : testsupport::FailDevice::kNever);
        };
    }

    QByteArray big;
    for (unsigned seed = 1; big.size() < 40 * 1024; ++seed)
        big += novel(seed);
    big.truncate(40 * 1024);
    const QByteArray small = novel(99, 8);
    const QString bigFile = folder + QStringLiteral("/big.txt");
    const QString smallFile = folder + QStringLiteral("/small.txt");
    const QString laterFile = folder + QStringLiteral("/later.txt");
    const QString oldResult = folder + QStringLiteral("/[S]big.txt");
    for (const auto& [file, bytes] : {std::pair{bigFile, big}, std::pair{smallFile, small},
                                      std::pair{laterFile, small},
                                      std::pair{oldResult, QByteArray("old result\r\n")}})
        ASSERT_NO_FATAL_FAILURE(writeBytes(file, bytes));
    riskiest();

    // Open with automatic conversion: the save at its end fails.
    open(bigFile);
    // The file is named: a batch tells which one failed.
    const QString failed = QStringLiteral("Cannot write file \"%1\". %2.")
                               .arg(oldResult, GetParam() == FullDisk::Tmpfs ? QStringLiteral("No space left on device")
                                                                             : QStringLiteral("Stream write error"));
    EXPECT_EQ(dialogs().errors(), QStringList{failed});
    EXPECT_EQ(contents(bigFile), big);
    EXPECT_EQ(contents(oldResult), QByteArray("old result\r\n"));
    EXPECT_FALSE(form->windowTitle().endsWith(kSaved));
    EXPECT_TRUE(form->state.converted);  // the conversion's results stay
    EXPECT_EQ(entries(folder), (QStringList{"[S]big.txt", "big.txt", "later.txt", "small.txt"}));

    // In a batch the failing file ends the run; what was done before stays done.
    dialogs().reset();
    drop({smallFile, bigFile, laterFile});
    EXPECT_EQ(dialogs().errors(), QStringList{failed});
    EXPECT_EQ(summary(), QStringLiteral("<none>"));
    EXPECT_EQ(contents(folder + QStringLiteral("/[S]small.txt")), expectedSave(small));
    EXPECT_FALSE(QFileInfo::exists(smallFile));  // saved, so deleted as asked
    EXPECT_EQ(contents(bigFile), big);
    EXPECT_EQ(contents(oldResult), QByteArray("old result\r\n"));
    EXPECT_EQ(contents(laterFile), small);
    EXPECT_EQ(entries(folder), (QStringList{"[S]big.txt", "[S]small.txt", "big.txt", "later.txt"}));
}

INSTANTIATE_TEST_SUITE_P(, DiskFills, testing::Values(FullDisk::Tmpfs, FullDisk::WriteSeam),
                         [](const auto& info) {
                             return info.param == FullDisk::Tmpfs ? "Tmpfs" : "WriteSeam";
                         });

// No inode left for a new file beside the old result, and too little room for the new one: the
// result is rewritten in place, which reserves its room first, so the old result stays whole.
TEST_F(Faults, FullDiskWithNoRoomForANewFileKeepsTheOldResult)
{
    const QString folder = path(QStringLiteral("disk"));
    // 64 KiB and three inodes: the folder, the 40 KiB source and the old result.
    const SmallDisk disk(folder, "64k", 3);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.error() << ")";
    QByteArray big;
    for (unsigned seed = 1; big.size() < 40 * 1024; ++seed)
        big += novel(seed);
    big.truncate(40 * 1024);
    const QString bigFile = folder + QStringLiteral("/big.txt");
    const QString oldResult = folder + QStringLiteral("/[S]big.txt");
    ASSERT_NO_FATAL_FAILURE(writeBytes(bigFile, big));
    ASSERT_NO_FATAL_FAILURE(writeBytes(oldResult, "old result\r\n"));
    ASSERT_FALSE(QFile(folder + QStringLiteral("/new")).open(QIODevice::WriteOnly)) << "the disk takes no new file";
    riskiest();

    open(bigFile);
    EXPECT_EQ(dialogs().errors(), QStringList{QStringLiteral("Cannot write file \"%1\". No space left on device.")
                                                  .arg(oldResult)});
    EXPECT_EQ(contents(oldResult), QByteArray("old result\r\n"));
    EXPECT_EQ(contents(bigFile), big);
    EXPECT_FALSE(form->windowTitle().endsWith(kSaved));
    EXPECT_EQ(entries(folder), (QStringList{"[S]big.txt", "big.txt"}));
}

struct Unwritable {
    const char* what;
    QString name;  // of the source
    // Changes the folder after the source is converted; returns where the source is now.
    std::function<QString(const QString& folder, const QString& source)> arrange;
    const char* cause;
};

class TargetCannotBeWritten : public Faults, public testing::WithParamInterface<Unwritable> {};

TEST_P(TargetCannotBeWritten, ErrorBoxNamesItAndTheSourceStays)
{
    const QString folder = path(QStringLiteral("novels"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = folder + u'/' + GetParam().name;
    const QByteArray text = novel(7);
    ASSERT_NO_FATAL_FAILURE(writeBytes(source, text));
    riskiest();
    form->CheckBox10->setChecked(false);
    open(source);
    form->ALButton2->click();
    ASSERT_TRUE(form->state.converted);
    const QString title = form->windowTitle();
    const QString target = files::simpleSaveTarget(source);
    const QString sourceNow = GetParam().arrange(folder, source);
    const QStringList before = entries(QFileInfo(sourceNow).path());

    form->N3->trigger();
    EXPECT_EQ(dialogs().errors(),
              QStringList{QStringLiteral("Cannot create file \"%1\". %2.")
                              .arg(target, QString::fromUtf8(GetParam().cause))});
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(contents(sourceNow), text);
    EXPECT_EQ(entries(QFileInfo(sourceNow).path()), before);

    // Save as into the same place fails the same way.
    dialogs().reset();
    dialogs().fileAnswers.push_back(target);
    form->N4->trigger();
    EXPECT_EQ(dialogs().errors().size(), 1);
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(contents(sourceNow), text);
    EXPECT_EQ(entries(QFileInfo(sourceNow).path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    , TargetCannotBeWritten,
    testing::Values(
        Unwritable{"FolderMissing", QStringLiteral("a.txt"),
                   [](const QString& folder, const QString&) {
                       // The folder is moved away with the source in it.
                       const QString moved = folder + QStringLiteral(".moved");
                       EXPECT_TRUE(QDir().rename(folder, moved));
                       return moved + QStringLiteral("/a.txt");
                   },
                   "No such file or directory"},
        Unwritable{"TargetIsAFolder", QStringLiteral("a.txt"),
                   [](const QString& folder, const QString& source) {
                       EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/[S]a.txt/inside")));
                       return source;
                   },
                   "Is a directory"},
        // The longest name the file system takes for the source: "[S]" makes it too long.
        Unwritable{"NameTooLong", QString(83, QChar(0xAC00)) + QStringLiteral(".txt"),
                   [](const QString&, const QString& source) { return source; },
                   "File name too long"}),
    [](const auto& info) { return std::string(info.param.what); });

// --- Sources that change between the drop and their turn ------------------------------

struct SourceChange {
    const char* what;
    std::function<void(const QString& file)> change;
    bool stillAFile;
};

class SourceChangesDuringBatch : public Faults, public testing::WithParamInterface<SourceChange> {};

TEST_P(SourceChangesDuringBatch, TheFileIsTakenAsItIsAtItsTurn)
{
    riskiest();
    const QByteArray text = novel(11);
    const QStringList names{write("a.txt", text), write("b.txt", text), write("c.txt", text)};
    // The user changes b.txt while a.txt is being saved; the batch reaches b.txt next.
    atTitle(QStringLiteral("[[S]a.txt]") + kSaved + QStringLiteral(" (원본 자동삭제)"),
            [&] { GetParam().change(names[1]); });
    drop(names);

    EXPECT_EQ(contents(path("[S]a.txt")), expectedSave(text));
    EXPECT_FALSE(QFileInfo::exists(names[0]));
    if (GetParam().stillAFile) {
        const QByteArray grown = text + novel(12);
        EXPECT_EQ(contents(path("[S]b.txt")), expectedSave(grown));
        EXPECT_EQ(contents(path("[S]c.txt")), expectedSave(text));
        EXPECT_EQ(entries(), (QStringList{"[S]a.txt", "[S]b.txt", "[S]c.txt"}));
        EXPECT_EQ(summary(), QStringLiteral("성공: [a.txt] >  [[S]a.txt]\r\n"
                                            "성공: [b.txt] >  [[S]b.txt]\r\n"
                                            "성공: [c.txt] >  [[S]c.txt]\r\n"));
    } else {
        // The run ends at the name that is no file; c.txt is not touched.
        EXPECT_EQ(summary(), QStringLiteral("성공: [a.txt] >  [[S]a.txt]\r\n"
                                            "실패: [b.txt] 는 파일이 아닙니다.\r\n"));
        EXPECT_EQ(contents(names[2]), text);
        EXPECT_FALSE(QFileInfo::exists(path("[S]b.txt")));
        EXPECT_FALSE(QFileInfo::exists(path("[S]c.txt")));
    }
    EXPECT_TRUE(dialogs().errors().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    , SourceChangesDuringBatch,
    testing::Values(SourceChange{"Vanishes", [](const QString& f) { EXPECT_TRUE(QFile::remove(f)); }, false},
                    SourceChange{"BecomesAFolder",
                                 [](const QString& f) {
                                     EXPECT_TRUE(QFile::remove(f));
                                     EXPECT_TRUE(QDir().mkdir(f));
                                 },
                                 false},
                    SourceChange{"Grows",
                                 [](const QString& f) {
                                     QFile file(f);
                                     EXPECT_TRUE(file.open(QIODevice::Append));
                                     file.write(novel(12));
                                 },
                                 true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Faults, SourceGoneBeforeTheSaveStillGetsItsResult)
{
    riskiest();
    form->CheckBox10->setChecked(false);
    const QByteArray text = novel(13);
    const QString source = write("a.txt", text);
    open(source);
    ASSERT_TRUE(QFile::remove(source));
    form->N3->trigger();
    // The result came from the pane; there was nothing left to delete.
    EXPECT_EQ(contents(path("[S]a.txt")), expectedSave(text));
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("[[S]a.txt]") + kSaved));
}

// --- Hostile contents -------------------------------------------------------------------

struct Content {
    const char* what;
    QByteArray bytes;
    const char* status;  // of a refused conversion, or nullptr when it converts
};

QByteArray binaryBytes()
{
    std::mt19937 rng(3);
    QByteArray bytes(64 * 1024, '\0');
    for (char& b : bytes)
        b = char(1 + rng() % 255);
    bytes[48 * 1024] = '\0';  // the text ends here
    return bytes;
}

QByteArray invalidCodePage()
{
    // Bytes that form no code page 949 character, on lines the rules otherwise change.
    return QByteArray("first \x80 line\x80\xFF\r\n"
                      "  \xC9\xA1 user area\n"
                      "\xFE\xFE twice \xFF\r"
                      "lead \xB0\x20space\r\n"
                      "\r\n\r\n\r\n"
                      "\xA1\xA4 dot \x81\x0A taken along\n"
                      "last \xFF\n");
}

QByteArray utf16(const QString& text)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text)
        bytes += char(c.unicode() & 0xFF), bytes += char(c.unicode() >> 8);
    return bytes;
}

class HostileContent : public Faults, public testing::WithParamInterface<Content> {};

TEST_P(HostileContent, LoadConvertAndSaveKeepEveryByteTheRulesLeave)
{
    riskiest();
    const QByteArray raw = GetParam().bytes;
    const QString source = write("x.txt", raw);
    open(source);
    const std::string loaded = text::applyLoadRules(std::string_view(raw.constData(), raw.size()));
    EXPECT_EQ(form->Memo1->text(), QByteArray::fromStdString(loaded));
    EXPECT_TRUE(dialogs().errors().isEmpty());
    if (GetParam().status) {
        EXPECT_EQ(form->statusText(), QString::fromUtf8(GetParam().status));
        EXPECT_EQ(contents(source), raw);
        EXPECT_EQ(entries(), QStringList{"x.txt"});
    } else {
        const QByteArray expected = expectedSave(raw);
        EXPECT_EQ(form->Memo2->text(), expected);
        EXPECT_EQ(contents(path("[S]x.txt")), expected);
        EXPECT_EQ(entries(), QStringList{"[S]x.txt"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    , HostileContent,
    testing::Values(Content{"OnlyCarriageReturns", QByteArray(1000, '\r'), nullptr},
                    Content{"TwoCarriageReturns", QByteArray(2, '\r'), "파일 내용과 코드페이지를 확인해주세요."},
                    Content{"Binary", binaryBytes(), nullptr},
                    Content{"Utf16WithMark", utf16(QStringLiteral("가나다\r\n라마바\r\n사아자\r\n")),
                            "파일 내용과 코드페이지를 확인해주세요."},
                    Content{"Utf16WithoutMark", utf16(QStringLiteral("a\r\nb\r\nc\r\n")).mid(2),
                            "파일 내용과 코드페이지를 확인해주세요."},
                    Content{"InvalidCodePage", invalidCodePage(), nullptr},
                    Content{"Empty", QByteArray(), "변환할 내용이 없습니다."}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Faults, InvalidBytesSurviveByteForByte)
{
    riskiest();
    open(write("x.txt", invalidCodePage()));
    const QByteArray saved = contents(path("[S]x.txt"));
    // No pass touches these; the pane and the save must not have decoded them.
    for (const QByteArray& kept : {QByteArray("\x80 line\x80\xFF"), QByteArray("\xC9\xA1 user area"),
                                   QByteArray("\xFE\xFE twice \xFF"), QByteArray("\xB0\x20space"),
                                   QByteArray("last \xFF")})
        EXPECT_TRUE(saved.contains(kept)) << kept.toHex(' ').toStdString();
}

// --- Names ------------------------------------------------------------------------------

TEST_F(Faults, AwkwardNamesAreSavedBesideTheirSources)
{
    riskiest();
    const QStringList names{QStringLiteral("한글 소설 1권.txt"), QStringLiteral("my novel.txt"),
                            QStringLiteral("[완결] (외전) {2}.txt"), QStringLiteral("[S]done.txt"),
                            QStringLiteral(".hidden.txt"), QStringLiteral("c:\\not a folder.txt"),
                            QStringLiteral("no extension")};
    QStringList sources;
    QString expectedSummary;
    QStringList expectedEntries;
    for (int i = 0; i < names.size(); ++i) {
        sources << write(names[i], novel(20 + i));
        expectedSummary += QStringLiteral("성공: [%1] >  [[S]%1]\r\n").arg(names[i]);
        expectedEntries << QStringLiteral("[S]") + names[i];
    }
    drop(sources);
    EXPECT_EQ(summary(), expectedSummary);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(contents(path("[S]" + names[i])), expectedSave(novel(20 + i))) << names[i].toStdString();
    expectedEntries.sort();
    EXPECT_EQ(entries(), expectedEntries);

    // The simple save of an already saved result puts another "[S]" in front.
    form->CheckBox11->setChecked(false);
    open(path(QStringLiteral("[S][S]done.txt")));
    EXPECT_EQ(contents(path(QStringLiteral("[S][S][S]done.txt"))),
              expectedSave(expectedSave(novel(23))));
}

// --- Batches ----------------------------------------------------------------------------

TEST_F(Faults, BatchWhoseEveryFileFailsTouchesNothing)
{
    riskiest();
    const QStringList sources{write("empty.txt", {}), write("one.txt", "one line\r\n"),
                              write("two.txt", "one\ntwo"),
                              write("utf16.txt", utf16(QStringLiteral("가\r\n나\r\n다\r\n")))};
    drop(sources);
    EXPECT_EQ(summary(), QStringLiteral("실패: [empty.txt]   변환할 내용이 없습니다.\r\n"
                                        "실패: [one.txt]   %1\r\n"
                                        "실패: [two.txt]   %1\r\n"
                                        "실패: [utf16.txt]   %1\r\n").arg(kTooFewLines));
    EXPECT_EQ(entries(), (QStringList{"empty.txt", "one.txt", "two.txt", "utf16.txt"}));
    EXPECT_EQ(contents(sources[3]), utf16(QStringLiteral("가\r\n나\r\n다\r\n")));
    EXPECT_TRUE(dialogs().errors().isEmpty());
}

TEST_F(Faults, ErrorInsideADropEndsTheRunAndTheWindowGoesOn)
{
    riskiest();
    const QByteArray text = novel(30);
    const QString first = write("a.txt", text);
    const QString huge = writeOverCapacity("huge.txt");
    const QString last = write("c.txt", text);
    drop({first, huge, last});
    EXPECT_EQ(dialogs().errors(), QStringList{QStringLiteral("Text exceeds memo capacity.")});
    EXPECT_EQ(summary(), QStringLiteral("<none>"));
    EXPECT_EQ(contents(path("[S]a.txt")), expectedSave(text));
    EXPECT_EQ(QFileInfo(huge).size(), pane::kCapacity + 1);
    EXPECT_EQ(contents(last), text);
    EXPECT_FALSE(QFileInfo::exists(path("[S]c.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("[S]huge.txt")));
    // The pane kept the last file that loaded, and the path names it.
    EXPECT_EQ(form->state.currentFilePath, first);

    // The window still takes commands.
    dialogs().reset();
    drop({last});
    EXPECT_EQ(contents(path("[S]c.txt")), expectedSave(text));
    EXPECT_FALSE(QFileInfo::exists(last));
}

TEST_F(Faults, ErrorInsideADropFromTheDesktopStaysInsideTheWindow)
{
    riskiest();
    const QByteArray text = novel(31);
    const QString first = write("a.txt", text);
    const QString huge = writeOverCapacity("huge.txt");
    const QString last = write("c.txt", text);
    ASSERT_NE(form->windowHandle(), nullptr);

    EXPECT_TRUE(dropFromDesktop({first, huge, last}));
    EXPECT_EQ(dialogs().errors(), QStringList{QStringLiteral("Text exceeds memo capacity.")});
    EXPECT_EQ(contents(path("[S]a.txt")), expectedSave(text));
    EXPECT_EQ(contents(last), text);
    EXPECT_EQ(entries(), (QStringList{"[S]a.txt", "c.txt", "huge.txt"}));

    dialogs().reset();
    EXPECT_TRUE(dropFromDesktop({last}));
    EXPECT_EQ(contents(path("[S]c.txt")), expectedSave(text));
    EXPECT_TRUE(dialogs().errors().isEmpty());
}

TEST_F(Faults, SecondDropDuringABatchLosesNothing)
{
    riskiest();
    std::map<QString, QByteArray> texts;
    QStringList outer, inner;
    for (int i = 0; i < 3; ++i) {
        texts[QStringLiteral("a%1.txt").arg(i)] = novel(40 + i);
        outer << write(QStringLiteral("a%1.txt").arg(i), novel(40 + i));
        texts[QStringLiteral("b%1.txt").arg(i)] = novel(50 + i);
        inner << write(QStringLiteral("b%1.txt").arg(i), novel(50 + i));
    }
    atTitle(QStringLiteral("[[S]a0.txt]") + kSaved + QStringLiteral(" (원본 자동삭제)"),
            [&] { drop(inner); });
    drop(outer);

    // The first run went through its own names, whatever the second drop did.
    // Its summary is the last box, after the second run's, if that one ran inside it.
    ASSERT_FALSE(dialogs().shown.empty());
    EXPECT_EQ(dialogs().shown.back().text, QStringLiteral("성공: [a0.txt] >  [[S]a0.txt]\r\n"
                                                          "성공: [a1.txt] >  [[S]a1.txt]\r\n"
                                                          "성공: [a2.txt] >  [[S]a2.txt]\r\n"));
    for (const auto& [name, text] : texts) {
        const QString source = path(name);
        const QString result = path(QStringLiteral("[S]") + name);
        if (name.startsWith(u'a') || QFileInfo::exists(result)) {
            EXPECT_EQ(contents(result), expectedSave(text)) << name.toStdString();
            EXPECT_FALSE(QFileInfo::exists(source)) << name.toStdString();
        } else {
            EXPECT_EQ(contents(source), text) << name.toStdString();
        }
    }
    EXPECT_TRUE(dialogs().errors().isEmpty());
}

TEST_F(Faults, ClosingTheWindowDuringABatchOf200FinishesTheFileAtHand)
{
    riskiest();
    QStringList sources;
    for (int i = 0; i < 200; ++i)
        sources << write(QStringLiteral("%1.txt").arg(i, 3, 10, QLatin1Char('0')), novel(600 + i, 12));
    atTitle(QStringLiteral("[[S]049.txt]") + kSaved + QStringLiteral(" (원본 자동삭제)"),
            [&] { form->ALButton4->click(); });
    drop(sources);

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(shownKinds(), QStringList{"confirm"});  // no summary for a closed window
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        if (i < 50) {
            EXPECT_EQ(contents(path("[S]" + name)), expectedSave(novel(600 + i, 12))) << i;
            EXPECT_FALSE(QFileInfo::exists(path(name))) << i;
        } else {
            EXPECT_EQ(contents(path(name)), novel(600 + i, 12)) << i;
            EXPECT_FALSE(QFileInfo::exists(path("[S]" + name))) << i;
        }
    }
}

}  // namespace
