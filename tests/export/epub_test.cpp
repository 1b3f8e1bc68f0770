// The EPUB writer on its own: XML text, the cut of long chapters into files, the identifier.
#include "export/epub.h"
#include "tests/support/epubread.h"
#include "tests/support/nothreads.h"
#include "tests/support/xmlcheck.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <thread>

namespace {

// The checker the tests and the fuzz target judge documents by: it must see each fault.
TEST(XmlCheck, FindsWhatIsNotWellFormed)
{
    // These 55 bytes come before every sample and count towards the reported position. The form
    // feed's reference starts 39 bytes into the element, which gives the 94 expected below,
    // counted from zero.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n";
    EXPECT_EQ(testsupport::xmlFault(head + "<a x=\"&quot;1&#x41;\" y='2'><b/>t &amp; &#12;<c></c></a>\n"),
              "a reference to a character XML forbids at 94");  // a form feed
    // The same document with a tab, which XML allows, in place of the form feed. It must pass, so
    // the fault above lies in that one reference and not in the quotes, the empty elements or the
    // final line break.
    EXPECT_EQ(testsupport::xmlFault(head + "<a x=\"&quot;1&#x41;\" y='2'><b/>t &amp; &#9;<c></c></a>\n"), "");
    // Each sample breaks one rule, among them characters XML forbids, broken UTF-8, an undeclared
    // entity, "]]>" in text, a repeated attribute, bad nesting, and text or a second element
    // outside the root.
    const std::string faulty[] = {
        "<a>\x0C</a>", "<a>\xFF</a>", "<a>\xED\xA0\x80</a>", "<a>\xEF\xBF\xBE</a>", "<a>&</a>",
        "<a>&nbsp;</a>", "<a>a < b</a>", "<a>]]></a>", "<a x=\"\"\">", "<a x=\"1\" x=\"2\"/>",
        "<a x=\"<\"/>", "<a x=1/>", "<a><b></a></b>", "<a>", "<a/><b/>", "text", "<a/>text", "",
        "<a>\xC0\xAF</a>", "<a>&#xD800;</a>", "<a>&#0;</a>", "<a x=\"1\"y=\"2\"/>",
    };
    // Only the presence of a fault is checked, so the checker's wording can change freely.
    for (const std::string& document : faulty)
        EXPECT_NE(testsupport::xmlFault(head + document), "") << document;
}

TEST(XmlText, EscapesAndReplacesWhatXmlForbids)
{
    // The rule for bad input is one U+FFFD for each byte that belongs to no valid sequence, but
    // one for a whole character that is well-formed yet forbidden: the three bytes of U+FFFE give
    // one mark, those of a surrogate three. Tab and line breaks turn into spaces. The length 6
    // keeps the zero byte from ending the string, and splitting the literal before "c" keeps that
    // letter out of the hex escape.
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
        // The leading "x" shows that the function appends and leaves what is already there.
        std::string out = "x";
        epub::appendXmlText(out, in);
        EXPECT_EQ(out, "x" + expected) << in;
    }
}

// Attribute values stand in double quotes; the text of paragraphs keeps its quotes as typed.
TEST(XmlText, AttributesEscapeQuotes)
{
    // Only the double quote needs escaping here, as the single one cannot end such a value.
    const std::pair<std::string, std::string> rows[] = {
        {"\"말\" '짓' & <>", "&quot;말&quot; '짓' &amp; &lt;&gt;"},
        {"urn:\"x\x01\xFF\"", "urn:&quot;x\xEF\xBF\xBD\xEF\xBF\xBD&quot;"},
        {"ko", "ko"},
    };
    for (const auto& [in, expected] : rows) {
        // The caller writes the quotes around the value. The function adds neither of them, so the
        // result stops before the closing one.
        std::string out = "x=\"";
        epub::appendXmlAttribute(out, in);
        EXPECT_EQ(out, "x=\"" + expected) << in;
    }
}

// The fast escaping of decoded text reads 16 bytes at a time: each byte that needs a look, at
// every offset around a block's edge, among Hangul and other well-formed characters.
TEST(XmlText, WellFormedTextEscapesAsAnyText)
{
    // Some need escaping or replacing; others merely resemble those and must come through
    // unchanged, such as U+FF01, which shares its first byte with U+FFFE. The zero byte is built
    // with a count because a literal would give an empty string.
    const std::string specials[] = {"&", "<", ">", "\t", "\r", "\n", std::string(1, '\0'), "\x1F", "\x7F",
                                    "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xEF\xBF\xBD", "\xEF\xBC\x81",
                                    "\xC2\x85", "\xF0\x9F\x98\x80", "\xE2\x97\x86"};
    // Widths of 3, 1, 2 and 4 bytes. With "a" the special moves on one byte at a time, so 40 steps
    // pass every offset in a 16-byte block more than twice; the wider fillers make characters
    // straddle the edge.
    const std::string fillers[] = {"가", "a", "\xC2\xA0", "\xF0\x9F\x98\x80"};
    for (const std::string& special : specials) {
        for (const std::string& filler : fillers) {
            for (std::size_t before = 0; before < 40; ++before) {
                std::string in;
                for (std::size_t k = 0; k < before; ++k)
                    in += filler;
                in += special;
                // Between 0 and 6 fillers follow, so the special is sometimes the last character
                // and sometimes has text behind it, which varies how much is left after the last
                // full block.
                for (std::size_t k = 0; k < before % 7; ++k)
                    in += filler;
                // The plain version, whose results are fixed by the rows above, is the reference
                // for the fast one.
                std::string slow = "x", fast = "x";
                epub::appendXmlText(slow, in);
                epub::appendWellFormedXmlText(fast, in);
                // Stops at the first difference; going on could print thousands of similar
                // failures.
                ASSERT_EQ(fast, slow) << special << " after " << before << " of " << filler;
            }
        }
    }
    // One long string with many specials, separated by runs of 0 to 19 letters, to catch faults
    // that appear only when several fall in one block or in neighbouring ones.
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
    // No heading: this is the text before the first chapter.
    epub::Chapter front;
    epub::Chapter chapter{"1화", {}};
    std::vector<std::string> written;
    for (int k = 0; written.size() < 4000; ++k) {
        // Lengths run from 50 to 449 letters, so the cuts cannot fall at regular places. The
        // number at the start makes each paragraph unique, and a lost, repeated or swapped one
        // would show.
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
        // The extra 1024 bytes leave room for the page's own markup and for a paragraph kept
        // whole; the longest here is about 460 bytes.
        EXPECT_LT(e.data.size(), epub::kPartBytes + 1024) << e.name;
        EXPECT_NE(e.data.find("</html>"), std::string::npos) << e.name;
    }
    // One file for the front text, then at least the body's size divided by the part size. The
    // division rounds down, so this is a lower bound.
    EXPECT_GE(files, 1 + chapter.body.size() / epub::kPartBytes);
    const auto chapters = testsupport::chaptersOf(zip);
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].paragraphs, std::vector<std::string>{"머리말"});
    EXPECT_EQ(chapters[1].heading, "1화");
    // Joined over all the chapter's files, the paragraphs are exactly those written, so no cut
    // fell inside one.
    EXPECT_EQ(chapters[1].paragraphs, written);
    // One entry per chapter, however many files it takes; the text before the first heading
    // is listed under the title.
    EXPECT_NE(nav.find("<a href=\"text/part0001.xhtml\">긴 책</a>"), std::string::npos) << nav;
    EXPECT_NE(nav.find("<a href=\"text/part0002.xhtml\">1화</a>"), std::string::npos);
    // The chapter's second file is in the archive but has no entry of its own.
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
    // A fixed time, copied into the second book as well, because the dates are part of the bytes
    // compared.
    book.modified = 1797263516;
    std::string longBody;
    for (int k = 0; longBody.size() < 3 * epub::kPartBytes; ++k)
        longBody += "문단 " + std::to_string(k) + " <봄> & 여름\n";
    // Front text without a heading, a blank line and a row of stars, markup in heading and text, a
    // body long enough for several files, and an empty body.
    book.chapters = {{"", "머리말\n"}, {"1화", "가.\n\n* * *\n나.\n"}, {"2화 <끝>", longBody}, {"3화", ""}};

    // Title, author, identifier and date without the chapters: all that preparing a chapter is
    // given about the book.
    epub::Book plain = book;
    plain.chapters.clear();
    // Sized before the threads start. Each one writes only its own element and the vector never
    // grows, so no lock is needed.
    std::vector<epub::ReadyChapter> ready(book.chapters.size());
    {
        std::vector<std::thread> threads;
        // Counts down from the last chapter to the first, so the threads start in the reverse of
        // the book's order. The test comes before the decrement, which keeps the unsigned index
        // from wrapping below zero.
        for (std::size_t k = book.chapters.size(); k-- > 0;) {
            // The index is captured by value because the loop goes on changing it; the rest is
            // shared by reference and outlives the threads.
            threads.emplace_back([&, k] {
                // Odd chapters claim to be well-formed and even ones are checked, so both ways of
                // escaping go into one book and must agree. The claim holds because the text comes
                // from valid literals.
                ready[k] = epub::prepareChapter(plain, book.chapters[k].heading, book.chapters[k].body,
                                                k % 2 ? epub::Utf8::WellFormed : epub::Utf8::Unchecked);
            });
        }
        // All threads must have finished before ready is read below.
        for (std::thread& t : threads)
            t.join();
    }
    epub::Writer writer(plain);
    // The order of these calls decides the order in the book, whichever chapter was ready first.
    for (epub::ReadyChapter& chapter : ready)
        writer.addChapter(std::move(chapter));
    EXPECT_EQ(writer.finish(), epub::write(book));
}

TEST(Epub, IdentifierAndDate)
{
    const std::string a = epub::identifierFor("가나다");
    EXPECT_EQ(a, epub::identifierFor("가나다"));
    EXPECT_NE(a, epub::identifierFor("가나라"));
    // Two inputs that differ only in length, on either side of 16 bytes: the length has to count
    // as well as the content.
    EXPECT_NE(epub::identifierFor(std::string(16, 'a')), epub::identifierFor(std::string(17, 'a')));
    // 9 characters of prefix and the 36 of a UUID with its hyphens.
    ASSERT_EQ(a.size(), 9u + 36u);
    EXPECT_EQ(a.substr(0, 9), "urn:uuid:");
    // In the UUID's text the third group starts at 8 + 1 + 4 + 1 = 14, and its first digit is the
    // version.
    EXPECT_EQ(a[9 + 14], '8');  // version
    EXPECT_EQ(epub::isoDate(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(epub::isoDate(1797263516), "2026-12-14T15:51:56Z");
}

// The package's date has four digits for the year, whatever the source's file says.
TEST(Epub, DatesAreKeptToFourDigitYears)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    // The last second of year 9999 and the first of year 1 come out as they are; one second beyond
    // either gives the same text, as do the extremes of the type. -1 shows that times before 1970
    // are not clamped.
    const std::pair<std::int64_t, std::string> rows[] = {
        {253402300799, "9999-12-31T23:59:59Z"},  {253402300800, "9999-12-31T23:59:59Z"},
        {most, "9999-12-31T23:59:59Z"},          {-62135596800, "0001-01-01T00:00:00Z"},
        {-62135596801, "0001-01-01T00:00:00Z"},  {-99999999999, "0001-01-01T00:00:00Z"},
        {least, "0001-01-01T00:00:00Z"},         {-1, "1969-12-31T23:59:59Z"},
    };
    for (const auto& [seconds, expected] : rows)
        EXPECT_EQ(epub::isoDate(seconds), expected) << seconds;

    epub::Book book;
    book.title = "먼 날";
    book.identifier = epub::identifierFor("먼 날");
    book.chapters = {{"", "가.\n"}};
    // The last value falls in 2128: a valid date for the package, but already past what the
    // archive's own dates can hold. The two limits can thus be seen apart.
    for (const std::int64_t seconds : {most, least, std::int64_t(253402300800), std::int64_t(5000000000)}) {
        book.modified = seconds;
        const std::vector<testsupport::ZipEntry> zip = testsupport::readZip(epub::write(book));
        std::string opf;
        for (const auto& e : zip) {
            // Keeps the package document when it comes by and otherwise leaves the earlier value,
            // so one loop serves both checks.
            opf = e.name == "OEBPS/content.opf" ? e.data : opf;
            // The archive's own dates end in 2107; a later one is its last year, not a wrapped one.
            if (seconds > 0) {
                EXPECT_GE(e.mtime, 4323283200) << e.name << " for " << seconds;  // 2107-01-01
            }
        }
        EXPECT_NE(opf.find(">" + epub::isoDate(seconds) + "</meta>"), std::string::npos) << opf;
    }
}

// The first candidate that is not blank wins and is trimmed at both ends. The ideographic space
// U+3000 counts as a blank, but blanks inside a title stay. If nothing is left, or the list is
// empty, the fixed fallback is used.
TEST(Epub, TitlesFallBackPastBlanks)
{
    EXPECT_EQ(epub::titleFrom({" 봄 ", "파일"}), "봄");
    EXPECT_EQ(epub::titleFrom({" \t\xE3\x80\x80\r\n", "  파일\xE3\x80\x80"}), "파일");
    EXPECT_EQ(epub::titleFrom({"", " ", " .txt"}), ".txt");
    EXPECT_EQ(epub::titleFrom({"", "\xE3\x80\x80", "\t"}), epub::kUntitled);
    EXPECT_EQ(epub::titleFrom({}), epub::kUntitled);
    EXPECT_EQ(epub::titleFrom({"봄 \xE3\x80\x80 여름"}), "봄 \xE3\x80\x80 여름");
}

// Title and author without the blanks around them, no author for blanks; a heading of blanks
// is none, its entry in the tables of contents the title; what XML cannot hold never gets in,
// and quotes in attributes are escaped. Every document stays well-formed.
TEST(Epub, BlankNamesAndHeadingsAndMarkup)
{
    epub::Book book;
    // The final tab is trimmed, but the vertical tab before it is not a blank: it stays and
    // becomes U+FFFD, as the expected title below shows.
    book.title = "\xE3\x80\x80 봄 \"밤\" <&>\x0B\t";
    book.author = " \t\xE3\x80\x80\r\n";
    book.identifier = "urn:\"x\"";
    // Only the last chapter has a real heading. The first body mixes control characters, a stray
    // byte and U+FFFF to see each replaced in place.
    book.chapters = {{"", "가\x0B나\x0C다\x01라 \xFF \xEF\xBF\xBF \"말\"\n"},
                     {" \xE3\x80\x80\t", "마.\n"},
                     {"\r", "바.\n"},
                     {" 1화 \"봄\" <&>\x0C ", "사.\n"}};
    // Looking up with at() throws when an entry is missing, so a renamed file fails the test
    // instead of comparing empty text.
    const auto byName = testsupport::entriesOf(epub::write(book));
    const std::string& opf = byName.at("OEBPS/content.opf");
    const std::string& nav = byName.at("OEBPS/nav.xhtml");
    const std::string& ncx = byName.at("OEBPS/toc.ncx");
    const std::string title = "봄 \"밤\" &lt;&amp;&gt;\xEF\xBF\xBD";
    EXPECT_NE(opf.find("<dc:title>" + title + "</dc:title>"), std::string::npos) << opf;
    EXPECT_EQ(opf.find("dc:creator"), std::string::npos) << opf;
    EXPECT_NE(ncx.find("content=\"urn:&quot;x&quot;\""), std::string::npos) << ncx;
    // The three chapters without a usable heading are all listed under the title.
    for (const char* part : {"part0001", "part0002", "part0003"})
        EXPECT_NE(nav.find(std::string("<a href=\"text/") + part + ".xhtml\">" + title + "</a>"), std::string::npos)
            << part << nav;
    const std::string heading = "1화 \"봄\" &lt;&amp;&gt;\xEF\xBF\xBD";
    EXPECT_NE(nav.find("<a href=\"text/part0004.xhtml\">" + heading + "</a>"), std::string::npos) << nav;
    EXPECT_NE(ncx.find("<text>" + heading + "</text>"), std::string::npos) << ncx;
    // The title stands in only in the contents; the page itself gets no heading made up for it.
    EXPECT_EQ(byName.at("OEBPS/text/part0002.xhtml").find("<h2>"), std::string::npos);
    EXPECT_EQ(byName.at("OEBPS/text/part0003.xhtml").find("<h2>"), std::string::npos);
    EXPECT_NE(byName.at("OEBPS/text/part0004.xhtml").find("<h2>" + heading + "</h2>"), std::string::npos);
    EXPECT_NE(byName.at("OEBPS/text/part0001.xhtml")
                  .find("<p>가\xEF\xBF\xBD나\xEF\xBF\xBD다\xEF\xBF\xBD라 \xEF\xBF\xBD \xEF\xBF\xBD \"말\"</p>"),
              std::string::npos)
        << byName.at("OEBPS/text/part0001.xhtml");
    // Entries that are not XML, such as the mimetype, are passed over by their names.
    for (const auto& [name, data] : byName) {
        if (name.ends_with(".xhtml") || name.ends_with(".opf") || name.ends_with(".ncx") || name.ends_with(".xml")) {
            EXPECT_EQ(testsupport::xmlFault(data), "") << name;
        }
    }
}

// A book that would be invalid is an error, never a success.
TEST(Epub, AnInvalidBookIsAnError)
{
    epub::Book good;
    good.title = "책";
    good.identifier = epub::identifierFor("책");
    good.chapters = {{"", "가.\n"}};
    // The unchanged book must succeed, so each error below can come only from the one field that
    // was altered.
    EXPECT_NO_THROW(epub::write(good));

    for (const std::string blank : {"", " ", "\t\xE3\x80\x80\r\n"}) {
        epub::Book book = good;
        book.title = blank;
        EXPECT_THROW(epub::write(book), epub::Error);
        // Starts again from the good book; otherwise the blank title would still be there and hide
        // whether the identifier is checked.
        book = good;
        book.identifier = blank;
        EXPECT_THROW(epub::write(book), epub::Error);
        book = good;
        book.language = blank;
        EXPECT_THROW(epub::write(book), epub::Error);

        // Chapters prepared for a book without a title have no entry to show.
        epub::Book untitled = good;
        untitled.title = blank;
        // A chapter without a heading is listed under the title, so a blank title leaves it no
        // label. With a heading, as in the next line, the title is not needed at this point.
        EXPECT_THROW(epub::prepareChapter(untitled, "", "가.\n"), epub::Error);
        EXPECT_NO_THROW(epub::prepareChapter(untitled, "1화", "가.\n"));
        epub::Book plain = good;
        plain.chapters.clear();
        epub::Writer writer(plain);
        epub::ReadyChapter chapter = epub::prepareChapter(good, "1화", "가.\n");
        // The label is blanked after preparing, so the writer must check what it is handed and not
        // rely on prepareChapter having done so.
        chapter.label = blank;
        EXPECT_THROW(writer.addChapter(std::move(chapter)), epub::Error);
    }
}

// Where the system starts no threads, the writer compresses on the caller's and the book is
// the same.
TEST(Epub, MadeWithoutThreadsWhereNoneStart)
{
    epub::Book book;
    book.title = "홀로";
    book.identifier = epub::identifierFor("홀로");
    std::string body;
    // Three parts' worth for each chapter, so there are several files to compress.
    for (int k = 0; body.size() < 3 * epub::kPartBytes; ++k)
        body += "문단 " + std::to_string(k) + "\n";
    book.chapters = {{"1화", body}, {"2화", body}};
    // Made before threads are blocked, so the comparison sets a book written under ordinary
    // conditions against one written without them.
    const std::string expected = epub::write(book);
    const testsupport::WithoutThreads outcome = testsupport::runWithoutThreads([&] {
        // A writer made from a book already holds its two chapters, and this adds a third. The
        // other writer starts empty and gets all three prepared, so both must end with the same
        // bytes.
        epub::Writer writer(book);
        writer.addChapter("3화", body);
        epub::Book same = book;
        same.chapters.push_back({"3화", body});
        epub::Book plain = book;
        plain.chapters.clear();
        epub::Writer fromReady(plain);
        for (const epub::Chapter& c : same.chapters)
            fromReady.addChapter(epub::prepareChapter(plain, c.heading, c.body));
        const std::string three = writer.finish();
        // Results go back as a single bool, which the helper turns into the outcome checked below.
        return epub::write(book) == expected && fromReady.finish() == three;
    });
    // Being unable to block threads says nothing about the writer, so the test is skipped rather
    // than failed.
    if (outcome == testsupport::WithoutThreads::CannotArrange)
        GTEST_SKIP() << "this system cannot be kept from starting threads";
    EXPECT_EQ(outcome, testsupport::WithoutThreads::Passed);
}

TEST(Epub, ABookWithoutChaptersIsRefused)
{
    epub::Book book;
    book.title = "빈 책";
    EXPECT_THROW(epub::write(book), epub::Error);
}

}  // namespace
