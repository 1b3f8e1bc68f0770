// The EPUB writer on its own: XML text, the cut of long chapters into files, the identifier.
#include "export/epub.h"
#include "tests/support/epubread.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(XmlText, EscapesAndReplacesWhatXmlForbids)
{
    const std::pair<std::string, std::string> rows[] = {
        {"봄 & 여름 <밤> \"말\" '짓'", "봄 &amp; 여름 &lt;밤&gt; \"말\" '짓'"},
        {"a\tb\rc\nd", "a b c d"},
        {std::string("a\0b\x01\x1F" "c", 6), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD" "c"},
        {"\x7F", "\x7F"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // U+FFFE, U+FFFF
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate, byte by byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong slash
        {"\xB0\xA1" "a", "\xEF\xBF\xBD\xEF\xBF\xBD" "a"},          // code page 949 bytes
        {"\xEA\xB0", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // cut short at the end
        {"\xF0\x9F\x98\x80 \xE2\x97\x86", "\xF0\x9F\x98\x80 \xE2\x97\x86"},
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
    };
    for (const auto& [in, expected] : rows) {
        std::string out = "x";
        epub::appendXmlText(out, in);
        EXPECT_EQ(out, "x" + expected) << in;
    }
}

// The fast escaping of decoded text reads 16 bytes at a time: each byte that needs a look, at
// every offset around a block's edge, among Hangul and other well-formed characters.
TEST(XmlText, WellFormedTextEscapesAsAnyText)
{
    const std::string specials[] = {"&", "<", ">", "\t", "\r", "\n", std::string(1, '\0'), "\x1F", "\x7F",
                                    "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xEF\xBF\xBD", "\xEF\xBC\x81",
                                    "\xC2\x85", "\xF0\x9F\x98\x80", "\xE2\x97\x86"};
    const std::string fillers[] = {"가", "a", "\xC2\xA0", "\xF0\x9F\x98\x80"};
    for (const std::string& special : specials) {
        for (const std::string& filler : fillers) {
            for (std::size_t before = 0; before < 40; ++before) {
                std::string in;
                for (std::size_t k = 0; k < before; ++k)
                    in += filler;
                in += special;
                for (std::size_t k = 0; k < before % 7; ++k)
                    in += filler;
                std::string slow = "x", fast = "x";
                epub::appendXmlText(slow, in);
                epub::appendWellFormedXmlText(fast, in);
                ASSERT_EQ(fast, slow) << special << " after " << before << " of " << filler;
            }
        }
    }
    std::string many;
    for (int k = 0; k < 300; ++k)
        many += specials[std::size_t(k) % std::size(specials)] + std::string(std::size_t(k % 20), 'b') + "봄";
    std::string slow, fast;
    epub::appendXmlText(slow, many);
    epub::appendWellFormedXmlText(fast, many);
    EXPECT_EQ(fast, slow);
}

TEST(Epub, LongChaptersAreCutAtParagraphEnds)
{
    epub::Book book;
    book.title = "긴 책";
    book.identifier = epub::identifierFor("긴 책");
    epub::Chapter front;
    epub::Chapter chapter{"1화", {}};
    std::vector<std::string> written;
    for (int k = 0; written.size() < 4000; ++k) {
        written.push_back("문단 " + std::to_string(k) + " " + std::string(std::size_t(50 + k % 400), 'x'));
        chapter.body += written.back() + "\n";
    }
    front.body = "머리말\n";
    book.chapters = {front, chapter};
    const std::vector<testsupport::ZipEntry> zip = testsupport::readZip(epub::write(book));

    std::size_t files = 0;
    std::string nav;
    for (const auto& e : zip) {
        if (e.name == "OEBPS/nav.xhtml")
            nav = e.data;
        if (e.name.rfind("OEBPS/text/", 0) != 0)
            continue;
        ++files;
        EXPECT_LT(e.data.size(), epub::kPartBytes + 1024) << e.name;
        EXPECT_NE(e.data.find("</html>"), std::string::npos) << e.name;
    }
    EXPECT_GE(files, 1 + chapter.body.size() / epub::kPartBytes);
    const auto chapters = testsupport::chaptersOf(zip);
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].paragraphs, std::vector<std::string>{"머리말"});
    EXPECT_EQ(chapters[1].heading, "1화");
    EXPECT_EQ(chapters[1].paragraphs, written);
    // One entry per chapter, however many files it takes; the text before the first heading
    // is listed under the title.
    EXPECT_NE(nav.find("<a href=\"text/part0001.xhtml\">긴 책</a>"), std::string::npos) << nav;
    EXPECT_NE(nav.find("<a href=\"text/part0002.xhtml\">1화</a>"), std::string::npos);
    EXPECT_EQ(nav.find("part0003.xhtml"), std::string::npos);
}

// Chapters prepared on other threads, in any order, and added in theirs give the book the
// writer makes from the chapters themselves, byte for byte; decoded text may say it is
// well-formed.
TEST(Epub, PreparedChaptersMakeTheSameBook)
{
    epub::Book book;
    book.title = "같은 책";
    book.author = "작가";
    book.identifier = epub::identifierFor("같은 책");
    book.modified = 1797263516;
    std::string longBody;
    for (int k = 0; longBody.size() < 3 * epub::kPartBytes; ++k)
        longBody += "문단 " + std::to_string(k) + " <봄> & 여름\n";
    book.chapters = {{"", "머리말\n"}, {"1화", "가.\n\n* * *\n나.\n"}, {"2화 <끝>", longBody}, {"3화", ""}};

    epub::Book plain = book;
    plain.chapters.clear();
    std::vector<epub::ReadyChapter> ready(book.chapters.size());
    {
        std::vector<std::thread> threads;
        for (std::size_t k = book.chapters.size(); k-- > 0;) {
            threads.emplace_back([&, k] {
                ready[k] = epub::prepareChapter(plain, book.chapters[k].heading, book.chapters[k].body,
                                                k % 2 ? epub::Utf8::WellFormed : epub::Utf8::Unchecked);
            });
        }
        for (std::thread& t : threads)
            t.join();
    }
    epub::Writer writer(plain);
    for (epub::ReadyChapter& chapter : ready)
        writer.addChapter(std::move(chapter));
    EXPECT_EQ(writer.finish(), epub::write(book));
}

TEST(Epub, IdentifierAndDate)
{
    const std::string a = epub::identifierFor("가나다");
    EXPECT_EQ(a, epub::identifierFor("가나다"));
    EXPECT_NE(a, epub::identifierFor("가나라"));
    EXPECT_NE(epub::identifierFor(std::string(16, 'a')), epub::identifierFor(std::string(17, 'a')));
    ASSERT_EQ(a.size(), 9u + 36u);
    EXPECT_EQ(a.substr(0, 9), "urn:uuid:");
    EXPECT_EQ(a[9 + 14], '8');  // version
    EXPECT_EQ(epub::isoDate(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(epub::isoDate(1797263516), "2026-12-14T15:51:56Z");
}

TEST(Epub, ABookWithoutChaptersIsRefused)
{
    epub::Book book;
    book.title = "빈 책";
    EXPECT_THROW(epub::write(book), epub::Error);
}

}  // namespace
