// EPUBCheck, the reference validator, on the companion's books: the sample story, a novel
// without headings, a 50 MB novel of numbered chapters, and books of blank names, far dates
// and hostile characters. No error and no warning.
#include "testkit/chapternovel.h"
#include "testkit/joinvariants.h"
#include "cli/companion.h"
#include "export/epub.h"
#include "tests/support/fardates.h"
#include "tests/support/testfiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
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
        validate(dir.filePath(QString::fromStdString("[S]" + name + ".epub")));
    }

    // One run of the validator: it takes one book at a time.
    static void validate(const QString& book)
    {
        QProcess validator;
        validator.setProcessChannelMode(QProcess::MergedChannels);
        validator.start(QStringLiteral(QUILLMEND_JAVA),
                        {QStringLiteral("-jar"), QStringLiteral(QUILLMEND_EPUBCHECK), book});
        ASSERT_TRUE(validator.waitForFinished(-1));
        const std::string report = validator.readAll().toStdString();
        EXPECT_EQ(validator.exitCode(), 0) << book.toStdString() << "\n" << report;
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
    const testkit::ChapterNovel novel = testkit::generateChapterNovel(40, 20000, 3);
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

// Every case in as few books as they allow: a title of blanks and a file named " .txt", authors
// of blanks, dates past 9999 and before the year 1 (where the file system keeps them), headings
// with quotes and markup, control characters in every text, and a heading of blanks.
TEST_F(EpubCheck, BlankNamesFarDatesAndHostileCharacters)
{
    QTemporaryDir far(testsupport::farDatesFolder() + QStringLiteral("/quillmend-XXXXXX"));
    ASSERT_TRUE(far.isValid());
    const QByteArray text = "머리말 \"봄\" & <여름>\x0B가\x0C나\x01다 ]]> \xEF\xBF\xBF.\r\n\r\n"
                            "1화 \"봄\" <&>\r\n\r\n가 \"나\" 다.\r\n\r\n2화\r\n\r\n마\x1B.\r\n";
    struct Companion {
        QString file;
        std::vector<std::string> options;
        std::int64_t date;
    };
    const Companion books[] = {
        {QStringLiteral(" .txt"), {"--author", " \t\xE3\x80\x80"}, testsupport::kYear10000},
        {QStringLiteral("봄.txt"), {"--title", " \xE3\x80\x80\t", "--author="}, testsupport::kYearMinus1199},
    };
    QStringList made;
    for (const Companion& book : books) {
        const QString source = far.filePath(book.file);
        testsupport::writeBytes(source, text);
        testsupport::setFileTime(source, book.date);  // else dated as the file system allows
        std::vector<std::string> arguments = book.options;
        made.push_back(far.filePath(QStringLiteral("[S]") + book.file.left(book.file.lastIndexOf(u'.'))
                                    + QStringLiteral(".epub")));
        arguments.insert(arguments.end(), {"--epub", "-o", made.back().toStdString(), source.toStdString()});
        std::ostringstream out, err;
        ASSERT_EQ(cli::runCompanion(arguments, out, err), 0) << err.str();
    }

    // What the companion cannot give: a heading of blanks, control characters in the title and
    // the author, the latest date there is.
    epub::Book book;
    book.title = "\x01 제목 \"<&>\"\x0B";
    book.author = "\t김\x0C작가\xFF";
    book.identifier = epub::identifierFor(book.title);
    book.modified = std::numeric_limits<std::int64_t>::max();
    book.chapters = {{"", "가.\n"}, {" \xE3\x80\x80\t", "나.\n"}, {"\x02", "다.\n"}};
    made.push_back(far.filePath(QStringLiteral("written.epub")));
    testsupport::writeBytes(made.back(), QByteArray::fromStdString(epub::write(book)));

    for (const QString& path : made)
        validate(path);
}

#ifndef QUILLMEND_SANITIZE
// Only in the plain build: the validator takes minutes on it, and longer under the sanitizers.
TEST_F(EpubCheck, FiftyMegabyteNovelOfChapters)
{
    const testkit::ChapterNovel novel = testkit::generateChapterNovel(300, std::size_t(50 * 1024 * 1024 * 1.4 / 300));
    const std::string cp949 = joinbench::recode(novel.text, "UTF-8", "CP949");
    ASSERT_GT(cp949.size(), 50u * 1000 * 1000);
    check("novel-50MB", cp949, 300);
}
#endif

}  // namespace
