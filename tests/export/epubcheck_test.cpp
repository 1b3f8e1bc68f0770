// EPUBCheck, the reference validator, on the companion's books: the sample story, a novel
// without headings and a 50 MB novel of numbered chapters. No error and no warning.
#include "bench/chapternovel.h"
#include "bench/joinvariants.h"
#include "cli/companion.h"
#include "tests/support/testfiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

namespace {

class EpubCheck : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Makes the book of `text` and runs the validator on it.
    void check(const std::string& name, const std::string& text, std::size_t chapters)
    {
        const QString source = dir.filePath(QString::fromStdString(name + ".txt"));
        testsupport::writeBytes(source, QByteArray::fromStdString(text));
        std::ostringstream out, err;
        ASSERT_EQ(cli::runCompanion({"--epub", source.toStdString()}, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), "[S]" + name + ".epub: " + std::to_string(chapters) + " chapters\n");

        QProcess validator;
        validator.setProcessChannelMode(QProcess::MergedChannels);
        validator.start(QStringLiteral(QUILLMEND_JAVA),
                        {QStringLiteral("-jar"), QStringLiteral(QUILLMEND_EPUBCHECK),
                         dir.filePath(QString::fromStdString("[S]" + name + ".epub"))});
        ASSERT_TRUE(validator.waitForFinished(-1));
        const std::string report = validator.readAll().toStdString();
        EXPECT_EQ(validator.exitCode(), 0) << report;
        EXPECT_NE(report.find("No errors or warnings detected"), std::string::npos) << report;
    }

    QTemporaryDir dir;
};

TEST_F(EpubCheck, SampleStory)
{
    QFile story(QStringLiteral(QUILLMEND_FIXTURES "/dongbaekkot-utf8.txt"));
    ASSERT_TRUE(story.open(QIODevice::ReadOnly));
    check("dongbaekkot", story.readAll().toStdString(), 0);
}

// Without headings the whole text is one chapter, cut into files at paragraph ends.
TEST_F(EpubCheck, NovelWithoutHeadings)
{
    const bench::ChapterNovel novel = bench::generateChapterNovel(40, 20000, 3);
    std::string text;
    std::size_t line = 0, next = 0;
    for (std::size_t at = 0; at < novel.text.size(); ++line) {
        const std::size_t end = novel.text.find("\r\n", at) + 2;
        if (next < novel.headingLines.size() && novel.headingLines[next] == line)
            ++next;
        else
            text.append(novel.text, at, end - at);
        at = end;
    }
    check("no-headings", joinbench::recode(text, "UTF-8", "CP949"), 0);
}

#ifndef QUILLMEND_SANITIZE
// Only in the plain build: the validator takes minutes on it, and longer under the sanitizers.
TEST_F(EpubCheck, FiftyMegabyteNovelOfChapters)
{
    const bench::ChapterNovel novel = bench::generateChapterNovel(300, std::size_t(50 * 1024 * 1024 * 1.4 / 300));
    const std::string cp949 = joinbench::recode(novel.text, "UTF-8", "CP949");
    ASSERT_GT(cp949.size(), 50u * 1000 * 1000);
    check("novel-50MB", cp949, 300);
}
#endif

}  // namespace
