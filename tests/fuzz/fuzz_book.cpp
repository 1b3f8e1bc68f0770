// The XML text of a book on any bytes as its title, author, heading and paragraphs: the
// escapers' output and every document of the written book are well-formed XML 1.0 in UTF-8,
// each entry of the tables of contents has text, and the writer refuses a book only for a
// title of blanks.
//
// Input: three length bytes (title, author, heading), eight bytes of the date, then those
// fields and the paragraphs, one a line.
#include "text/encoding.h"
#include "export/epub.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/support/xmlcheck.h"

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void checkEscapers(std::string_view text)
{
    std::string document = kHead + "<a x=\"";
    epub::appendXmlAttribute(document, text);
    document += "\">";
    epub::appendXmlText(document, text);
    document += "</a>\n";
    require(testsupport::xmlFault(document).empty());
}

// The text between each `open` and the `close` after it has more than blanks.
void requireLabels(const std::string& document, std::string_view open, std::string_view close)
{
    for (std::size_t at = 0; (at = document.find(open, at)) != std::string::npos;) {
        at = document.find('>', at) + 1;
        const std::size_t end = document.find(close, at);
        require(end != std::string::npos);
        require(!epub::withoutBlanksAround(std::string_view(document).substr(at, end - at)).empty());
        at = end;
    }
}

void checkBook(const std::string& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    require(source != nullptr);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    require(zip != nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        require(zip_stat_index(zip, zip_uint64_t(i), 0, &st) == 0);
        const std::string_view name = st.name;
        std::string data(st.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        require(file != nullptr);
        require(zip_fread(file, data.data(), st.size) == zip_int64_t(st.size));
        zip_fclose(file);
        if (name.ends_with(".xhtml") || name.ends_with(".opf") || name.ends_with(".ncx") || name.ends_with(".xml"))
            require(testsupport::xmlFault(data).empty());
        if (name == "OEBPS/nav.xhtml")
            requireLabels(data, "<a href=", "</a>");
        if (name == "OEBPS/toc.ncx")
            requireLabels(data, "<text>", "</text>");
        if (name == "OEBPS/content.opf") {
            requireLabels(data, "<dc:title>", "</dc:title>");
            requireLabels(data, "<dc:creator>", "</dc:creator>");
        }
    }
    zip_close(zip);
    zip_error_fini(&error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzkit::Input in(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::size_t titleLength = in.byte(), authorLength = in.byte(), headingLength = in.byte();
    std::uint64_t date = 0;
    for (int k = 0; k < 8; ++k)
        date = (date << 8) | in.byte();
    const std::string_view title = in.take(titleLength);
    const std::string_view author = in.take(authorLength);
    const std::string_view heading = in.take(headingLength);
    const std::string_view body = in.rest();
    for (const std::string_view text : {title, author, heading, body})
        checkEscapers(text);
    if (quill::isValidUtf8(body)) {
        std::string checked, fast;
        epub::appendXmlText(checked, body);
        epub::appendWellFormedXmlText(fast, body);
        require(fast == checked);
    }

    epub::Book book;
    book.title = std::string(title);
    book.author = std::string(author);
    book.identifier = epub::identifierFor(body);
    std::memcpy(&book.modified, &date, sizeof date);
    book.chapters = {{"", std::string(body)}, {std::string(heading), std::string(body)}};
    const bool blankTitle = epub::withoutBlanksAround(title).empty();
    try {
        checkBook(epub::write(book));
        require(!blankTitle);
    } catch (const epub::Error&) {
        require(blankTitle);
        book.title = epub::titleFrom({title, heading});
        checkBook(epub::write(book));
    }
    return 0;
}
