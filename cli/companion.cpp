#include "cli/companion.h"

#include "cli/args.h"
#include "cli/ebook.h"
#include "convert/convert.h"
#include "convert/hunspelldictionary.h"
#include "convert/smart.h"
#include "files/encodedload.h"
#include "files/fileio.h"
#include "files/result.h"
#include "platform/paths.h"
#include "platform/usererror.h"
#include "resources/version.h"

#include <QFile>

#include <string_view>

namespace cli {
namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The Korean dictionary, read on its first look-up; without it the file's own words decide.
const quill::Dictionary* dictionary(std::ostream& err)
{
    static bool warned = false;
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    if (!korean && !warned) {
        warned = true;
        err << "quillmend-convert: the Korean dictionary (Debian package hunspell-ko) is not "
               "installed; --smart judges words cut at a line end by the file's own words only\n";
    }
    return korean;
}

bool convertOne(const std::string& argument, const Args& args, std::ostream& out,
                std::ostream& err)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(argument));
    const std::string name = utf8(platform::fileNameOf(path));
    try {
        const files::EncodedText loaded = files::loadTextAs(path, files::kTextCapacity, args.encoding);
        const QByteArray& source = loaded.text;
        quill::TextOptions options;
        options.encoding = loaded.encoding;
        options.smart = args.smart;
        options.dictionary = args.smart ? dictionary(err) : nullptr;
        options.lineEndUtf8 = args.lineEndUtf8;
        options.lineStartUtf8 = args.lineStartUtf8;
        const files::Result result = files::convertTextResult(
            std::string_view(source.constData(), std::size_t(source.size())), args.options, options);
        if (!result.ok()) {
            err << name << ": " << quill::refusalText(result.refusal) << '\n';
            return false;
        }
        const QByteArray& text = result.text;
        const std::string report =
            quill::sizeReport(name, std::size_t(source.size()), std::size_t(text.size()));

        if (args.output == "-") {
            out.write(text.constData(), std::streamsize(text.size()));
            out.flush();
            if (!out) {
                err << "Cannot write the result of \"" << argument << "\" to standard output.\n";
                return false;
            }
            err << report << '\n';
            return true;
        }
        const QString target = args.output ? QFile::decodeName(QByteArray::fromStdString(*args.output))
                                           : files::simpleSaveTarget(path);
        files::writeFile(target, text);
        out << report << '\n';
        return true;
    } catch (const platform::UserError& e) {
        err << utf8(platform::boxText(e.text())) << '\n';
    } catch (...) {
        err << name << ": " << utf8(platform::boxText(platform::currentErrorText())) << '\n';
    }
    return false;
}

}  // namespace

int runCompanion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseArgs(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << "quillmend-convert: " << usage->message << "\n\n" << usageText();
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

    bool allWritten = true;
    for (const std::string& file : args.files) {
        const bool done = args.listChapters ? listChapters(file, args, out, err)
                          : args.epub       ? writeEpub(file, args, args.smart ? dictionary(err) : nullptr, out, err)
                                            : convertOne(file, args, out, err);
        allWritten = done && allWritten;
    }
    out.flush();
    return allWritten ? kAllWritten : kSomeFailed;
}

}  // namespace cli
