// quillmend-convert --epub and --chapters on real files: the book holds the text conversion's
// paragraphs chapter by chapter, loses no character, and bad input writes nothing.
#include "testkit/chapternovel.h"
#include "testkit/joinvariants.h"
#include "cli/args.h"
#include "tests/support/companionrun.h"
#include "export/epub.h"
#include "tests/support/epubread.h"
#include "tests/support/fardates.h"
#include "tests/support/nothreads.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;
using Strings = std::vector<std::string>;

using Outcome = testsupport::CompanionOutcome;

Outcome run(const Strings& arguments)
{
    return testsupport::runCompanion(arguments);
}

std::string bytesOf(const QString& path)
{
    return readBytes(path).toStdString();
}

// Paragraphs as a reader compares them: without the blanks around them.
std::string trimmed(std::string s)
{
    const auto blank = [](const std::string& t, std::size_t at) {
        return t.compare(at, 1, " ") == 0 || t.compare(at, 1, "\t") == 0 || t.compare(at, 3, "\xE3\x80\x80") == 0;
    };
    while (!s.empty() && blank(s, 0))
        s.erase(0, s[0] == ' ' || s[0] == '\t' ? 1 : 3);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || (s.size() >= 3 && blank(s, s.size() - 3))))
        s.erase(s.size() - (s.back() == ' ' || s.back() == '\t' ? 1 : 3));
    return s;
}

// The non-blank lines of a text conversion's result, as UTF-8.
std::vector<std::string> paragraphsOfResult(const std::string& result, bool cp949)
{
    const std::string utf8 = cp949 ? joinbench::recode(result, "CP949", "UTF-8") : result;
    std::vector<std::string> paragraphs;
    std::istringstream lines(utf8);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = trimmed(line);
        if (!line.empty())
            paragraphs.push_back(line);
    }
    return paragraphs;
}

// Every character but blanks and line breaks, in order.
std::string inkOf(std::string_view s)
{
    std::string ink;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')
            continue;
        if (s.substr(i, 3) == "\xE3\x80\x80" || s.substr(i, 3) == "\xEF\xBB\xBF") {
            i += 2;
            continue;
        }
        ink += s[i];
    }
    return ink;
}

// Where two lists of paragraphs first part, told briefly: whole novels make unreadable failures.
std::string firstDifference(const std::vector<std::string>& got, const std::vector<std::string>& wanted)
{
    std::size_t k = 0;
    while (k < got.size() && k < wanted.size() && got[k] == wanted[k])
        ++k;
    const auto shown = [&](const std::vector<std::string>& list) {
        return k < list.size() ? "\"" + list[k] + "\"" : std::string("nothing");
    };
    return std::to_string(got.size()) + " paragraphs against " + std::to_string(wanted.size()) + "; paragraph "
           + std::to_string(k) + " is " + shown(got) + " where " + shown(wanted) + " was wanted";
}

class Ebook : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    std::string arg(const QString& name) const { return path(name).toStdString(); }
    QStringList entries() const { return testsupport::entries(dir.path()); }
    QTemporaryDir dir;
};

// A file with chapters whose headings are known, as UTF-8.
struct Novel {
    std::string text;
    std::vector<std::string> headings;
    std::vector<std::size_t> at;  // where each heading's line starts
};

// The generated serial: a dozen chapters of some 4000 bytes, wrapped at a width that wanders.
Novel serial()
{
    const testkit::ChapterNovel novel = testkit::generateChapterNovel(12, 4000, 5);
    std::vector<std::size_t> starts{0};
    for (std::size_t at = 0; (at = novel.text.find("\r\n", at)) != std::string::npos; at += 2)
        starts.push_back(at + 2);
    Novel n{novel.text, novel.headings, {}};
    for (const std::size_t line : novel.headingLines)
        n.at.push_back(starts[line]);
    return n;
}

// A story cut at 70 bytes inside its words, the blank at each cut dropped, with a heading
// every one to six paragraphs: many chapters are shorter than the six lines a wrap estimate
// wants, so a book that read each chapter apart would join them by other rules than the text.
Novel cutStory()
{
    QFile story(QStringLiteral(QUILLMEND_FIXTURES "/dongbaekkot-utf8.txt"));
    if (!story.open(QIODevice::ReadOnly))
        return {};
    std::vector<std::string> paragraphs;
    std::istringstream lines(story.readAll().toStdString());
    for (std::string line; std::getline(lines, line);) {
        line = trimmed(line.substr(0, line.find('\r')));
        if (line.size() > 40)  // the title and author stay out
            paragraphs.push_back(line);
    }
    wrapgen::Wrap cut;
    cut.kind = wrapgen::Kind::CutDrop;
    cut.unit = wrapgen::Unit::Bytes;
    cut.width = 70;
    cut.indent = wrapgen::Indent::Two;
    Novel novel;
    const std::size_t sizes[] = {1, 6, 2, 1, 4, 3, 6, 1, 2, 5};
    for (std::size_t at = 0, k = 0; at < paragraphs.size(); ++k) {
        const std::size_t n = std::min(sizes[k % std::size(sizes)], paragraphs.size() - at);
        novel.headings.push_back(std::to_string(k + 1) + "화");
        novel.text += "\r\n";
        novel.at.push_back(novel.text.size());
        novel.text += novel.headings.back() + "\r\n\r\n";
        const std::vector<std::string> chapter(paragraphs.begin() + std::ptrdiff_t(at),
                                               paragraphs.begin() + std::ptrdiff_t(at + n));
        novel.text += wrapgen::wrapText(chapter, cut);
        at += n;
    }
    return novel;
}

struct Variant {
    const char* name;
    Novel (*novel)();
    bool cp949;
    Strings options;
    bool explained = false;  // --smart finds the wrap, and --explain tells each break
};

void PrintTo(const Variant& v, std::ostream* os)
{
    *os << v.name;
}

class EbookParagraphs : public Ebook, public testing::WithParamInterface<Variant> {};

// The file converted whole to text by the companion, then cut at the paragraphs that are the
// headings: each chapter of the book holds exactly the paragraphs between its heading and the
// next, the text before the first heading in a chapter of its own. With --smart, --explain
// tells as many paragraph breaks as the book and the text hold paragraphs.
TEST_P(EbookParagraphs, EachChapterHoldsTheWholeFilesTextBetweenItsHeadings)
{
    const Variant& v = GetParam();
    const Novel novel = v.novel();
    ASSERT_GT(novel.headings.size(), 10u);
    const std::string source = v.cp949 ? joinbench::recode(novel.text, "UTF-8", "CP949") : novel.text;
    writeBytes(path("novel.txt"), QByteArray::fromStdString(source));
    Strings command = v.options;
    command.insert(command.end(), {"--epub", arg("novel.txt")});
    const Outcome o = run(command);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "[S]novel.epub: " + std::to_string(novel.headings.size()) + " chapters\n");
    const std::vector<testsupport::BookChapter> book =
        testsupport::chaptersOf(testsupport::readZip(bytesOf(path("[S]novel.epub"))));

    const std::string encoding = v.cp949 ? "--encoding=cp949" : "--encoding=utf-8";
    Strings convert = v.options;
    convert.insert(convert.end(), {encoding, "-o", arg("novel.out"), arg("novel.txt")});
    ASSERT_EQ(run(convert).status, 0);
    const std::vector<std::string> text = paragraphsOfResult(bytesOf(path("novel.out")), v.cp949);

    // The text's paragraphs cut at each heading, found by its ink: the conversion changes only
    // blanks and line breaks and marks joins with a middle dot, so a heading starts in the
    // text after as many other bytes as in the file. A heading folded into a paragraph ends
    // one chapter with the paragraph's start and opens the next with its rest, the blanks and
    // join marks at the cut going with it.
    std::string flat;
    for (const std::string& p : text)
        flat += p + "\n";
    const auto isInk = [](std::string_view s, std::size_t at) {
        return s[at] != ' ' && s[at] != '\t' && s[at] != '\r' && s[at] != '\n' && s.compare(at, 2, "\xC2\xB7") != 0
               && (at == 0 || s.compare(at - 1, 2, "\xC2\xB7") != 0);
    };
    const auto inkLength = [&](std::string_view s) {
        std::size_t n = 0;
        for (std::size_t at = 0; at < s.size(); ++at)
            n += isInk(s, at);
        return n;
    };
    // The place of the first byte after `ink` bytes of ink, and the end of the ink before it.
    std::vector<std::pair<std::size_t, std::size_t>> places;  // {end of ink before, at}
    {
        std::size_t ink = 0;
        std::size_t lastInk = 0;
        std::size_t k = 0;
        std::vector<std::size_t> wanted;
        for (std::size_t h = 0; h < novel.headings.size(); ++h) {
            wanted.push_back(inkLength(std::string_view(novel.text).substr(0, novel.at[h])));
            wanted.push_back(wanted.back() + inkLength(novel.headings[h]));
        }
        for (std::size_t at = 0; at < flat.size() && k < wanted.size(); ++at) {
            if (!isInk(flat, at))
                continue;
            while (k < wanted.size() && wanted[k] == ink)
                places.push_back({lastInk, at}), ++k;
            ++ink;
            lastInk = at + 1;
        }
        while (places.size() < wanted.size())
            places.push_back({flat.size(), flat.size()});
    }
    const auto paragraphsIn = [&](std::size_t begin, std::size_t end) {
        std::vector<std::string> out;
        std::istringstream lines(flat.substr(begin, end - begin));
        for (std::string line; std::getline(lines, line);)
            if (!trimmed(line).empty())
                out.push_back(trimmed(line));
        return out;
    };
    std::vector<testsupport::BookChapter> expected;
    for (std::size_t k = 0; k <= novel.headings.size(); ++k) {
        const std::size_t begin = k == 0 ? 0 : places[2 * k - 1].second;
        const std::size_t end = k == novel.headings.size() ? flat.size() : places[2 * k].first;
        if (k < novel.headings.size()) {
            EXPECT_EQ(inkLength(flat.substr(places[2 * k].second, places[2 * k + 1].first - places[2 * k].second)),
                      inkLength(novel.headings[k]));
        }
        // The text before the first heading makes a chapter only when it holds a paragraph.
        if (k > 0 || !paragraphsIn(begin, end).empty())
            expected.push_back({k == 0 ? "" : novel.headings[k - 1], paragraphsIn(begin, std::max(begin, end))});
    }
    ASSERT_EQ(book.size(), expected.size());
    for (std::size_t k = 0; k < book.size(); ++k) {
        EXPECT_EQ(book[k].heading, expected[k].heading);
        std::vector<std::string> inBook;
        for (const std::string& p : book[k].paragraphs)
            inBook.push_back(trimmed(p));
        EXPECT_TRUE(inBook == expected[k].paragraphs)
            << "chapter " << k << ": " << firstDifference(inBook, expected[k].paragraphs);
    }

    if (!v.explained)
        return;
    Strings explain = v.options;
    explain.insert(explain.end(), {encoding, "--explain=tsv", arg("novel.txt")});
    const Outcome told = run(explain);
    ASSERT_EQ(told.status, 0) << told.err;
    std::size_t breaks = 0;
    std::size_t paragraphBreaks = 0;
    std::istringstream rows(told.out);
    for (std::string row; std::getline(rows, row);) {
        breaks += row.starts_with("break\t");
        paragraphBreaks += row.starts_with("break\t") && row.find("\tparagraph\t") != std::string::npos;
    }
    ASSERT_GT(breaks, 0u) << "the mode found no wrap";
    // Each paragraph break --explain tells ends one paragraph of the text, and so of the book.
    EXPECT_EQ(paragraphBreaks + 1, text.size()) << breaks << " breaks";
}

INSTANTIATE_TEST_SUITE_P(Options, EbookParagraphs, testing::Values(
    Variant{"Utf8", serial, false, {}},
    Variant{"Cp949", serial, true, {}},
    Variant{"SingleBreaksKeptBlanks", serial, true, {"--single-breaks", "--no-merge-blanks", "--keep-indent"}},
    Variant{"MarkJoins", serial, false, {"--mark-joins", "--no-merge-double-breaks"}},
    Variant{"Smart", serial, true, {"--smart"}},
    Variant{"SmartUtf8", serial, false, {"--smart"}},
    Variant{"CutStoryCp949", cutStory, true, {}},
    Variant{"CutStoryUtf8", cutStory, false, {}},
    Variant{"CutStorySmartCp949", cutStory, true, {"--smart"}, true},
    Variant{"CutStorySmartUtf8", cutStory, false, {"--smart"}, true},
    Variant{"CutStoryMarkJoins", cutStory, true, {"--mark-joins"}}),
    [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

TEST_F(Ebook, KeepsEveryCharacterInOrder)
{
    QFile story(QStringLiteral(QUILLMEND_FIXTURES "/dongbaekkot-utf8.txt"));
    ASSERT_TRUE(story.open(QIODevice::ReadOnly));
    const std::string sample = story.readAll().toStdString();
    const std::string novel = testkit::generateChapterNovel(20, 3000, 8).text;
    for (const auto& [text, cp949] : {std::pair{sample, false}, std::pair{novel, false}, std::pair{novel, true}}) {
        writeBytes(path("book.txt"), QByteArray::fromStdString(cp949 ? joinbench::recode(text, "UTF-8", "CP949") : text));
        ASSERT_EQ(run({"--epub", arg("book.txt")}).status, 0);
        std::string inBook;
        for (const testsupport::BookChapter& c : testsupport::chaptersOf(testsupport::readZip(bytesOf(path("[S]book.epub"))))) {
            inBook += c.heading;
            for (const std::string& p : c.paragraphs)
                inBook += p;
        }
        EXPECT_EQ(inkOf(inBook), inkOf(text));
    }
}

// The book reads its file as the text conversion does: UTF-16 with its mark, and UTF-8 with
// a stray byte, which is told on standard error.
TEST_F(Ebook, ReadsUtf16AndTellsBadBytes)
{
    QFile story(QStringLiteral(QUILLMEND_FIXTURES "/dongbaekkot-utf8.txt"));
    ASSERT_TRUE(story.open(QIODevice::ReadOnly));
    const QByteArray utf8 = story.readAll();
    const auto chapters = [this](const QString& name) {
        return testsupport::chaptersOf(testsupport::readZip(bytesOf(path(name))));
    };
    writeBytes(path("utf8.txt"), utf8);
    ASSERT_EQ(run({"--epub", arg("utf8.txt")}).status, 0);

    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    writeBytes(path("utf16.txt"), toUtf16.encode(QString::fromUtf8(utf8)));
    const Outcome fromUtf16 = run({"--epub", arg("utf16.txt")});
    ASSERT_EQ(fromUtf16.status, 0) << fromUtf16.err;
    const auto expected = chapters(QStringLiteral("[S]utf8.epub"));
    const auto got = chapters(QStringLiteral("[S]utf16.epub"));
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].heading, expected[k].heading);
        EXPECT_EQ(got[k].paragraphs, expected[k].paragraphs);
    }

    QByteArray stray = utf8;
    stray.insert(stray.indexOf('\n') + 1, '\xff');
    writeBytes(path("stray.txt"), stray);
    const Outcome fromStray = run({"--epub", arg("stray.txt")});
    EXPECT_EQ(fromStray.status, 0);
    EXPECT_NE(fromStray.err.find("1 byte not valid UTF-8, the first on line 2"), std::string::npos) << fromStray.err;
    EXPECT_EQ(chapters(QStringLiteral("[S]stray.epub")).size(), expected.size());
}

TEST_F(Ebook, PackageHasTheReadersEntriesAndIsTheSameForTheSameFile)
{
    writeBytes(path("소설.txt"), "프롤로그\r\n\r\n  봄 & 여름 <밤>\r\n\r\n* * *\r\n\r\n1화\r\n\r\n  끝.\r\n");
    ASSERT_EQ(run({"--epub", "--author", "김 작가", arg("소설.txt")}).status, 0);
    const std::string first = bytesOf(path("[S]소설.epub"));
    ASSERT_EQ(run({"--epub", "--author", "김 작가", arg("소설.txt")}).status, 0);
    EXPECT_EQ(bytesOf(path("[S]소설.epub")), first);

    const std::vector<testsupport::ZipEntry> zip = testsupport::readZip(first);
    ASSERT_FALSE(zip.empty());
    EXPECT_EQ(zip[0].name, "mimetype");
    EXPECT_TRUE(zip[0].stored);
    EXPECT_EQ(zip[0].data, "application/epub+zip");
    std::map<std::string, std::string> byName;
    for (const auto& e : zip)
        byName[e.name] = e.data;
    const std::string& opf = byName["OEBPS/content.opf"];
    const std::string& nav = byName["OEBPS/nav.xhtml"];
    const std::string& ncx = byName["OEBPS/toc.ncx"];
    EXPECT_NE(byName["META-INF/container.xml"].find("OEBPS/content.opf"), std::string::npos);
    EXPECT_NE(opf.find("<dc:title>소설</dc:title>"), std::string::npos) << opf;
    EXPECT_NE(opf.find("<dc:creator>김 작가</dc:creator>"), std::string::npos);
    EXPECT_NE(opf.find("<dc:language>ko</dc:language>"), std::string::npos);
    EXPECT_NE(opf.find("urn:uuid:"), std::string::npos);
    EXPECT_NE(nav.find(">프롤로그</a>"), std::string::npos) << nav;
    EXPECT_NE(nav.find(">1화</a>"), std::string::npos);
    EXPECT_NE(ncx.find("<text>1화</text>"), std::string::npos) << ncx;

    const auto book = testsupport::chaptersOf(zip);
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[0].paragraphs, (std::vector<std::string>{"봄 & 여름 <밤>", "* * *"}));
    bool centred = false;
    for (const auto& e : zip)
        centred = centred || e.data.find("<p class=\"scene\">* * *</p>") != std::string::npos;
    EXPECT_TRUE(centred);
}

// A chapter's lines are decoded whole and closed up in place: the last line without a break,
// blank lines of blanks and tabs, a CR inside a line and a code page 949 lead byte that ends
// the text come out as when each line was taken alone.
TEST_F(Ebook, ChapterLinesAtTheirEdges)
{
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> paragraphs;  // of the chapter "1화"
    };
    const std::vector<Row> rows = {
        {"UTF-8, no last break", "1화\r\n\r\n가.\r\n \t \r\n나.", {"가.", "나."}},
        {"949, no last break", "1\xC8\xAD\r\n\r\n\xB0\xA1.\r\n\t\r\n\xB3\xAA.", {"가.", "나."}},
        {"949, a CR inside", "1\xC8\xAD\r\n\r\n\xB0\xA1\r\xB3\xAA.\r\n\r\n\xB4\xD9.\r\n", {"가 나.", "다."}},
        {"949, a lead byte that ends the file", "1\xC8\xAD\r\n\r\n\xB0\xA1.\r\n\r\n\xB3\xAA.\xB0",
         {"가.", "나.\xEF\xBF\xBD"}},
    };
    for (const Row& row : rows) {
        writeBytes(path("edge.txt"), QByteArray::fromStdString(row.bytes));
        const Outcome o = run({"--epub", arg("edge.txt")});
        ASSERT_EQ(o.status, 0) << row.name << o.err;
        const auto chapters = testsupport::chaptersOf(testsupport::readZip(bytesOf(path("[S]edge.epub"))));
        ASSERT_FALSE(chapters.empty()) << row.name;
        EXPECT_EQ(chapters.back().heading, "1화") << row.name;
        EXPECT_EQ(chapters.back().paragraphs, row.paragraphs) << row.name;
    }
}

TEST_F(Ebook, ChaptersAreListedWithoutWriting)
{
    writeBytes(path("a.txt"), "프롤로그\r\n\r\n가.\r\n\r\n제1화 시작\r\n\r\n나.\r\n");
    writeBytes(path("b.txt"), "\xC1\xA6" "2\xC8\xAD\r\n\r\n\xB0\xA1.\r\n");  // 제2화 in code page 949
    Outcome o = run({"--chapters", arg("a.txt")});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "1\t프롤로그\n5\t제1화 시작\n");
    o = run({"--chapters", arg("a.txt"), arg("b.txt")});
    EXPECT_EQ(o.out, "a.txt\t1\t프롤로그\na.txt\t5\t제1화 시작\nb.txt\t1\t제2화\n");
    o = run({"--chapters", "--chapter-pattern", "^가", arg("a.txt")});
    EXPECT_EQ(o.out, "3\t가.\n");
    EXPECT_EQ(entries(), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(Ebook, ToStandardOutputAndPatternsOnLinesOfAnyLength)
{
    const std::string text = "x1\r\n\r\n가.\r\n\r\n" + std::string(3000, 'x') + ".\r\n\r\nx2\r\n\r\n나.\r\n";
    writeBytes(path("a.txt"), QByteArray::fromStdString(text));
    Outcome o = run({"--chapters", "--chapter-pattern", "^x", arg("a.txt")});
    EXPECT_EQ(o.out, "1\tx1\n5\t" + std::string(3000, 'x') + ".\n7\tx2\n");
    o = run({"--chapters", "--chapter-pattern", "x\\.$", arg("a.txt")});  // the match at the end
    EXPECT_EQ(o.out, "5\t" + std::string(3000, 'x') + ".\n");
    o = run({"--epub", "-o", "-", arg("a.txt")});
    ASSERT_EQ(o.status, 0) << o.err;
    const auto book = testsupport::chaptersOf(testsupport::readZip(o.out));
    ASSERT_EQ(book.size(), 1u);
    std::string inBook;
    for (const std::string& p : book[0].paragraphs)
        inBook += p;
    EXPECT_EQ(inkOf(inBook), inkOf(text));
    EXPECT_EQ(entries(), QStringList{"a.txt"});
}

// Patterns that make a backtracking matcher recurse on every character or try exponentially
// many ways, on the lines that make them do it: each gives its answer at once, and a pattern
// too large for a heading's is refused before any file is read.
TEST_F(Ebook, HostilePatternsGiveAnAnswerOrAUsageError)
{
    const auto file = [&](const char* name, const std::string& line) {
        writeBytes(path(name), QByteArray::fromStdString("가.\r\n\r\n" + line + "\r\n\r\n나.\r\n"));
        return arg(name);
    };
    const std::string xs1024(1024, 'x');
    const std::string ab(4 << 20, 'a');
    std::string abab = ab;
    for (std::size_t i = 1; i < abab.size(); i += 2)
        abab[i] = 'b';
    const std::string nested30 = std::string(30, '(') + "x" + std::string(30, ')') + "+";
    struct Row {
        const char* name;
        std::string pattern;
        std::string file;
        int status;
        std::string out;  // or, for a usage error, what the message says
    };
    const Row rows[] = {
        {"nested groups, repeated", nested30, file("x1024.txt", xs1024), 0, "3\t" + xs1024 + "\n"},
        {"nested groups, no match", nested30 + "y", arg("x1024.txt"), 0, ""},
        {"(x+x+)+y on 34 x's", "(x+x+)+y", file("x34.txt", std::string(34, 'x')), 0, ""},
        {"(x+x+)+y on a long line", "(x+x+)+y", file("x1M.txt", std::string(1 << 20, 'x')), 0, ""},
        {"(x+x+)+y ending in y", "(x+x+)+y", file("x34y.txt", std::string(34, 'x') + "y"), 0,
         "3\t" + std::string(34, 'x') + "y\n"},
        {"(.*)*x on 1,000 characters", "(.*)*x", file("a1000.txt", std::string(1000, 'a')), 0, ""},
        {"(a|b)*c on 4 MB", "(a|b)*c", file("ab.txt", abab), 0, ""},
        {"^(a|b)*$ on 4 MB", "^(a|b)*$", arg("ab.txt"), 0, "3\t" + abab + "\n"},
        {"a 90,000-character literal", std::string(90000, 'a'), arg("ab.txt"), 2, "pattern too large"},
        {"20,000 nested groups", std::string(20000, '(') + "a" + std::string(20000, ')'), arg("ab.txt"), 2,
         "pattern too large"},
        {"20,000 open parentheses", std::string(20000, '('), arg("ab.txt"), 2, "missing )"},
    };
    for (const Row& row : rows) {
        const Outcome o = run({"--chapters", "--chapter-pattern", row.pattern, row.file});
        EXPECT_EQ(o.status, row.status) << row.name;
        if (row.status == 0) {
            EXPECT_TRUE(o.out == row.out) << row.name << ": " << o.out.size() << " bytes, not " << row.out.size();
            continue;
        }
        EXPECT_EQ(o.out, "") << row.name;
        const std::string said = "the --chapter-pattern does not compile: " + row.out;
        EXPECT_NE(o.err.find(said), std::string::npos) << row.name << ": " << o.err.substr(0, 300);
        // One short line, however long the pattern: RE2 quotes the part at fault, cut here.
        const std::string first = o.err.substr(0, o.err.find('\n'));
        EXPECT_LT(first.size(), 200u) << row.name;
    }
}

// Patterns read characters, not bytes: a range of Hangul syllables does not match the bytes
// of Latin letters that fall in it, "." is one syllable, and a code page 949 file is matched
// on its text.
TEST_F(Ebook, PatternsMatchCharacters)
{
    writeBytes(path("utf8.txt"), "가나\r\n\r\n\xC3\x80\xC3\xA9\r\n\r\n가\r\n\r\n다라마.\r\n");
    writeBytes(path("cp949.txt"), "\xB0\xA1\xB3\xAA\r\n\r\nAb\r\n\r\n\xB0\xA1\r\n\r\n\xB4\xD9.\r\n");  // 가나, Ab, 가, 다.
    const std::pair<std::string, std::string> rows[] = {
        {"^[가-힣]+$", "1\t가나\n5\t가\n"},
        {"^.$", "5\t가\n"},
        {"^..$", "1\t가나\n3\tÀé\n"},
        {"^\\p{Hangul}{2}", "1\t가나\n7\t다라마.\n"},
        {"^[0-가]+$", "3\tÀé\n5\t가\n"},
    };
    for (const auto& [pattern, out] : rows) {
        const Outcome o = run({"--chapters", "--chapter-pattern", pattern, arg("utf8.txt")});
        EXPECT_EQ(o.status, 0) << pattern << ": " << o.err;
        EXPECT_EQ(o.out, out) << pattern;
    }
    Outcome o = run({"--chapters", "--chapter-pattern", "^[가-힣]+$", arg("cp949.txt")});
    EXPECT_EQ(o.out, "1\t가나\n5\t가\n");
    o = run({"--chapters", "--chapter-pattern", "^\\p{L}.$", arg("cp949.txt")});
    EXPECT_EQ(o.out, "1\t가나\n3\tAb\n7\t다.\n");
}

// Nothing is written, and an earlier book stays as it was.
TEST_F(Ebook, BadInputWritesNothing)
{
    writeBytes(path("headings.txt"), "1화\r\n\r\n2화\r\n\r\n3화\r\n");
    writeBytes(path("empty.txt"), "");
    writeBytes(path("one.txt"), "\xB0\xA1\xB3\xAA\xB4\xD9.");  // 가나다. in code page 949, one line
    writeBytes(path("two.txt"), "1화\n가.\n");
    writeBytes(path("ok.txt"), "1화\r\n\r\n가.\r\n");
    writeBytes(path("[S]headings.epub"), "an earlier book");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.epub"));

    struct Row {
        Strings arguments;
        int status;
        std::string message;
    };
    const Row rows[] = {
        {{"--epub", arg("headings.txt")}, 1, "headings.txt: no paragraphs to put in an e-book"},
        {{"--epub", arg("empty.txt")}, 1, "empty.txt: There is nothing to convert."},
        // What is wrong, not a hint at the code page: the text was read, and is one line.
        {{"--epub", arg("one.txt")}, 1, "one.txt: only 1 line; an e-book is made of three lines or more\n"},
        {{"--epub", arg("two.txt")}, 1, "two.txt: only 2 lines; an e-book is made of three lines or more\n"},
        {{"--epub", "-o", arg("missing/book.epub"), arg("ok.txt")}, 1, "Cannot create file"},
        {{"--epub", "-o", arg("folder.epub"), arg("ok.txt")}, 1, "folder.epub"},
        {{"--epub", "--chapter-pattern", "([", arg("ok.txt")}, 2, "--chapter-pattern does not compile"},
        {{"--epub", arg("missing.txt")}, 1, "Cannot open file"},
    };
    for (const Row& row : rows) {
        const Outcome o = run(row.arguments);
        EXPECT_EQ(o.status, row.status) << row.arguments.back();
        EXPECT_NE(o.err.find(row.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
    EXPECT_EQ(entries(), (QStringList{"[S]headings.epub", "empty.txt", "folder.epub", "headings.txt", "ok.txt",
                                      "one.txt", "two.txt"}));
    EXPECT_EQ(bytesOf(path("[S]headings.epub")), "an earlier book");
    EXPECT_TRUE(QDir(path("folder.epub")).isEmpty());
}

// A title of blanks gives way to the file's name, then its whole name, then a fixed title;
// an author of blanks is none. Every entry of the tables of contents has text.
TEST_F(Ebook, BlankTitlesAndAuthorsFallBack)
{
    struct Row {
        QString file;
        Strings options;
        std::string title;
        std::string author;  // empty for no dc:creator
    };
    const Row rows[] = {
        {QStringLiteral(" .txt"), {}, ".txt", ""},
        {QStringLiteral("\u3000 .txt"), {"--author", " \t\xE3\x80\x80"}, ".txt", ""},
        {QStringLiteral("   "), {"--author="}, std::string(epub::kUntitled), ""},
        {QStringLiteral("봄.txt"), {"--title", " \xE3\x80\x80\t", "--author", " 김 작가 "}, "봄", "김 작가"},
        {QStringLiteral("봄.txt"), {"--title", "\n 여름\xE3\x80\x80"}, "여름", ""},
    };
    for (const Row& row : rows) {
        writeBytes(path(row.file), "가.\r\n\r\n1화\r\n\r\n나.\r\n");
        Strings command = row.options;
        command.insert(command.end(), {"--epub", "-o", "-", arg(row.file)});
        const Outcome o = run(command);
        ASSERT_EQ(o.status, 0) << o.err;
        const auto byName = testsupport::entriesOf(o.out);
        const std::string& opf = byName.at("OEBPS/content.opf");
        const std::string& nav = byName.at("OEBPS/nav.xhtml");
        EXPECT_NE(opf.find("<dc:title>" + row.title + "</dc:title>"), std::string::npos) << opf;
        if (row.author.empty())
            EXPECT_EQ(opf.find("dc:creator"), std::string::npos) << opf;
        else
            EXPECT_NE(opf.find("<dc:creator>" + row.author + "</dc:creator>"), std::string::npos) << opf;
        EXPECT_NE(nav.find("<a href=\"text/part0001.xhtml\">" + row.title + "</a>"), std::string::npos) << nav;
        EXPECT_NE(byName.at("OEBPS/toc.ncx").find("<text>" + row.title + "</text>"), std::string::npos);
        QFile::remove(path(row.file));
    }
}

// A source dated past the year 9999 or before the year 1 gives the nearest date the package
// can hold.
TEST(EbookDates, FarDatesAreKeptToFourDigitYears)
{
    QTemporaryDir dir(testsupport::farDatesFolder() + QStringLiteral("/quillmend-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("먼 날.txt"));
    writeBytes(source, "가.\r\n\r\n나.\r\n");
    for (const auto& [seconds, date] : {std::pair{testsupport::kYear10000, "9999-12-31T23:59:59Z"},
                                       std::pair{testsupport::kYearMinus1199, "0001-01-01T00:00:00Z"}}) {
        if (!testsupport::setFileTime(source, seconds))
            GTEST_SKIP() << "no file system here keeps such dates";
        const Outcome o = run({"--epub", "-o", "-", source.toStdString()});
        ASSERT_EQ(o.status, 0) << o.err;
        const std::string opf = testsupport::entriesOf(o.out).at("OEBPS/content.opf");
        EXPECT_NE(opf.find(std::string("<meta property=\"dcterms:modified\">") + date + "</meta>"), std::string::npos)
            << opf;
    }
}

// Where the system starts no threads, the chapters are converted and compressed on the one
// there is, and the book is the same.
TEST_F(Ebook, MadeWhereNoThreadsStart)
{
    writeBytes(path("novel.txt"), QByteArray::fromStdString(testkit::generateChapterNovel(12, 4000, 5).text));
    ASSERT_EQ(run({"--epub", arg("novel.txt")}).status, 0);
    const std::string expected = bytesOf(path("[S]novel.epub"));
    // The child runs as a user of its own, which must be able to write here.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
    const testsupport::WithoutThreads outcome = testsupport::runWithoutThreads([&] {
        const Outcome o = run({"--epub", "-o", arg("alone.epub"), arg("novel.txt")});
        QFile book(path("alone.epub"));
        return o.status == 0 && book.open(QIODevice::ReadOnly) && book.readAll().toStdString() == expected;
    });
    if (outcome == testsupport::WithoutThreads::CannotArrange)
        GTEST_SKIP() << "this system cannot be kept from starting threads";
    EXPECT_EQ(outcome, testsupport::WithoutThreads::Passed);
}

// Names in code page 949 bytes, as archives made on Windows hold them: every command opens
// exactly those bytes; the book is named from them and titled with the name as it reads.
TEST_F(Ebook, NamesInCodePage949BytesServeEveryCommand)
{
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/";
    const std::string novel = "\xBC\xD2\xBC\xB3";  // 소설 in code page 949
    const auto writeNamed = [](const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    };
    const auto readNamed = [](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    writeNamed(folder + novel + ".txt", "\xC1\xA6" "1\xC8\xAD\r\n\r\n\xB0\xA1.\r\n\r\n\xC1\xA6" "2\xC8\xAD\r\n\r\n\xB3\xAA.\r\n");

    const Outcome chapters = run({"--chapters", folder + novel + ".txt"});
    EXPECT_EQ(chapters.status, 0) << chapters.err;
    EXPECT_EQ(chapters.out, "1\t제1화\n5\t제2화\n");

    const Outcome book = run({"--epub", folder + novel + ".txt"});
    EXPECT_EQ(book.status, 0) << book.err;
    EXPECT_EQ(book.out, "[S]소설.epub: 2 chapters\n");
    const std::string written = readNamed(folder + "[S]" + novel + ".epub");
    const std::vector<testsupport::ZipEntry> zip = testsupport::readZip(written);
    const std::string opf = testsupport::entriesOf(written)["OEBPS/content.opf"];
    EXPECT_NE(opf.find("<dc:title>소설</dc:title>"), std::string::npos) << opf;
    EXPECT_EQ(testsupport::chaptersOf(zip).size(), 2u);

    // Forced to code page 949, so the explanation has breaks to tell.
    const Outcome explained = run({"--explain=tsv", "--encoding=cp949", folder + novel + ".txt"});
    EXPECT_EQ(explained.status, 0) << explained.err;
    EXPECT_FALSE(explained.out.empty());

    // The errors name the file as it reads.
    const Outcome missing = run({"--epub", folder + "\xBE\xF8\xC0\xBD.txt"});  // 없음
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Cannot open file \"" + folder + "없음.txt\". No such file or directory.\n");

    // QTemporaryDir cannot list names that are no UTF-8.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
}

TEST(EbookArgs, OptionsAndTheirMistakes)
{
    const auto parsed = cli::parseArgs({"--epub", "--title=봄", "--author", "김", "--chapter-pattern", "^#", "a.txt"});
    ASSERT_TRUE(std::holds_alternative<cli::Args>(parsed));
    const cli::Args& args = std::get<cli::Args>(parsed);
    EXPECT_TRUE(args.epub);
    EXPECT_FALSE(args.listChapters);
    EXPECT_EQ(args.title, "봄");
    EXPECT_EQ(args.author, "김");
    EXPECT_EQ(args.chapterPattern, "^#");
    EXPECT_TRUE(std::get<cli::Args>(cli::parseArgs({"--chapters", "a.txt"})).listChapters);

    const std::pair<Strings, std::string> mistakes[] = {
        {{"--epub", "--chapter-pattern", "[", "a.txt"}, "the --chapter-pattern does not compile: missing ]: ["},
        {{"--chapters", "--chapter-pattern", "(?=x)", "a.txt"},
         "the --chapter-pattern does not compile: invalid perl operator: (?="},
        {{"--chapters", "--chapter-pattern", "(a)\\1", "a.txt"},
         "the --chapter-pattern does not compile: invalid escape sequence: \\1"},
        {{"--chapters", "--chapter-pattern", "x{1001}", "a.txt"},
         "the --chapter-pattern does not compile: invalid repetition size: {1001}"},
        {{"--epub", "--chapter-pattern=", "a.txt"}, "option --chapter-pattern needs a REGEX"},
        {{"--epub", "--title=", "a.txt"}, "option --title needs a TEXT"},
        {{"--title", "봄", "a.txt"}, "option --title needs --epub"},
        {{"--author", "김", "a.txt"}, "option --author needs --epub"},
        {{"--chapter-pattern", "x", "a.txt"}, "option --chapter-pattern needs --epub or --chapters"},
        {{"--epub", "--title", "봄", "a.txt", "b.txt"}, "option --title takes exactly one FILE"},
        {{"--chapters", "-o", "x", "a.txt"}, "option --chapters writes no file and takes no -o"},
        {{"--epub=yes", "a.txt"}, "option --epub takes no value"},
        {{"--epub", "--title", "\xFF", "a.txt"}, "the value of --title is not valid UTF-8"},
    };
    for (const auto& [arguments, message] : mistakes) {
        const auto result = cli::parseArgs(arguments);
        ASSERT_TRUE(std::holds_alternative<cli::UsageError>(result)) << message;
        EXPECT_EQ(std::get<cli::UsageError>(result).message.substr(0, message.size()), message);
    }
    // RE2 names the fault ("no argument for repetition operator", "missing argument to" in
    // later releases), where a backtracking matcher spoke of parentheses.
    const auto star = cli::parseArgs({"--chapters", "--chapter-pattern", "*", "a.txt"});
    ASSERT_TRUE(std::holds_alternative<cli::UsageError>(star));
    EXPECT_THAT(std::get<cli::UsageError>(star).message, testing::HasSubstr("repetition operator: *"));
}

}  // namespace
