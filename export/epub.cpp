/*
 * Builds an EPUB in memory, chapter by chapter. Adding a chapter first notes a table of contents
 * entry for the file about to be created, then appends the chapter's files to one shared list,
 * either as text queued for the compressor or already compressed by prepareChapter. A file's place
 * in that list gives its name, so chapters must arrive in reading order. Finishing writes the
 * documents that need the complete list, waits for the compressor and packs the result.
 */
#include "export/epub.h"

#include "export/package.h"
#include "export/zipwriter.h"

#include <deque>
#include <memory>
#include <utility>

// The writer ties the pieces together: the documents of package.cpp, their text escaped by
// xmltext.cpp, compressed and put into the archive by zipwriter.cpp.

namespace epub {

using namespace detail;

struct Writer::Impl {
    Book book;
    std::deque<Packed> parts;  // stable addresses while the compressor works on them
    std::vector<TocEntry> toc;
    // Declared after parts and so destroyed before them: its destructor joins the threads that may
    // still be writing into those entries.
    Compressor compressor;
};

Writer::Writer(Book book) : impl_(std::make_unique<Impl>())
{
    book.title = withoutBlanksAround(book.title);
    book.author = withoutBlanksAround(book.author);
    // Readers and validators refuse a book without a title, identifier or language.
    if (book.title.empty())
        throw Error("the book has no title");
    if (withoutBlanksAround(book.identifier).empty())
        throw Error("the book has no identifier");
    if (withoutBlanksAround(book.language).empty())
        throw Error("the book has no language");
    std::vector<Chapter> chapters = std::move(book.chapters);
    book.chapters.clear();
    // The book must be in place before the loop, as addChapter reads its title and language from
    // here.
    impl_->book = std::move(book);
    for (Chapter& chapter : chapters) {
        addChapter(chapter.heading, chapter.body);
        std::string().swap(chapter.body);
    }
}

Writer::~Writer() = default;

void Writer::addChapter(std::string_view heading, std::string_view body)
{
    Impl& w = *impl_;
    const std::string label = labelOf(w.book, heading);
    // Taken before layOut adds any file, so it names the chapter's first one: with two parts
    // present, partName(3) without its leading "OEBPS/" gives "text/part0003.xhtml".
    w.toc.push_back({label, partName(w.parts.size() + 1).substr(6)});
    layOut(w.book, label, heading, body, Utf8::Unchecked, [&w](std::string text) {
        w.parts.push_back({partName(w.parts.size() + 1), std::move(text), {}});
        w.compressor.add(w.parts.back());
    });
}

void Writer::addChapter(ReadyChapter chapter)
{
    Impl& w = *impl_;
    if (withoutBlanksAround(chapter.label).empty())
        throw Error("a chapter has no label");
    w.toc.push_back({std::move(chapter.label), partName(w.parts.size() + 1).substr(6)});
    // These files arrive deflated, so they bypass the compressor and their plain text stays empty.
    for (PackedFile& file : chapter.files)
        w.parts.push_back({partName(w.parts.size() + 1), {}, std::move(file)});
}

ReadyChapter prepareChapter(const Book& book, std::string_view heading, std::string_view body, Utf8 bodyBytes)
{
    ReadyChapter chapter;
    chapter.label = labelOf(book, heading);
    layOut(book, chapter.label, heading, body, bodyBytes,
           [&](const std::string& text) { chapter.files.push_back(pack(text, chapter.label)); });
    return chapter;
}

std::string Writer::finish()
{
    Impl& w = *impl_;
    const Book& book = w.book;
    if (w.parts.empty())
        throw Error("no chapters");

    std::deque<Packed> front;
    for (auto& [name, text] : {std::pair{"META-INF/container.xml", std::string(containerDocument())},
                               std::pair{"OEBPS/content.opf", packageDocument(book, w.parts.size())},
                               std::pair{"OEBPS/nav.xhtml", navDocument(book, w.toc)},
                               std::pair{"OEBPS/toc.ncx", ncxDocument(book, w.toc)},
                               std::pair{"OEBPS/style.css", std::string(styleSheet())}}) {
        front.push_back({name, text, {}});
        deflateOne(front.back());
    }
    // Until this returns, threads may still be filling w.parts, which archive reads without a
    // lock.
    w.compressor.finish();
    return archive(front, w.parts, book.modified);
}

std::string write(Book book)
{
    return Writer(std::move(book)).finish();
}

}  // namespace epub
