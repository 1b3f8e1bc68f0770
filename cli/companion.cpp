#include "companion.h"

#include "args.h"
#include "convert.h"
#include "convert/hunspelldictionary.h"
#include "convert/smart.h"
#include "fileio.h"
#include "files/encodedload.h"
#include "paths.h"
#include "usererror.h"
#include "version.h"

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
        quill::TextOptions text;
        text.encoding = loaded.encoding;
        text.smart = args.smart;
        text.dictionary = args.smart ? dictionary(err) : nullptr;
        text.lineEndUtf8 = args.lineEndUtf8;
        text.lineStartUtf8 = args.lineStartUtf8;
        quill::Conversion conversion = quill::convertText(
            std::string_view(source.constData(), std::size_t(source.size())), args.options, text);
        if (!conversion.ok()) {
            err << name << ": " << quill::refusalText(conversion.refusal) << '\n';
            return false;
        }
        // What the result pane holds, and what the window saves.
        std::string& pane = conversion.result;
        pane += "\r\n";
        const std::string report = quill::sizeReport(name, std::size_t(source.size()), pane.size());

        if (args.output == "-") {
            out.write(pane.data(), std::streamsize(pane.size()));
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
        files::writeFile(target, QByteArray::fromRawData(pane.data(), qsizetype(pane.size())));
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
    for (const std::string& file : args.files)
        allWritten = convertOne(file, args, out, err) && allWritten;
    out.flush();
    return allWritten ? kAllWritten : kSomeFailed;
}

}  // namespace cli
