#include "cli/ebook.h"

#include "cli/chapterpattern.h"
#include "cli/messages.h"
#include "cli/source.h"
#include "cli/utf8text.h"
#include "convert/reading.h"
#include "export/epub.h"
#include "files/encodedload.h"
#include "files/fileio.h"
#include "files/result.h"
#include "platform/paths.h"
#include "platform/usererror.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace cli {
namespace {

struct Source {
    QByteArray bytes;  // the name as given, which the system opens
    QString path;      // as messages show it
    std::string name;  // the file name, UTF-8
    files::EncodedText loaded;
    std::string_view text;  // without a UTF-8 byte-order mark
};

Source load(const std::string& argument, const Args& args, std::ostream& err)
{
    Source s;
    const Name file(argument);
    s.bytes = file.bytes;
    s.path = file.path;
    s.name = platform::fileNameOf(s.path).toStdString();
    s.loaded = readSource(file, args.encoding);
    tellLoad(s.name, s.loaded, err);
    s.text = std::string_view(s.loaded.text.constData(), std::size_t(s.loaded.text.size()));
    if (s.loaded.encoding == quill::Encoding::Utf8 && quill::hasUtf8Bom(s.text))
        s.text.remove_prefix(quill::kUtf8Bom.size());
    return s;
}

std::string toUtf8(std::string_view text, quill::Encoding encoding)
{
    if (encoding == quill::Encoding::Utf8)
        return std::string(text);
    std::string utf8;
    appendUtf8FromCp949(utf8, text);
    return utf8;
}

quill::TextOptions textOptions(const Source& s, const Args& args, const quill::Dictionary* dictionary)
{
    quill::TextOptions options;
    options.encoding = s.loaded.encoding;
    options.smart = args.smart;
    options.dictionary = dictionary;
    options.lineEndUtf8 = args.lineEndUtf8;
    options.lineStartUtf8 = args.lineStartUtf8;
    return options;
}

// What the reading of a book or a chapter listing works out: the chapters, by the given
// pattern if any.
quill::ReadingOptions chapterReading(const Source& s, const Args& args)
{
    quill::ReadingOptions how;
    how.chapters = true;
    if (!args.chapterPattern)
        return how;
    // The arguments were checked with the same compile, so it compiles.
    ChapterPattern pattern = compileChapterPattern(*args.chapterPattern);
    if (!pattern.regex)
        throw std::invalid_argument(pattern.fault);
    how.headingPattern = headingPatternOf(std::move(pattern.regex), s.loaded.encoding);
    return how;
}

std::string_view wholeOf(const Source& s)
{
    return {s.loaded.text.constData(), std::size_t(s.loaded.text.size())};
}

// Reports what was thrown while handling `name`, as the text conversion does.
void reportError(const std::string& name, std::ostream& err)
{
    try {
        throw;
    } catch (const platform::UserError& e) {
        err << utf8(errorMessage(e)) << '\n';
    } catch (const epub::Error& e) {
        err << utf8(translate("cli", "%1: cannot make the e-book: %2").arg(fromUtf8(name), fromUtf8(e.what()))) << '\n';
    } catch (...) {
        err << name << ": " << utf8(currentErrorMessage()) << '\n';
    }
}

// The paragraphs of a piece of the text result, in UTF-8, one a line. The piece is decoded
// whole and its lines closed up in place: a line break, CR, blank or tab is never part of a
// character of code page 949, so the lines are the same as when decoded one by one.
std::string paragraphsOf(std::string_view converted, quill::Encoding encoding)
{
    std::string body;
    if (encoding == quill::Encoding::Utf8) {
        body.assign(converted);
    } else {
        body.reserve(converted.size() * 3 / 2 + 3 * 64 * 1024 + 3);
        appendUtf8FromCp949(body, converted);
    }
    char* const data = body.data();
    const std::size_t size = body.size();
    std::size_t kept = 0;
    std::size_t at = 0;
    while (at < size) {
        const char* newline = static_cast<const char*>(std::memchr(data + at, '\n', size - at));
        const std::size_t end = newline ? std::size_t(newline - data) : size;
        std::string_view line(data + at, end - at);
        at = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);  // a CR elsewhere becomes a blank in the book
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        std::memmove(data + kept, line.data(), line.size());
        kept += line.size();
        if (kept < size)
            data[kept] = '\n';
        else
            body += '\n';  // the last line, without a break of its own
        ++kept;
    }
    body.resize(kept);
    return body;
}

// Runs `work` on a thread of its own, or at once on this one when the system starts no more.
template <typename Work>
std::jthread beside(Work work)
{
    try {
        return std::jthread(work);
    } catch (const std::system_error&) {
        work();
        return {};
    }
}

// One chapter of the book: where its paragraphs lie in the text result, and what they become.
struct ChapterJob {
    std::string heading;  // UTF-8
    std::string_view text;  // of the result
    bool hasParagraphs = false;
    epub::ReadyChapter ready;
    std::exception_ptr failure;
};

// Lays out the chapters on all cores, each chapter whole on one, so the book is the same
// whatever the order they finish in.
void prepareChapters(std::vector<ChapterJob>& jobs, const epub::Book& book, quill::Encoding encoding)
{
    // The decoder of code page 949 gives well-formed UTF-8; a UTF-8 file's bytes are unchecked.
    const epub::Utf8 bodyBytes = encoding == quill::Encoding::Utf8 ? epub::Utf8::Unchecked : epub::Utf8::WellFormed;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < jobs.size(); k = next++) {
            ChapterJob& job = jobs[k];
            try {
                const std::string body = paragraphsOf(job.text, encoding);
                job.hasParagraphs = !body.empty();
                if (!job.heading.empty() || job.hasParagraphs)
                    job.ready = epub::prepareChapter(book, job.heading, body, bodyBytes);
            } catch (...) {
                job.failure = std::current_exception();
            }
        }
    };
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::jthread> helpers;
    try {
        for (unsigned t = 1; t < cores && t < jobs.size(); ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: this one takes the chapters left.
    }
    work();
    helpers.clear();  // joins
    for (const ChapterJob& job : jobs)
        if (job.failure)
            std::rethrow_exception(job.failure);
}

// The file's name without its extension: the book's title and the name of its file.
QString bookName(const QString& path)
{
    QString name = platform::fileNameOf(path);
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0)
        name.truncate(dot);
    return name;
}

}  // namespace

bool listChapters(const std::string& argument, const Args& args, std::ostream& out, std::ostream& err)
{
    std::string name = argument;
    try {
        const Source s = load(argument, args, err);
        name = s.name;
        const quill::Reading reading(wholeOf(s), args.options, textOptions(s, args, nullptr), chapterReading(s, args));
        const quill::ChapterMap& map = reading.chapters();
        const std::string prefix = args.files.size() > 1 ? s.name + "\t" : std::string();
        for (const quill::ChapterStart& c : map.chapters)
            out << prefix << c.line + 1 << '\t' << toUtf8(c.heading, s.loaded.encoding) << '\n';
        if (map.chapters.empty())
            err << utf8(translate("cli", "%1: no chapter headings found").arg(fromUtf8(s.name))) << '\n';
        return true;
    } catch (...) {
        reportError(name, err);
    }
    return false;
}

bool writeEpub(const std::string& argument, const Args& args, const quill::Dictionary* dictionary,
               std::ostream& out, std::ostream& err)
{
    std::string name = argument;
    try {
        Source s = load(argument, args, err);
        name = s.name;
        const std::string_view whole = wholeOf(s);
        if (const quill::Refusal refusal = quill::check(whole); refusal == quill::Refusal::Empty) {
            err << s.name << ": " << utf8(refusalMessage(refusal)) << '\n';
            return false;
        } else if (refusal == quill::Refusal::TooFewLines) {
            // The window's text asks to check the code page, but the lines were read: there are
            // too few of them for the conversion.
            const std::size_t lines = quill::sourceLineCount(whole);
            err << utf8(translate("cli", "%1: only %n line(s); an e-book is made of three lines or more", nullptr,
                                  int(lines))
                            .arg(fromUtf8(s.name)))
                << '\n';
            return false;
        }
        // The file is converted on this core while its chapters are found and its identifier
        // made on others: the three passes only read the text.
        quill::ReadingOptions how = chapterReading(s, args);
        how.chapters = false;
        quill::Reading reading(whole, args.options, textOptions(s, args, dictionary), std::move(how));
        epub::Book book;
        std::exception_ptr identifierFailure;
        std::jthread identify = beside([&] {
            try {
                book.identifier = epub::identifierFor(s.text);
            } catch (...) {
                identifierFailure = std::current_exception();
            }
        });
        std::exception_ptr chaptersFailure;
        std::jthread chapters = beside([&] {
            try {
                reading.findChapters();
            } catch (...) {
                chaptersFailure = std::current_exception();
            }
        });
        // Into a buffer of its own, as the text result goes: no page is written twice.
        const files::Result converted = files::convertTextResult(reading);
        for (std::jthread* t : {&identify, &chapters})
            if (t->joinable())
                t->join();
        for (const std::exception_ptr& failure : {identifierFailure, chaptersFailure})
            if (failure)
                std::rethrow_exception(failure);
        const quill::ChapterMap& map = reading.chapters();
        // A title of blanks would make an invalid book: the file's name serves, then its
        // whole name, then a fixed one. The writer drops an author of blanks.
        book.title = epub::titleFrom({args.title.value_or(std::string()), bookName(s.path).toStdString(), s.name});
        book.author = args.author.value_or(std::string());
        book.modified = lastModified(Name(s.bytes.toStdString())).toSecsSinceEpoch();

        // Each chapter's paragraphs are the one result's between its heading and the next, the
        // text before the first heading first.
        const std::string_view result =
            converted.ok() ? std::string_view(converted.text.constData(), std::size_t(converted.text.size()) - 2)
                           : whole;
        const std::vector<quill::ChapterText> texts = reading.chapterTexts(result);
        std::vector<ChapterJob> jobs(texts.size());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            jobs[k].heading = toUtf8(texts[k].heading, s.loaded.encoding);
            jobs[k].text = result.substr(texts[k].begin, texts[k].end - texts[k].begin);
        }
        // The chapters hold all they need of the file now: its bytes go before the book grows.
        const quill::Encoding encoding = s.loaded.encoding;
        if (converted.ok())
            s.loaded.text = QByteArray();
        prepareChapters(jobs, book, encoding);
        if (std::none_of(jobs.begin(), jobs.end(), [](const ChapterJob& job) { return job.hasParagraphs; })) {
            err << utf8(translate("cli", "%1: no paragraphs to put in an e-book").arg(fromUtf8(s.name))) << '\n';
            return false;
        }
        epub::Writer writer(std::move(book));
        for (ChapterJob& job : jobs)
            if (!job.heading.empty() || job.hasParagraphs)
                writer.addChapter(std::move(job.ready));
        const std::string bytes = writer.finish();
        const QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));

        if (args.output == "-") {
            out.write(bytes.data(), std::streamsize(bytes.size()));
            out.flush();
            if (!out) {
                err << utf8(translate("cli", "Cannot write the e-book of \"%1\" to standard output.").arg(s.path))
                    << '\n';
                return false;
            }
            return true;
        }
        const Name target = *outputOf(argument, args);
        writeTo(target, data);
        out << utf8(translate("cli", "%1: %n chapter(s)", nullptr, int(map.chapters.size()))
                        .arg(platform::fileNameOf(target.path)))
            << '\n';
        return true;
    } catch (...) {
        reportError(name, err);
    }
    return false;
}

}  // namespace cli
