#include "export/epub.h"

#include "text/charclass.h"
#include "structure/headings.h"

#include <zip.h>
#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace epub {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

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

constexpr std::string_view kContainer =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "  <rootfiles>\n"
    "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
    "  </rootfiles>\n"
    "</container>\n";

std::string xml(std::string_view text)
{
    std::string out;
    appendXmlText(out, text);
    return out;
}

std::string attribute(std::string_view text)
{
    std::string out;
    appendXmlAttribute(out, text);
    return out;
}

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

std::size_t blankBefore(std::string_view s)
{
    if (s.empty())
        return 0;
    if (blankAt(s, s.size() - 1) == 1)
        return 1;
    const std::size_t wide = quill::fullWidthBlank(quill::Encoding::Utf8).size();
    return s.size() >= wide && blankAt(s, s.size() - wide) == wide ? wide : 0;
}

struct TocEntry {
    std::string label;
    std::string href;
};

char hexDigit(unsigned v)
{
    return "0123456789abcdef"[v & 15];
}

// One entry's text and its deflate stream, made ahead so that entries are compressed on
// other cores while the book is still laid out; libzip copies the stream as it is. The text
// goes once compressed.
struct Packed {
    std::string name;
    std::string plain;
    PackedFile file;
};

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Deflate's fastest level: the text still shrinks to a fifth, and a novel of tens of
// megabytes is not kept waiting. One compressor a thread, as it is not small to set up.
PackedFile pack(std::string_view plain, std::string_view name)
{
    thread_local const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(1));
    if (!compressor)
        throw std::bad_alloc();
    PackedFile file;
    file.deflated.resize(libdeflate_deflate_compress_bound(compressor.get(), plain.size()));
    const std::size_t size = libdeflate_deflate_compress(compressor.get(), plain.data(), plain.size(),
                                                         file.deflated.data(), file.deflated.size());
    if (size == 0)
        throw Error("cannot compress " + std::string(name));
    file.deflated.resize(size);
    file.crc = libdeflate_crc32(0, plain.data(), plain.size());
    file.size = plain.size();
    return file;
}

void deflateOne(Packed& p)
{
    p.file = pack(p.plain, p.name);
    std::string().swap(p.plain);
}

std::string partName(std::size_t number)
{
    char name[40];
    std::snprintf(name, sizeof name, "OEBPS/text/part%04zu.xhtml", number);
    return name;
}

// A chapter as XHTML files, each handed to `done` when complete: a chapter longer than
// kPartBytes continues in another file, cut at a paragraph's end.
template <typename Done>
void layOut(const Book& book, const std::string& label, std::string_view heading, std::string_view body,
            Utf8 bodyBytes, Done&& done)
{
    const auto appendText = bodyBytes == Utf8::WellFormed ? appendWellFormedXmlText : appendXmlText;
    std::string x = xhtmlHead(book.language, label, "../style.css");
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
        at = end + 1;
        if (paragraph.empty())
            continue;
        if (partHasText && x.size() >= kPartBytes) {
            x += kXhtmlEnd;
            done(std::move(x));
            x = xhtmlHead(book.language, label, "../style.css");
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
    if (label.empty())
        throw Error("a chapter has no heading and the book no title");
    return std::string(label);
}

// Compresses the entries handed to it on the other cores, or at once when there are none: a
// helper the system cannot start leaves its share to the thread that adds the entries.
class Compressor {
public:
    Compressor()
    {
        const unsigned helpers = std::min(std::max(1u, std::thread::hardware_concurrency()) - 1, 7u);
        try {
            for (unsigned t = 0; t < helpers; ++t)
                threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
        }
    }
    ~Compressor() { stop(); }

    void add(Packed& entry)
    {
        if (threads_.empty()) {
            deflateOne(entry);
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            pending_.push_back(&entry);
        }
        wake_.notify_one();
    }

    // Helps with what is left, waits for the rest, and throws what failed.
    void finish()
    {
        while (Packed* entry = next(false))
            run(*entry);
        stop();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    Packed* next(bool wait)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wait)
            wake_.wait(lock, [this] { return !pending_.empty() || stopping_; });
        if (pending_.empty())
            return nullptr;
        Packed* entry = pending_.front();
        pending_.pop_front();
        return entry;
    }

    void run(Packed& entry)
    {
        try {
            deflateOne(entry);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex_);
            failure_ = std::current_exception();
        }
    }

    void work()
    {
        while (Packed* entry = next(true))
            run(*entry);
    }

    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        threads_.clear();  // joins
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Packed*> pending_;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::jthread> threads_;
};

struct PackedSource {
    const Packed* packed;
    std::int64_t mtime;
    std::size_t at = 0;
    zip_error_t error;
};

zip_int64_t readPacked(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* s = static_cast<PackedSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        s->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const std::string& deflated = s->packed->file.deflated;
        const std::size_t n = std::min<std::size_t>(std::size_t(length), deflated.size() - s->at);
        std::memcpy(data, deflated.data() + s->at, n);
        s->at += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t))
            return -1;
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        st->size = s->packed->file.size;
        st->comp_size = s->packed->file.deflated.size();
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = s->packed->file.crc;
        st->mtime = time_t(s->mtime);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s->error);
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

void addEntry(zip_t* zip, const char* name, zip_source_t* source, std::int64_t mtime)
{
    if (!source)
        throw Error(std::string("cannot add ") + name + ": " + zip_strerror(zip));
    const zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(source);
        throw Error(std::string("cannot add ") + name + ": " + zip_strerror(zip));
    }
    if (zip_file_set_mtime(zip, zip_uint64_t(index), time_t(mtime), 0) < 0)
        throw Error(std::string("cannot add ") + name + ": " + zip_strerror(zip));
}

// The mimetype entry: stored, as readers look for it at a fixed place.
void addStored(zip_t* zip, const char* name, std::string_view data, std::int64_t mtime)
{
    addEntry(zip, name, zip_source_buffer(zip, data.data(), data.size(), 0), mtime);
    if (zip_set_file_compression(zip, zip_uint64_t(zip_name_locate(zip, name, 0)), ZIP_CM_STORE, 0) < 0)
        throw Error(std::string("cannot add ") + name + ": " + zip_strerror(zip));
}

void addPacked(zip_t* zip, const Packed& packed, std::int64_t mtime)
{
    auto* state = new PackedSource{&packed, mtime, 0, {}};
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(zip, readPacked, state);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
    }
    addEntry(zip, packed.name.c_str(), source, mtime);
}

struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

}  // namespace

void appendXmlText(std::string& out, std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t run = 0;  // start of the bytes not yet copied
    const auto flush = [&](std::size_t at) { out.append(s.data() + run, at - run); };
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // Hangul and most other three-byte characters first: nearly all of a Korean novel.
        if (c >= 0xE1 && c <= 0xED && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80
            && (c != 0xED || p[i + 1] < 0xA0)) {
            i += 3;
            continue;
        }
        if (c >= 0x20 && c < 0x80) {
            if (c == '&' || c == '<' || c == '>') {
                flush(i);
                out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
                run = ++i;
            } else {
                ++i;
            }
            continue;
        }
        if (c < 0x20) {
            flush(i);
            if (c == '\t' || c == '\n' || c == '\r')
                out += ' ';
            else
                out += kReplacement;
            run = ++i;
            continue;
        }
        // A well-formed UTF-8 sequence. U+FFFE and U+FFFF are no characters in XML: one
        // replacement for the three bytes.
        const std::size_t length = quill::utf8SequenceLength(p + i, n - i);
        if (length == 3 && c == 0xEF && p[i + 1] == 0xBF && p[i + 2] >= 0xBE) {
            flush(i);
            out += kReplacement;
            run = i += 3;
            continue;
        }
        if (length) {
            i += length;
            continue;
        }
        flush(i);
        out += kReplacement;
        run = ++i;
    }
    flush(n);
}

namespace {

// ASCII's markup characters and control characters, and the lead byte of U+FFFE and U+FFFF.
bool asksForALook(unsigned char c)
{
    return c < 0x20 || c == '&' || c == '<' || c == '>' || c == 0xEF;
}

// Where the next such byte is, 16 bytes at a time: in well-formed UTF-8 they never stand
// inside a character, so the blocks need not follow the characters.
std::size_t nextLook(const char* p, std::size_t i, std::size_t n)
{
#if defined(__SSE2__)
    const __m128i amp = _mm_set1_epi8('&'), lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>');
    const __m128i ef = _mm_set1_epi8(char(0xEF)), control = _mm_set1_epi8(0x1F);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i markup = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)),
                                            _mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, ef)));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, control), v);
        if (const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(markup, low))))
            return i + std::size_t(std::countr_zero(mask));
    }
#endif
    while (i < n && !asksForALook(static_cast<unsigned char>(p[i])))
        ++i;
    return i;
}

}  // namespace

void appendWellFormedXmlText(std::string& out, std::string_view s)
{
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = nextLook(p, 0, n); i < n; i = nextLook(p, i, n)) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c == 0xEF) {
            // U+FFFE and U+FFFF are no characters in XML; other characters from U+F000 pass.
            if (i + 2 < n && static_cast<unsigned char>(p[i + 1]) == 0xBF && static_cast<unsigned char>(p[i + 2]) >= 0xBE) {
                out.append(p + run, i - run);
                out += kReplacement;
                run = i + 3;
            }
            i += 3;
            continue;
        }
        out.append(p + run, i - run);
        if (c == '&' || c == '<' || c == '>')
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
        else if (c == '\t' || c == '\n' || c == '\r')
            out += ' ';
        else
            out += kReplacement;
        run = ++i;
    }
    out.append(p + run, n - run);
}

void appendXmlAttribute(std::string& out, std::string_view utf8)
{
    // A quote is ASCII, never part of a longer character, so the text between quotes is
    // escaped as the whole would be.
    for (std::size_t quote; (quote = utf8.find('"')) != std::string_view::npos; utf8.remove_prefix(quote + 1)) {
        appendXmlText(out, utf8.substr(0, quote));
        out += "&quot;";
    }
    appendXmlText(out, utf8);
}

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
    a = mix(a ^ bytes.size());
    b = mix(b ^ (a << 1));
    unsigned char u[16];
    for (int k = 0; k < 8; ++k) {
        u[k] = std::uint8_t(a >> (56 - 8 * k));
        u[8 + k] = std::uint8_t(b >> (56 - 8 * k));
    }
    u[6] = std::uint8_t((u[6] & 0x0F) | 0x80);  // version 8: a custom hash
    u[8] = std::uint8_t((u[8] & 0x3F) | 0x80);  // the RFC's variant
    std::string id = "urn:uuid:";
    for (int k = 0; k < 16; ++k) {
        if (k == 4 || k == 6 || k == 8 || k == 10)
            id += '-';
        id += hexDigit(u[k] >> 4);
        id += hexDigit(u[k]);
    }
    return id;
}

struct Writer::Impl {
    Book book;
    std::deque<Packed> parts;  // stable addresses while the compressor works on them
    std::vector<TocEntry> toc;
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

    const std::string id = xml(book.identifier);
    const std::string title = xml(book.title);
    const std::string language = xml(book.language);
    const std::string idAttribute = attribute(book.identifier);
    const std::string languageAttribute = attribute(book.language);

    std::string opf =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"book-id\" xml:lang=\""
        + languageAttribute + "\">\n"
        "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "    <dc:identifier id=\"book-id\">" + id + "</dc:identifier>\n"
        "    <dc:title>" + title + "</dc:title>\n";
    if (!book.author.empty())
        opf += "    <dc:creator>" + xml(book.author) + "</dc:creator>\n";
    opf += "    <dc:language>" + language + "</dc:language>\n"
           "    <meta property=\"dcterms:modified\">" + isoDate(book.modified) + "</meta>\n"
           "  </metadata>\n"
           "  <manifest>\n"
           "    <item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
           "    <item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n"
           "    <item id=\"style\" href=\"style.css\" media-type=\"text/css\"/>\n";
    std::string spine = "  <spine toc=\"ncx\">\n";
    for (std::size_t k = 0; k < w.parts.size(); ++k) {
        const std::string item = "part" + std::to_string(k + 1);
        opf += "    <item id=\"" + item + "\" href=\"" + w.parts[k].name.substr(6)
               + "\" media-type=\"application/xhtml+xml\"/>\n";
        spine += "    <itemref idref=\"" + item + "\"/>\n";
    }
    opf += "  </manifest>\n" + spine + "  </spine>\n</package>\n";

    std::string nav = xhtmlHead(book.language, "차례", "style.css", true);
    nav += "<nav epub:type=\"toc\" id=\"toc\">\n<h1>차례</h1>\n<ol>\n";
    std::string ncx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\" xml:lang=\"" + languageAttribute + "\">\n"
        "  <head>\n"
        "    <meta name=\"dtb:uid\" content=\"" + idAttribute + "\"/>\n"
        "    <meta name=\"dtb:depth\" content=\"1\"/>\n"
        "    <meta name=\"dtb:totalPageCount\" content=\"0\"/>\n"
        "    <meta name=\"dtb:maxPageNumber\" content=\"0\"/>\n"
        "  </head>\n"
        "  <docTitle><text>" + title + "</text></docTitle>\n"
        "  <navMap>\n";
    for (std::size_t k = 0; k < w.toc.size(); ++k) {
        const std::string label = xml(w.toc[k].label);
        nav += "<li><a href=\"" + w.toc[k].href + "\">" + label + "</a></li>\n";
        const std::string n = std::to_string(k + 1);
        ncx += "    <navPoint id=\"nav" + n + "\" playOrder=\"" + n + "\"><navLabel><text>" + label
               + "</text></navLabel><content src=\"" + w.toc[k].href + "\"/></navPoint>\n";
    }
    nav += "</ol>\n</nav>\n";
    nav += kXhtmlEnd;
    ncx += "  </navMap>\n</ncx>\n";

    std::deque<Packed> front;
    for (auto& [name, text] : {std::pair{"META-INF/container.xml", std::string(kContainer)},
                               std::pair{"OEBPS/content.opf", std::move(opf)},
                               std::pair{"OEBPS/nav.xhtml", std::move(nav)},
                               std::pair{"OEBPS/toc.ncx", std::move(ncx)},
                               std::pair{"OEBPS/style.css", std::string(kStyle)}}) {
        front.push_back({name, text, {}});
        deflateOne(front.back());
    }
    w.compressor.finish();

    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        throw Error(std::string("cannot make the archive: ") + zip_error_strerror(&error));
    zip_source_keep(buffer.get());  // the archive's close writes into it; it is read after
    std::unique_ptr<zip_t, ZipDiscard> zip(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!zip) {
        const std::string message = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(buffer.get());  // the reference the failed open did not take
        throw Error("cannot make the archive: " + message);
    }
    zip_error_fini(&error);
    // The archive's entries keep MS-DOS dates, whose year goes to 2107 in local time (libzip
    // moves one before 1980 into 1980 itself); a later date becomes a day before that end.
    const std::int64_t mtime = std::min<std::int64_t>(book.modified, 4354646400);
    addStored(zip.get(), "mimetype", "application/epub+zip", mtime);
    for (const Packed& p : front)
        addPacked(zip.get(), p, mtime);
    for (const Packed& p : w.parts)
        addPacked(zip.get(), p, mtime);
    if (zip_close(zip.get()) < 0)
        throw Error(std::string("cannot make the archive: ") + zip_strerror(zip.get()));
    zip.release();

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) < 0 || zip_source_open(buffer.get()) < 0)
        throw Error("cannot read the archive back");
    std::string bytes(std::size_t(stat.size), '\0');
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (read < 0 || zip_uint64_t(read) != stat.size)
        throw Error("cannot read the archive back");
    return bytes;
}

std::string write(Book book)
{
    return Writer(std::move(book)).finish();
}

}  // namespace epub
