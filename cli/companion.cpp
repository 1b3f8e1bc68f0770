#include "cli/companion.h"

#include "cli/args.h"
#include "cli/ebook.h"
#include "cli/messages.h"
#include "cli/source.h"
#include "convert/convert.h"
#include "convert/explain.h"
#include "adapters/hunspell/hunspelldictionary.h"
#include "convert/textconvert.h"
#include "files/encodedload.h"
#include "files/fileio.h"
#include "files/result.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/usererror.h"
#include "resources/version.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

namespace cli {
namespace {

// What one run keeps from file to file.
struct Run {
    const Args& args;
    std::ostream& out;
    std::ostream& err;
    bool dictionaryTold = false;  // the dictionary's absence or fault is said once
};

// The Korean dictionary, read on its first look-up; without it the file's own words decide.
const quill::HunspellDictionary* dictionary(Run& run)
{
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    if (!korean && !run.dictionaryTold) {
        run.dictionaryTold = true;
        run.err << utf8(quill::HunspellDictionary::supported()
                            ? translate("cli", "quillmend-convert: the Korean dictionary (ko_KR or ko, Debian package "
                                               "hunspell-ko) is not installed; --smart judges words cut at a line "
                                               "end by the file's own words only")
                            : translate("cli", "quillmend-convert: this build has no Korean dictionary; --smart "
                                               "judges words cut at a line end by the file's own words only"))
                << '\n';
    }
    return korean;
}

// Said after the conversion, which reads the dictionary only when a cut needs it.
void tellUnreadableDictionary(Run& run, const quill::HunspellDictionary* korean)
{
    if (!korean || run.dictionaryTold || korean->state() != quill::HunspellDictionary::State::Unreadable)
        return;
    run.dictionaryTold = true;
    run.err << utf8(translate("cli", "quillmend-convert: the Korean dictionary %1 and its .dic cannot be read as a "
                                     "dictionary; --smart judges words cut at a line end by the file's own words "
                                     "only")
                        .arg(fromUtf8(korean->affPath())))
            << '\n';
}

// --explain: the mode's reasons for each break of one file, on standard output.
bool explainOne(const std::string& name, std::string_view source, quill::TextOptions options, Run& run)
{
    options.smart = true;
    if (!options.dictionary)
        options.dictionary = dictionary(run);
    if (run.args.files.size() > 1)
        run.out << "== " << name << '\n';
    const quill::Encoding encoding = quill::resolveEncoding(source, options.encoding);
    const quill::Conversion c = quill::explainConversion(
        source, run.args.options, options,
        run.args.explain == Explain::Tsv ? quill::ExplainFormat::Tsv : quill::ExplainFormat::Text,
        [encoding](std::string_view piece) {
            return encoding == quill::Encoding::Utf8 ? std::string(piece)
                                                     : utf8(platform::fromCodePage(std::string(piece)));
        },
        [&run](std::string_view text) { run.out << text; });
    if (!c.ok()) {
        run.err << name << ": " << utf8(refusalMessage(c.refusal)) << '\n';
        return false;
    }
    return true;
}

bool convertOne(const std::string& argument, Run& run)
{
    const Args& args = run.args;
    const Name file(argument);
    const QString& path = file.path;
    const std::string name = utf8(platform::fileNameOf(path));
    try {
        const files::EncodedText loaded = readSource(file, args.encoding);
        tellLoad(name, loaded, run.err);
        const QByteArray& source = loaded.text;
        quill::TextOptions options;
        options.encoding = loaded.encoding;
        options.smart = args.smart;
        const quill::HunspellDictionary* korean = args.smart ? dictionary(run) : nullptr;
        options.dictionary = korean;
        options.lineEndUtf8 = args.lineEndUtf8;
        options.lineStartUtf8 = args.lineStartUtf8;
        const std::string_view bytes(source.constData(), std::size_t(source.size()));
        if (args.explain != Explain::Off)
            return explainOne(name, bytes, options, run);
        const files::Result result = files::convertTextResult(bytes, args.options, options);
        tellUnreadableDictionary(run, korean);
        if (!result.ok()) {
            run.err << name << ": " << utf8(refusalMessage(result.refusal)) << '\n';
            return false;
        }
        // A file read from UTF-16 is written back in it.
        const QByteArray text =
            loaded.utf16 == files::Utf16::None ? result.text : files::toUtf16(result.text, loaded.utf16);
        // Sizes in the file's own encoding: what it holds and what is written.
        const std::size_t sourceSize = std::size_t(
            loaded.utf16 == files::Utf16::None ? source.size() : files::toUtf16(source, loaded.utf16).size());
        const std::string report = utf8(sizeReport(name, sourceSize, std::size_t(text.size())));

        if (args.output == "-") {
            run.out.write(text.constData(), std::streamsize(text.size()));
            run.out.flush();
            if (!run.out) {
                run.err << utf8(translate("cli", "Cannot write the result of \"%1\" to standard output.").arg(path))
                        << '\n';
                return false;
            }
            run.err << report << '\n';
            return true;
        }
        const Name target = *outputOf(argument, args);
        writeTo(target, text);
        run.out << report << '\n';
        return true;
    } catch (const platform::UserError& e) {
        run.err << utf8(errorMessage(e)) << '\n';
    } catch (...) {
        run.err << name << ": " << utf8(currentErrorMessage()) << '\n';
    }
    return false;
}

// The files this run has written, so that a later input whose result is the same file is
// refused instead of replacing it: "a.txt" and "./a.txt", or "stem.txt" and "stem.md" as books.
class WrittenFiles {
public:
    // The input whose result is already the target, if any (as messages show it).
    const QString* writerOf(const Name& target) const
    {
        const auto found = written_.find(key(target));
        return found == written_.end() ? nullptr : &found->second;
    }
    void add(const Name& target, const QString& input) { written_.emplace(key(target), input); }

private:
    // The folder resolved as far as it exists, links included; the name itself as given, since
    // a write replaces a link rather than following it.
    static std::filesystem::path key(const Name& target)
    {
#ifdef _WIN32
        const std::filesystem::path path(target.path.toStdWString());
#else
        const std::filesystem::path path(target.bytes.toStdString());
#endif
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
        const std::filesystem::path folder = std::filesystem::weakly_canonical(absolute.parent_path(), error);
        return error ? absolute : folder / absolute.filename();
    }

    std::map<std::filesystem::path, QString> written_;
};

}  // namespace

int runCompanion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseArgs(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        // The one line that says what is wrong stays in sight; the help is one command away.
        err << "quillmend-convert: " << usage->message << '\n'
            << utf8(translate("cli", "Try 'quillmend-convert --help' for more information.")) << '\n';
        return kUsage;
    }
    const Args& args = std::get<Args>(parsed);
    switch (args.action) {
    case Action::Help:
        out << usageText();
        return kAllWritten;
    case Action::Version:
        out << quill::fileVersion(quill::embeddedVersionRecord()) << '\n';
        return kAllWritten;
    case Action::Convert:
        break;
    }

    Run run{args, out, err};
    WrittenFiles written;
    bool allWritten = true;
    for (const std::string& file : args.files) {
        const std::optional<Name> target = outputOf(file, args);
        if (const QString* first = target ? written.writerOf(*target) : nullptr) {
            err << utf8(translate("cli", "\"%1\" is not converted: its result \"%2\" was written for \"%3\" in "
                                         "this run.")
                            .arg(Name(file).path, target->path, *first))
                << '\n';
            allWritten = false;
            continue;
        }
        bool done = false;
        if (args.listChapters) {
            done = listChapters(file, args, out, err);
        } else if (args.epub) {
            const quill::HunspellDictionary* korean = args.smart ? dictionary(run) : nullptr;
            done = writeEpub(file, args, korean, out, err);
            tellUnreadableDictionary(run, korean);
        } else {
            done = convertOne(file, run);
        }
        if (done && target)
            written.add(*target, Name(file).path);
        allWritten = done && allWritten;
    }
    out.flush();
    return allWritten ? kAllWritten : kSomeFailed;
}

}  // namespace cli
