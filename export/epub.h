// An EPUB 3 book (with an NCX table of contents for older readers) from chapters of
// paragraphs. Plain C++ over libzip; the caller writes the bytes where it wants them.
#pragma once

#include <cstddef>
#include <cstdint>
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
    std::string title;       // UTF-8, not empty
    std::string author;      // UTF-8; empty for none
    std::string language = "ko";
    std::string identifier;  // e.g. identifierFor(the source's bytes)
    std::int64_t modified = 0;  // seconds since 1970 (UTC)
    std::vector<Chapter> chapters;
};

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
// Throws Error when the archive cannot be made.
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
    explicit Writer(Book book);  // the book's chapters, if any, come first
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void addChapter(std::string_view heading, std::string_view body);  // as Chapter's fields
    void addChapter(ReadyChapter chapter);  // prepared for this book
    std::string finish();  // the bytes of the file, as write() gives them; once

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "urn:uuid:" and a UUID derived from the bytes: the same text gives the same identifier.
std::string identifierFor(std::string_view bytes);

// Appends UTF-8 text as XML character data: & < > escaped, line breaks and tabs as blanks,
// and what XML 1.0 forbids (other control characters, U+FFFE, U+FFFF, bytes that are no
// UTF-8) as U+FFFD.
void appendXmlText(std::string& out, std::string_view utf8);

// As appendXmlText, for well-formed UTF-8 (anything else gives an unspecified result).
void appendWellFormedXmlText(std::string& out, std::string_view utf8);

// "2026-12-14T16:51:56Z"
std::string isoDate(std::int64_t seconds);

}  // namespace epub
