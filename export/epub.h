// An EPUB 3 book (with an NCX table of contents for older readers) from chapters of
// paragraphs. Plain C++ over libzip; the caller writes the bytes where it wants them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace epub {

struct Chapter {
    std::string heading;  // UTF-8; empty for text before the first heading
    std::string body;     // UTF-8 paragraphs, each ending with '\n'
};

struct Book {
    std::string title;       // UTF-8, more than blanks (see titleFrom)
    std::string author;      // UTF-8; blanks for none
    std::string language = "ko";
    std::string identifier;  // e.g. identifierFor(the source's bytes)
    std::int64_t modified = 0;  // seconds since 1970 (UTC); the book says no less than
                                // kFirstDate and no more than kLastDate
    std::vector<Chapter> chapters;
};

// What the package's dates can say, four-digit years: 0001-01-01T00:00:00Z and
// 9999-12-31T23:59:59Z.
inline constexpr std::int64_t kFirstDate = -62135596800;
inline constexpr std::int64_t kLastDate = 253402300799;

// The title of a book that has nothing better.
inline constexpr std::string_view kUntitled = "제목 없음";

// Text as a title, an author or a heading shows it: without the blanks (also U+3000) and line
// breaks around it; empty when that was all.
std::string_view withoutBlanksAround(std::string_view utf8);

// The first of `choices` that is more than blanks, as withoutBlanksAround gives it; kUntitled
// when none is.
std::string titleFrom(std::initializer_list<std::string_view> choices);

// Reading systems slow down on large XHTML files: a chapter longer than this continues in
// another file, cut at a paragraph's end.
inline constexpr std::size_t kPartBytes = 256 * 1024;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The bytes of the .epub file: the mimetype entry first and stored, the container, the package
// document, the navigation document, the NCX, a style sheet and the chapters' XHTML files.
// Each chapter is listed in both tables of contents under its heading (the text before the
// first heading under the book's title). A paragraph that is a line of separators ("* * *",
// "◆◇◆") becomes a centred scene break.
// Title, author and headings go without the blanks around them; a heading of blanks is none.
// Throws Error when the archive cannot be made, or the book would be invalid: a title,
// identifier or language of blanks.
std::string write(Book book);

// One of a book's files, compressed.
struct PackedFile {
    std::string deflated;  // a raw deflate stream
    std::uint32_t crc = 0;  // of the text
    std::size_t size = 0;  // of the text
};

// What is known of a text's bytes: a decoder's output is well-formed UTF-8, and its escaping
// need only look at the few bytes XML treats apart.
enum class Utf8 : bool { Unchecked, WellFormed };

// A chapter laid out and compressed ahead, as Writer::addChapter would, on any thread: a
// caller spreads a book's chapters over the cores and adds them in their order.
struct ReadyChapter {
    std::string label;  // its entry in the tables of contents
    std::vector<PackedFile> files;  // its XHTML files, in order
};
ReadyChapter prepareChapter(const Book& book, std::string_view heading, std::string_view body,
                            Utf8 bodyBytes = Utf8::Unchecked);

// The same book chapter by chapter: each is laid out as it comes, and its files compressed on
// the other cores meanwhile, so a caller need not hold a whole novel's paragraphs at once.
class Writer {
public:
    explicit Writer(Book book);  // the book's chapters, if any, come first; throws as write()
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void addChapter(std::string_view heading, std::string_view body);  // as Chapter's fields
    void addChapter(ReadyChapter chapter);  // prepared for this book; Error for a blank label
    std::string finish();  // the bytes of the file, as write() gives them; once

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "urn:uuid:" and a UUID derived from the bytes: the same text gives the same identifier.
std::string identifierFor(std::string_view bytes);

// Appends UTF-8 text as XML character data: & < > escaped, line breaks and tabs as blanks,
// and what XML 1.0 forbids (other control characters, U+FFFE, U+FFFF, bytes that are no
// UTF-8) as U+FFFD. Quotes stay as they are: the text of a novel is full of them.
void appendXmlText(std::string& out, std::string_view utf8);

// As appendXmlText, for the value of an attribute in double quotes: " escaped too.
void appendXmlAttribute(std::string& out, std::string_view utf8);

// As appendXmlText, for well-formed UTF-8 (anything else gives an unspecified result).
void appendWellFormedXmlText(std::string& out, std::string_view utf8);

// "2026-12-14T16:51:56Z"; a time before kFirstDate or after kLastDate as that date.
std::string isoDate(std::int64_t seconds);

}  // namespace epub
