// The two opt-in boxes: cut-aware joining and UTF-8 reading, on real files in a temporary
// folder. Off, a UTF-8 file goes exactly the old way; on, the panes, the search, the saves
// and the batch follow them.
#include "testkit/cutfile.h"
#include "testkit/cutwords.h"
#include "tests/support/realfiles.h"

#include "smart/dictionary.h"
#include "files/fileio.h"
#include "pane/pane.h"
#include "platform/codepage.h"
#include "tests/support/printqstring.h"
#include "tests/support/testfiles.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using testsupport::contents;

const QByteArray kBom("\xEF\xBB\xBF");

const QByteArray kDropped = QByteArray::fromRawData(testsupport::kCutDropped.data(),
                                                  qsizetype(testsupport::kCutDropped.size()));
const QByteArray kDroppedJoined = QByteArray::fromRawData(testsupport::kCutJoined.data(),
                                                          qsizetype(testsupport::kCutJoined.size()));
const testsupport::CutWords kWords;

QByteArray fixture(const char* name)
{
    return testsupport::readBytes(QStringLiteral(QUILLMEND_FIXTURES "/") + QLatin1String(name));
}

QByteArray toCp949(const QByteArray& utf8)
{
    return platform::toCodePage(QString::fromUtf8(utf8));
}

class OptIn : public testsupport::WindowOnFiles {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowOnFiles::SetUp());
        recordTitles();
        // No test reads the 56 MB system dictionary: a fixed list stands in, loaded off the
        // window's thread like the real one.
        form->wordSource = [this] {
            return app::WordSource{&kWords, [this] { return loaded.load(); }, [this] {
                                       loaderThread = std::this_thread::get_id();
                                       ++loads;
                                       loaded = true;
                                   }};
        };
    }

    // Opens the file with automatic conversion and saving on; the simple save's bytes.
    QByteArray openAndSave(const QString& name, const QByteArray& bytes)
    {
        form->CheckBox7->setChecked(true);
        form->CheckBox10->setChecked(true);
        open(write(name, bytes));
        return contents(path("[S]" + name));
    }

    std::atomic<bool> loaded{false};
    std::atomic<int> loads{0};
    std::thread::id loaderThread;
};

TEST_F(OptIn, BothBoxesStartOffInFreePlaces)
{
    struct Box {
        QCheckBox* box;
        const char* name;
        QGroupBox* group;
        const char* caption;
        const char* hint;
        bool bold;
    };
    const Box boxes[] = {
        {form->CheckBox12, "CheckBox12", form->GroupBox1, "잘린 줄 판별 병합",
         "줄 길이와 들여쓰기, 한국어 단어를 보고 문단과 잘린 단어를 판별합니다.", false},
        {form->CheckBox13, "CheckBox13", form->GroupBox4, "UTF-8 읽기",
         "UTF-8 파일을 알아보고 UTF-8로 읽고 저장합니다.", true},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        ASSERT_EQ(form->findChild<QCheckBox*>(QLatin1String(b.name)), b.box);
        EXPECT_FALSE(b.box->isChecked());
        EXPECT_EQ(b.box->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.box->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.box->font().bold(), b.bold);
        EXPECT_EQ(b.box->parentWidget(), b.group);
        EXPECT_TRUE(b.group->contentsRect().contains(b.box->geometry()));
        EXPECT_LE(b.box->sizeHint().width(), b.box->width()) << "the caption is cut";
        // No other control's caption reaches into the box (CheckBox5's frame is wider than
        // its caption, so its caption is what counts).
        for (auto* other : b.group->findChildren<QCheckBox*>()) {
            if (other == b.box)
                continue;
            const QRect drawn(other->pos(), QSize(std::min(other->width(), other->sizeHint().width()),
                                                  other->height()));
            EXPECT_FALSE(drawn.intersects(b.box->geometry())) << other->objectName().toStdString();
        }
        EXPECT_EQ(b.box->cursor().shape(), Qt::PointingHandCursor);
    }
}

// Unchecked, a UTF-8 file is read as code page 949 bytes, exactly as before the boxes.
TEST_F(OptIn, OffAUtf8FileGivesTheOldBytes)
{
    for (const QByteArray& file : {fixture("dongbaekkot-utf8.txt"), kBom + kDropped}) {
        const QByteArray saved = openAndSave("story.txt", file);
        EXPECT_EQ(saved, testsupport::expectedSave(file));
        EXPECT_EQ(form->Memo1->encoding(), quill::Encoding::Cp949);
        EXPECT_EQ(loads, 0) << "the dictionary is only for the cut-aware mode";
    }
}

// The UTF-8 result is the code page 949 result in UTF-8: the same text, the same rules.
TEST_F(OptIn, Utf8FilesAreReadShownAndSavedAsUtf8)
{
    const QByteArray story = fixture("dongbaekkot-utf8.txt");
    const QByteArray cp949 = toCp949(story);
    ASSERT_EQ(QString::fromUtf8(story), platform::fromCodePage(cp949)) << "the story fits code page 949";
    const QByteArray oldWay = openAndSave("cp949.txt", cp949);
    ASSERT_FALSE(oldWay.isEmpty());

    form->CheckBox13->setChecked(true);
    for (const QByteArray& bom : {QByteArray(), kBom}) {
        SCOPED_TRACE(bom.isEmpty() ? "without BOM" : "with BOM");
        const QByteArray saved = openAndSave("utf8.txt", bom + story);
        EXPECT_EQ(saved, bom + QString(platform::fromCodePage(oldWay)).toUtf8());
        EXPECT_EQ(form->Memo1->encoding(), quill::Encoding::Utf8);
        EXPECT_EQ(form->Memo2->encoding(), quill::Encoding::Utf8);
        // The pane shows the byte-order mark as the zero-width character it is.
        const QString mark = bom.isEmpty() ? QString() : QString(QChar(0xFEFF));
        EXPECT_EQ(form->Memo1->displayText(0, form->Memo1->text().size()),
                  mark + QString::fromUtf8(QByteArray(story).replace("\r\n", "\n")));
        EXPECT_EQ(form->Memo2->displayText(0, form->Memo2->text().size()),
                  mark + QString::fromUtf8(saved.mid(bom.size()).replace("\r\n", "\n")));
    }

    // On, a code page 949 file still reads as before.
    EXPECT_EQ(openAndSave("cp949.txt", cp949), oldWay);
    EXPECT_EQ(form->Memo1->encoding(), quill::Encoding::Cp949);
}

TEST_F(OptIn, SearchFindsUtf8WordsAndSelectsThem)
{
    form->CheckBox13->setChecked(true);
    open(write("story.txt", kBom + kDropped));
    form->Convert();
    struct Case {
        bool inResult;
        const char* query;
        const char* before;  // the text up to the match; null: not found
    };
    const Case cases[] = {
        {false, "사람들은", "\xEF\xBB\xBF마을 "},
        {true, "다 시", "\xEF\xBB\xBF마을 사람들은 조용히 문을 닫았다. 그는 "},
        {true, "떴다.", "\xEF\xBB\xBF마을 사람들은 조용히 문을 닫았다. 그는 다 시 길을 떠났다.\r\n\r\n"
                       "그는 한참 조용히 살 피는 척했다. 그날 밤 에 눈을 "},
        {true, "놓을놈들이", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        (c.inResult ? form->RadioButton2 : form->RadioButton1)->setChecked(true);
        pane::TextPane* pane = c.inResult ? form->Memo2 : form->Memo1;
        form->Edit1->setText(QString::fromUtf8(c.query));
        form->Button1->click();
        if (!c.before) {
            EXPECT_EQ(pane->selectionLength(), 0);
            continue;
        }
        EXPECT_EQ(pane->selectionStart(), qsizetype(strlen(c.before)));
        EXPECT_EQ(pane->selectionLength(), qsizetype(strlen(c.query)));
        EXPECT_EQ(pane->selectedText(), QString::fromUtf8(c.query));
    }
}

TEST_F(OptIn, CutAwareModeJoinsACutFileWithTheDictionaryLoadedOnceOffTheWindowThread)
{
    form->CheckBox12->setChecked(true);
    form->CheckBox13->setChecked(true);
    EXPECT_EQ(openAndSave("cut.txt", kDropped), kDroppedJoined);
    EXPECT_EQ(loads, 1);
    EXPECT_NE(loaderThread, std::this_thread::get_id());
    EXPECT_TRUE(titles.contains(QStringLiteral(": [cut.txt] 사전 읽는중")));
    EXPECT_LT(titles.indexOf(QStringLiteral(": [cut.txt] 사전 읽는중")),
              titles.indexOf(QStringLiteral(": [cut.txt] 변환시작")));

    // Loaded once: the next run neither loads nor says so.
    titles.clear();
    EXPECT_EQ(openAndSave("cut2.txt", kBom + kDropped), kBom + kDroppedJoined);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(titles.contains(QStringLiteral(": [cut2.txt] 사전 읽는중")));

    // In code page 949, with the UTF-8 box off, the mode works the same.
    form->CheckBox13->setChecked(false);
    EXPECT_EQ(openAndSave("cut949.txt", toCp949(kDropped)), toCp949(kDroppedJoined));
}

TEST_F(OptIn, CutAwareModeWorksWithoutADictionary)
{
    form->wordSource = [] { return app::WordSource{nullptr, [] { return true; }, [] {}}; };
    form->CheckBox12->setChecked(true);
    form->CheckBox13->setChecked(true);
    const QByteArray saved = openAndSave("cut.txt", kDropped);
    // The file's own words join "살|피는"; the unknown pair reads as one cut word.
    EXPECT_TRUE(saved.contains("살피는")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("놓을놈들이")) << saved.toStdString();
    EXPECT_FALSE(titles.join(u'|').contains(QStringLiteral("사전 읽는중")));
}

TEST_F(OptIn, ABatchFollowsBothBoxes)
{
    form->CheckBox12->setChecked(true);
    form->CheckBox13->setChecked(true);
    drop({write("a.txt", kDropped), write("b.txt", kBom + kDropped), write("c.txt", toCp949(kDropped))});
    EXPECT_EQ(contents(path("[S]a.txt")), kDroppedJoined);
    EXPECT_EQ(contents(path("[S]b.txt")), kBom + kDroppedJoined);
    EXPECT_EQ(contents(path("[S]c.txt")), toCp949(kDroppedJoined));
    EXPECT_EQ(loads, 1);

    // Both off: the old rules on code page 949 bytes, UTF-8 or not.
    form->CheckBox12->setChecked(false);
    form->CheckBox13->setChecked(false);
    drop({write("d.txt", kDropped), write("e.txt", toCp949(kDropped))});
    EXPECT_EQ(contents(path("[S]d.txt")), testsupport::expectedSave(kDropped));
    EXPECT_EQ(contents(path("[S]e.txt")), testsupport::expectedSave(toCp949(kDropped)));
}

// The one test that reads the system's Korean dictionary (about half a second): the window's
// source of words loads it once and then knows its words.
TEST(KoreanWords, LoadOnceAndKnowTheirWords)
{
    const app::WordSource korean = app::koreanWords();
    if (!korean.words)
        GTEST_SKIP() << "the Korean dictionary (hunspell-ko) is not installed";
    std::thread::id loader;
    if (!korean.ready())
        app::runOffThread([&] {
            loader = std::this_thread::get_id();
            korean.load();
        });
    EXPECT_NE(loader, std::this_thread::get_id());
    EXPECT_TRUE(korean.ready());
    EXPECT_TRUE(app::koreanWords().ready()) << "loaded for the whole run";
    EXPECT_TRUE(korean.words->isWord("조용히", quill::Encoding::Utf8));
    EXPECT_FALSE(korean.words->isWord("놓을놈들이", quill::Encoding::Utf8));
}

}  // namespace
