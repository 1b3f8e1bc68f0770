// Files too large for a pane, and a huge file of one line. The capacity test runs first:
// it checks the peak memory of the process, which a file read whole would raise.
#include "tests/support/realfiles.h"

#include "pane/pane.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <sys/resource.h>

namespace {

using testsupport::generateNovel;
using testsupport::WindowOnFiles;

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class Large : public WindowOnFiles {};

TEST_F(Large, FileBeyondPaneCapacityIsRefusedBeforeItIsRead)
{
    riskiest();
    std::mt19937 rng(1);
    const QByteArray text = generateNovel(rng, 40);
    const QString first = write("a.txt", text);
    open(first);
    ASSERT_TRUE(dialogs().errors().isEmpty());
    const QByteArray pane = form->Memo1->text();
    const QByteArray result = form->Memo2->text();
    dialogs().reset();

    const QString huge = writeOverCapacity("huge.txt");
    const long before = peakKiB();
    open(huge);
    EXPECT_LT(peakKiB() - before, long(pane::kCapacity / 1024 / 4));
    EXPECT_EQ(dialogs().errors(), QStringList{QStringLiteral("Text exceeds memo capacity.")});
    EXPECT_EQ(form->Memo1->text(), pane);
    EXPECT_EQ(form->Memo2->text(), result);
    EXPECT_EQ(form->state.currentFilePath, first);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(": [huge.txt] 여는중")));
    EXPECT_EQ(QFileInfo(huge).size(), pane::kCapacity + 1);
    EXPECT_EQ(entries(), (QStringList{"[S]a.txt", "huge.txt"}));
}

TEST_F(Large, HundredMegabytesOfOneLine)
{
    riskiest();
    // Hangul and words without a single line break.
    QByteArray line;
    const QByteArray piece("\xC7\xCF\xB4\xC3 sky \xB9\xD9\xB6\xF7, ");
    line.reserve(100 * 1024 * 1024);
    while (line.size() + piece.size() <= 100 * 1024 * 1024)
        line += piece;
    line += QByteArray(100 * 1024 * 1024 - line.size(), '.');
    const QString source = write("one line.txt", line);
    line.clear();
    line.squeeze();

    open(source);
    EXPECT_TRUE(dialogs().errors().isEmpty());
    EXPECT_EQ(form->Memo1->text().size(), 100 * 1024 * 1024);
    EXPECT_EQ(form->statusText(), QStringLiteral("파일 내용과 코드페이지를 확인해주세요."));
    EXPECT_EQ(form->Memo1->lineCount(), 1);
    EXPECT_EQ(entries(), QStringList{"one line.txt"});
    EXPECT_EQ(QFileInfo(source).size(), 100 * 1024 * 1024);

    // The window still searches it and wraps it.
    form->Edit1->setText(QStringLiteral("..."));
    form->Button1->click();
    EXPECT_EQ(form->Memo1->selectionStart(), form->Memo1->text().indexOf("..."));
    form->CheckBox8->click();
    form->CheckBox8->click();
    EXPECT_TRUE(dialogs().errors().isEmpty());
}

}  // namespace
