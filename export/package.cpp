/*
 * Turns a book's text and metadata into the XML documents of the package. A chapter's paragraphs
 * are trimmed, escaped and wrapped one at a time into XHTML, and each full file goes to a
 * callback, so the caller decides whether it is compressed now or queued. The package document,
 * the navigation document and the NCX are built afterwards from the number of files and the
 * gathered entries. They agree because file names come from one numbering function and labels from
 * one trimming rule. The trimming, date and identifier functions keep no state between calls.
 */
#include "export/package.h"

#include "export/xmltext.h"
#include "text/charclass.h"
#include "convert/convert.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace epub {
namespace {

using detail::attribute;
using detail::xml;

// Korean reading: an indent and air between lines, ragged right (justified Hangul spreads
// its blanks unevenly), words kept whole at line ends.
constexpr std::string_view kStyle =
    "body { margin: 0 0.6em; line-height: 1.8; text-align: left; word-break: keep-all; }\n"
    "h1, h2 { font-size: 1.3em; font-weight: bold; line-height: 1.4; text-align: center; "
    "margin: 1.5em 0 1.5em 0; }\n"
    "p { margin: 0 0 0.6em 0; text-indent: 1em; }\n"
    "p.scene { text-indent: 0; text-align: center; margin: 1.2em 0; }\n"
    "nav ol { list-style: none; padding-left: 0; }\n"
    "nav li { margin: 0.4em 0; }\n";

// The full-path here must stay equal to the name under which Writer::finish stores the package
// document.
constexpr std::string_view kContainer =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "  <rootfiles>\n"
    "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
    "  </rootfiles>\n"
    "</container>\n";

// The css path is relative to the document being written and goes in unescaped: chapter files, one
// folder down, pass "../style.css", the navigation document "style.css".
std::string xhtmlHead(std::string_view language, std::string_view title, std::string_view css,
                      bool epubNamespace = false)
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"";
    if (epubNamespace)
        out += " xmlns:epub=\"http://www.idpf.org/2007/ops\"";
    out += " lang=\"" + attribute(language) + "\" xml:lang=\"" + attribute(language) + "\">\n<head>\n<title>";
    appendXmlText(out, title);
    out += "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"";
    out += css;
    out += "\"/>\n</head>\n<body>\n";
    return out;
}

constexpr std::string_view kXhtmlEnd = "</body>\n</html>\n";

bool isSceneBreak(std::string_view paragraph)
{
    const quill::LineShape shape = quill::lookOfLine(paragraph, quill::Encoding::Utf8).shape;
    return shape == quill::LineShape::SceneBreak || shape == quill::LineShape::Rule;
}

// The blanks of Korean text, and the line breaks that XML shows as blanks.
std::size_t blankAt(std::string_view s, std::size_t at)
{
    return at < s.size() && (s[at] == '\r' || s[at] == '\n') ? 1 : quill::blankAt(s, at, quill::Encoding::Utf8);
}

// The length in bytes of the blank that ends s, 0 for none. A full-width blank takes several bytes
// and is recognised from its first, so the second test starts that many bytes before the end.
std::size_t blankBefore(std::string_view s)
{
    if (s.empty())
        return 0;
    if (blankAt(s, s.size() - 1) == 1)
        return 1;
    const std::size_t wide = quill::fullWidthBlank(quill::Encoding::Utf8).size();
    return s.size() >= wide && blankAt(s, s.size() - wide) == wide ? wide : 0;
}

char hexDigit(unsigned v)
{
    return "0123456789abcdef"[v & 15];
}

}  // namespace

// The result is a view into the argument, not a copy. layOut relies on this when it computes a
// paragraph's offset in the body from the two data pointers.
std::string_view withoutBlanksAround(std::string_view utf8)
{
    while (const std::size_t n = blankAt(utf8, 0))
        utf8.remove_prefix(n);
    while (const std::size_t n = blankBefore(utf8))
        utf8.remove_suffix(n);
    return utf8;
}

std::string titleFrom(std::initializer_list<std::string_view> choices)
{
    for (const std::string_view choice : choices)
        if (const std::string_view title = withoutBlanksAround(choice); !title.empty())
            return std::string(title);
    return std::string(kUntitled);
}

std::string isoDate(std::int64_t seconds)
{
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(std::clamp(seconds, kFirstDate, kLastDate))};
    // floor rounds towards the past, which keeps the time of day positive before 1970: -1 second
    // falls on 1969-12-31 at 23:59:59, where truncation would give day 0 and a negative clock.
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return text;
}

std::string identifierFor(std::string_view bytes)
{
    // Two independent 64-bit lanes over 8-byte words, each finished with MurmurHash3's mix.
    std::uint64_t a = 0x9E3779B97F4A7C15ull, b = 0xC2B2AE3D27D4EB4Full;
    std::size_t i = 0;
    // Whole words first, then the rest byte by byte: 20 bytes make two rounds here and four in the
    // loop below. memcpy lets a word start at any address.
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        a = (a ^ w) * 0xFF51AFD7ED558CCDull;
        a ^= a >> 32;
        b = (b + w) * 0xC4CEB9FE1A85EC53ull;
        b ^= b >> 29;
    }
    for (; i < bytes.size(); ++i) {
        a = (a ^ std::uint8_t(bytes[i])) * 0xFF51AFD7ED558CCDull;
        b = (b + std::uint8_t(bytes[i])) * 0xC4CEB9FE1A85EC53ull;
    }
    const auto mix = [](std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return h;
    };
    // The length enters a, and the finished a enters b, so both halves of the identifier depend on
    // it.
    a = mix(a ^ bytes.size());
    b = mix(b ^ (a << 1));
    unsigned char u[16];
    for (int k = 0; k < 8; ++k) {
        // Highest byte first: k = 0 shifts by 56, k = 7 by 0. The digits therefore read like the
        // number itself.
        u[k] = std::uint8_t(a >> (56 - 8 * k));
        u[8 + k] = std::uint8_t(b >> (56 - 8 * k));
    }
    // The two fixed fields overwrite six of the 128 bits: 0x3C in u[6] becomes 0x8C, and 0xF5 in
    // u[8] becomes 0xB5.
    u[6] = std::uint8_t((u[6] & 0x0F) | 0x80);  // version 8: a custom hash
    u[8] = std::uint8_t((u[8] & 0x3F) | 0x80);  // the RFC's variant
    std::string id = "urn:uuid:";
    for (int k = 0; k < 16; ++k) {
        // Hyphens before these bytes give the usual groups of 8, 4, 4, 4 and 12 digits.
        if (k == 4 || k == 6 || k == 8 || k == 10)
            id += '-';
        id += hexDigit(u[k] >> 4);
        id += hexDigit(u[k]);
    }
    return id;
}

namespace detail {

std::string_view containerDocument()
{
    return kContainer;
}

std::string_view styleSheet()
{
    return kStyle;
}

// The number is padded to four digits but not cut, so 10000 gives "part10000.xhtml". With a
// 20-digit number the name takes 42 bytes including its end, which fits the buffer. Callers drop
// the first six characters, "OEBPS/", for links from the package's folder, so changing that prefix
// means changing each substr(6).
std::string partName(std::size_t number)
{
    char name[48];
    std::snprintf(name, sizeof name, "OEBPS/text/part%04zu.xhtml", number);
    return name;
}

// Calls done at least once, even for an empty body, so the link that Writer::addChapter noted
// beforehand has a file to point to. The label becomes each file's title, while the heading
// appears only in the first file.
void layOut(const Book& book, const std::string& label, std::string_view heading, std::string_view body,
            Utf8 bodyBytes, const std::function<void(std::string)>& done)
{
    // The faster function is chosen for the body alone, as bodyBytes says nothing about the
    // heading or the label.
    const auto appendText = bodyBytes == Utf8::WellFormed ? appendWellFormedXmlText : appendXmlText;
    // Room for a part at once: the markup adds little to the paragraphs.
    const auto room = [](std::size_t left) {
        // For a body of 1 MiB this gives 262144 + 32768 + 4096 = 299008 bytes. It is only a
        // reservation, and the string grows if a long paragraph or much escaping needs more.
        const std::size_t text = std::min(left, kPartBytes);
        return text + text / 8 + 4096;
    };
    std::string x = xhtmlHead(book.language, label, "../style.css");
    x.reserve(room(body.size()));
    heading = withoutBlanksAround(heading);
    if (!heading.empty()) {
        x += "<h2>";
        appendXmlText(x, heading);
        x += "</h2>\n";
    }
    std::size_t at = 0;
    bool partHasText = false;
    while (at < body.size()) {
        std::size_t end = body.find('\n', at);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view paragraph = withoutBlanksAround(body.substr(at, end - at));
        // Steps over the line break. When the last paragraph has none, at becomes body.size() + 1
        // and the loop ends.
        at = end + 1;
        if (paragraph.empty())
            continue;
        // Tested before a paragraph is added, so paragraphs stay whole and a file may pass the
        // limit by its last one: at 262100 bytes a paragraph of 3000 still goes in, and the next
        // that is not blank opens a new file. Testing here also means that no empty file follows
        // the last paragraph. partHasText keeps a huge heading from standing alone; it needs no
        // reset, as a new file gets its paragraph at once.
        if (partHasText && x.size() >= kPartBytes) {
            x += kXhtmlEnd;
            done(std::move(x));
            x = xhtmlHead(book.language, label, "../style.css");
            // The body from this paragraph on is what remains to be laid out.
            x.reserve(room(body.size() - std::size_t(paragraph.data() - body.data())));
        }
        x += isSceneBreak(paragraph) ? "<p class=\"scene\">" : "<p>";
        appendText(x, paragraph);
        x += "</p>\n";
        partHasText = true;
    }
    x += kXhtmlEnd;
    done(std::move(x));
}

// A chapter's entry in the tables of contents: its heading, or the book's title where it has
// none (the text before the first heading, or a heading of blanks). A reader's list needs
// text in each entry.
std::string labelOf(const Book& book, std::string_view heading)
{
    heading = withoutBlanksAround(heading);
    const std::string_view label = heading.empty() ? withoutBlanksAround(book.title) : heading;
    // A Writer has already refused a blank title, but prepareChapter takes any Book and can get
    // here.
    if (label.empty())
        throw Error("a chapter has no heading and the book no title");
    return std::string(label);
}

std::string packageDocument(const Book& book, std::size_t parts)
{
    // The unique-identifier attribute refers to the id of the dc:identifier element, so both must
    // read "book-id".
    std::string opf =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"book-id\" xml:lang=\""
        + attribute(book.language) + "\">\n"
        "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "    <dc:identifier id=\"book-id\">" + xml(book.identifier) + "</dc:identifier>\n"
        "    <dc:title>" + xml(book.title) + "</dc:title>\n";
    // The Writer's constructor has trimmed the author, so one made of blanks is empty by now and
    // gets no element.
    if (!book.author.empty())
        opf += "    <dc:creator>" + xml(book.author) + "</dc:creator>\n";
    opf += "    <dc:language>" + xml(book.language) + "</dc:language>\n"
           "    <meta property=\"dcterms:modified\">" + isoDate(book.modified) + "</meta>\n"
           "  </metadata>\n"
           "  <manifest>\n"
           "    <item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
           "    <item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n"
           "    <item id=\"style\" href=\"style.css\" media-type=\"text/css\"/>\n";
    // Filled in the same loop as the manifest but kept apart, because the manifest has to be
    // closed before the spine begins. Each idref must match an item id, and the order of the
    // itemrefs is the reading order.
    std::string spine = "  <spine toc=\"ncx\">\n";
    for (std::size_t k = 0; k < parts; ++k) {
        const std::string item = "part" + std::to_string(k + 1);
        opf += "    <item id=\"" + item + "\" href=\"" + partName(k + 1).substr(6)
               + "\" media-type=\"application/xhtml+xml\"/>\n";
        spine += "    <itemref idref=\"" + item + "\"/>\n";
    }
    opf += "  </manifest>\n" + spine + "  </spine>\n</package>\n";
    return opf;
}

std::string navDocument(const Book& book, const std::vector<TocEntry>& toc)
{
    // The last argument declares the epub prefix, without which epub:type below would not be
    // well-formed XML.
    std::string nav = xhtmlHead(book.language, "차례", "style.css", true);
    nav += "<nav epub:type=\"toc\" id=\"toc\">\n<h1>차례</h1>\n<ol>\n";
    for (const TocEntry& entry : toc)
        nav += "<li><a href=\"" + entry.href + "\">" + xml(entry.label) + "</a></li>\n";
    nav += "</ol>\n</nav>\n";
    nav += kXhtmlEnd;
    return nav;
}

std::string ncxDocument(const Book& book, const std::vector<TocEntry>& toc)
{
    // The dtb:uid must be the same identifier as in the package document. Depth 1 matches the flat
    // list of navPoints below.
    std::string ncx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\" xml:lang=\"" + attribute(book.language) + "\">\n"
        "  <head>\n"
        "    <meta name=\"dtb:uid\" content=\"" + attribute(book.identifier) + "\"/>\n"
        "    <meta name=\"dtb:depth\" content=\"1\"/>\n"
        "    <meta name=\"dtb:totalPageCount\" content=\"0\"/>\n"
        "    <meta name=\"dtb:maxPageNumber\" content=\"0\"/>\n"
        "  </head>\n"
        "  <docTitle><text>" + xml(book.title) + "</text></docTitle>\n"
        "  <navMap>\n";
    for (std::size_t k = 0; k < toc.size(); ++k) {
        // Counts entries, not files: a chapter split over three files has one navPoint, which
        // opens the first of them.
        const std::string n = std::to_string(k + 1);
        ncx += "    <navPoint id=\"nav" + n + "\" playOrder=\"" + n + "\"><navLabel><text>" + xml(toc[k].label)
               + "</text></navLabel><content src=\"" + toc[k].href + "\"/></navPoint>\n";
    }
    ncx += "  </navMap>\n</ncx>\n";
    return ncx;
}

}  // namespace detail

}  // namespace epub
