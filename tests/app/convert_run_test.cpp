// Convert as the window runs it: options read from the controls, the result pane, the
// titles of a run, the refusals, the size report and the automatic save at its end.
#include "platform/codepage.h"
#include "tests/support/fakedialogs.h"
#include "app/form1.h"
#include "pane/pane.h"
#include "tests/support/testfiles.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kPrefix = QStringLiteral("Quillmend 1.2.3.45 ");

class ConvertRun : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::fakeDialogs().reset();
        form.state.currentFilePath = QStringLiteral("novels/novel.txt");
        // The automatic save has its own test below.
        form.CheckBox10->setChecked(false);
        QObject::connect(&form, &QWidget::windowTitleChanged,
                         [this](const QString& title) { titles << title; });
    }

    QStringList titles;
    TForm1 form;
};

struct Row {
    const char* what;
    QByteArray source;
    std::function<void(TForm1&)> set;
    QByteArray result;  // without the CR LF the pane adds
};

TEST_F(ConvertRun, ResultPaneHoldsTheResultUnderTheOptionsOfTheControls)
{
    const QByteArray worked =
        "Rain fell\r\n\r\nall night. \r\nMorning came\r\n(slowly)\r\nand the\r\n\r\n\r\nbirds sang\r\n";
    const Row rows[] = {
        {"defaults", worked, [](TForm1&) {},
         "Rain fell all night.\r\n\r\nMorning came\r\n\r\n(slowly)\r\n\r\nand the\r\n\r\nbirds sang "},
        {"marked joins, single breaks", worked,
         [](TForm1& f) { f.CheckBox5->setChecked(true); f.CheckBox3->setChecked(false); },
         "Rain fell\xA1\xA4" "all night.\r\nMorning came\r\n(slowly)\r\nand the\r\nbirds sang\xA1\xA4"},
        {"double breaks not merged", "one\r\n\r\ntwo\r\nthree",
         [](TForm1& f) { f.CheckBox1->setChecked(false); }, "onetwo three"},
        {"indentation kept", "a     b\r\nc\r\nd",
         [](TForm1& f) { f.CheckBox6->setChecked(false); }, "a  b c d"},
        {"blanks not merged", "a     b\r\nc\r\nd",
         [](TForm1& f) { f.CheckBox2->setChecked(false); }, "a b c d"},
        {"trailing blank kept", "end. \r\nnext line\r\nthird",
         [](TForm1& f) { f.CheckBox9->setChecked(false); }, "end.next line third"},
        {"digits end lines", "chapter 1\r\nnext\r\nlast", [](TForm1&) {},
         "chapter 1\r\n\r\nnext last"},
        {"digits do not end lines", "chapter 1\r\nnext\r\nlast",
         [](TForm1& f) { f.CheckBox4->setChecked(false); }, "chapter 1 next last"},
        {"empty character sets", "one.\r\ntwo\r\n\r\n\r\nthree",
         [](TForm1& f) {
             f.CheckBox4->setChecked(false);
             f.Edit2->clear();
             f.Edit3->clear();
         },
         "one. two\r\n\r\nthree"},
        {"a Hangul line-end character typed into the edit",
         platform::toCodePage(QStringLiteral("했다\r\n그리고\r\n끝")),
         [](TForm1& f) {
             f.CheckBox4->setChecked(false);
             f.Edit2->setText(QStringLiteral("다"));
             f.Edit3->clear();
         },
         platform::toCodePage(QStringLiteral("했다\r\n\r\n그리고 끝"))},
        {"empty result", "\r\n\r\n  ", [](TForm1&) {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TForm1 f;
        f.CheckBox10->setChecked(false);
        row.set(f);
        f.Memo1->setText(row.source);
        EXPECT_TRUE(f.Convert());
        EXPECT_EQ(f.Memo2->text(), row.result + "\r\n");
        EXPECT_TRUE(f.state.converted);
    }
}

TEST_F(ConvertRun, OptionsAreReadAfreshAtEveryRun)
{
    form.Memo1->setText("one\r\n(two\r\nthree\r\n");
    ASSERT_TRUE(form.Convert());
    EXPECT_EQ(form.Memo2->text(), QByteArray("one\r\n\r\n(two three \r\n"));

    form.CheckBox3->setChecked(false);
    form.CheckBox5->setChecked(true);
    ASSERT_TRUE(form.Convert());
    EXPECT_EQ(form.Memo2->text(), QByteArray("one\r\n(two\xA1\xA4three\xA1\xA4\r\n"));
}

QStringList progressTitles(const QString& name, int total)
{
    QStringList list;
    for (int i = 1; i <= total; ++i) {
        const int percent = (i * 100 + total - 1) / total;
        list << kPrefix + QStringLiteral(": [%1] 변환중 %2%").arg(name).arg(percent);
    }
    return list;
}

TEST_F(ConvertRun, TitlesOfARunWithTheDefaultSets)
{
    form.Memo1->setText("one\r\ntwo\r\nthree\r\n");
    ASSERT_TRUE(form.Convert());

    QStringList expected;
    expected << kPrefix + QStringLiteral(": [novel.txt] 변환시작");
    expected << progressTitles(QStringLiteral("novel.txt"), 55);
    expected << kPrefix + QStringLiteral(": [novel.txt] 변환완료, 화면 출력중");
    expected << kPrefix + QStringLiteral("- [novel.txt]");
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(titles.value(1), kPrefix + QStringLiteral(": [novel.txt] 변환중 2%"));
    EXPECT_EQ(titles.value(55), kPrefix + QStringLiteral(": [novel.txt] 변환중 100%"));
}

TEST_F(ConvertRun, TitlesOfARunWithEmptySetsAndNoDigits)
{
    form.Edit2->clear();
    form.Edit3->clear();
    form.CheckBox4->setChecked(false);
    form.Memo1->setText("one\r\ntwo\r\nthree\r\n");
    ASSERT_TRUE(form.Convert());

    QStringList percents;
    for (const QString& t : titles)
        if (t.contains(QStringLiteral("변환중")))
            percents << t.section(QLatin1Char(' '), -1);
    EXPECT_EQ(percents, QStringList({"13%", "25%", "38%", "50%", "63%", "75%", "88%", "100%"}));
    EXPECT_EQ(titles.last(), kPrefix + QStringLiteral("- [novel.txt]"));
}

TEST_F(ConvertRun, WithoutAFileTheNameIsEmpty)
{
    form.state.currentFilePath.clear();
    form.Memo1->setText("one\r\ntwo\r\nthree\r\n");
    ASSERT_TRUE(form.Convert());
    EXPECT_EQ(titles.first(), kPrefix + QStringLiteral(": [] 변환시작"));
    EXPECT_EQ(form.windowTitle(), kPrefix + QStringLiteral("- []"));
}

TEST_F(ConvertRun, RefusalsLeaveTheResultEmptyAndTheTitleAsItWas)
{
    struct Refusal {
        QByteArray source;
        const char* status;
    };
    const Refusal refusals[] = {
        {"", "변환할 내용이 없습니다."},
        {"x\r\ny", "파일 내용과 코드페이지를 확인해주세요."},
        {"x\r\ny\r\n", "파일 내용과 코드페이지를 확인해주세요."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.status);
        form.setTitleSuffix(QStringLiteral("- [novel.txt]"));
        form.Memo1->setText("a\r\nb\r\nc\r\n");
        ASSERT_TRUE(form.Convert());
        ASSERT_FALSE(form.Memo2->text().isEmpty());
        form.state.converted = false;
        const QString titleBefore = form.windowTitle();
        titles.clear();

        form.Memo1->setText(r.source);
        EXPECT_FALSE(form.Convert());
        EXPECT_TRUE(form.Memo2->text().isEmpty());
        EXPECT_EQ(form.statusText(), QString::fromUtf8(r.status));
        EXPECT_EQ(form.windowTitle(), titleBefore);
        EXPECT_TRUE(titles.isEmpty());
        EXPECT_FALSE(form.state.converted);
    }
    // Three lines, one of them blank, is enough.
    form.Memo1->setText("x\r\n\r\ny");
    EXPECT_TRUE(form.Convert());
    EXPECT_EQ(form.Memo2->text(), QByteArray("x y\r\n"));
}

TEST_F(ConvertRun, SizeReportCountsTheResultPaneWithItsLineBreak)
{
    form.Memo1->setText("\r\n\r\n  ");
    ASSERT_TRUE(form.Convert());
    EXPECT_EQ(form.statusText(),
              QStringLiteral("[novel.txt] : 6.00Byte > 2.00Byte, 66.67% 용량상 절약"));

    // 3000 bytes of source, lines that end with a full stop each make a paragraph.
    QByteArray source;
    while (source.size() < 3000)
        source += "abcdefghijklmnopqrstuvwxyz.\r\n";
    source.truncate(2998);
    source += "\r\n";
    form.Memo1->setText(source);
    ASSERT_TRUE(form.Convert());
    const double kb = double(form.Memo2->text().size()) / 1024;
    EXPECT_EQ(form.statusText(),
              QStringLiteral("[novel.txt] : 2.93Kb > %1Kb, %2% 용량상 절약")
                  .arg(kb, 0, 'f', 2)
                  .arg(100 - 100.0 * double(form.Memo2->text().size()) / 3000, 0, 'f', 2));
}

TEST_F(ConvertRun, ConvertButtonRunsAConversion)
{
    form.Memo1->setText("one\r\ntwo\r\nthree\r\n");
    form.ALButton2->click();
    EXPECT_EQ(form.Memo2->text(), QByteArray("one two three \r\n"));
    EXPECT_EQ(form.windowTitle(), kPrefix + QStringLiteral("- [novel.txt]"));
}

TEST_F(ConvertRun, AutomaticSaveWritesTheResultNextToTheSourceAfterTheReport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    form.state.currentFilePath = dir.filePath(QStringLiteral("novel.txt"));
    form.Memo1->setText("one.\r\ntwo\r\nthree\r\n");
    const QString target = dir.filePath(QStringLiteral("[S]novel.txt"));

    ASSERT_TRUE(form.Convert());
    EXPECT_FALSE(QFile::exists(target));

    form.CheckBox10->setChecked(true);
    ASSERT_TRUE(form.Convert());
    EXPECT_EQ(testsupport::readBytes(target), form.Memo2->text());
    EXPECT_EQ(form.windowTitle(), kPrefix + QStringLiteral(": [[S]novel.txt]로 저장되었습니다."));
    EXPECT_TRUE(form.statusText().startsWith(QStringLiteral("[novel.txt] : ")));
    EXPECT_TRUE(form.state.converted);
}

TEST_F(ConvertRun, AFailedAutomaticSaveShowsTheErrorAndKeepsTheResult)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    form.state.currentFilePath = dir.filePath(QStringLiteral("missing/novel.txt"));
    form.Memo1->setText("one.\r\ntwo\r\nthree\r\n");
    form.CheckBox10->setChecked(true);

    form.ALButton2->click();
    ASSERT_EQ(testsupport::fakeDialogs().errors().size(), 1);
    EXPECT_TRUE(testsupport::fakeDialogs().errors().first().startsWith(
        QStringLiteral("Cannot create file \"")));
    EXPECT_EQ(form.Memo2->text(), QByteArray("one.\r\n\r\ntwo three \r\n"));
    EXPECT_TRUE(form.state.converted);
    EXPECT_EQ(form.windowTitle(), kPrefix + QStringLiteral("- [novel.txt]"));
}

}  // namespace
