#include "cli/companion.h"

#include "cli/args.h"
#include "convert/convert.h"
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

bool convertOne(const std::string& argument, const Args& args, std::ostream& out,
                std::ostream& err)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(argument));
    const std::string name = utf8(platform::fileNameOf(path));
    try {
        const QByteArray source = files::loadText(path, files::kTextCapacity);
        const files::Result result = files::convertResult(
            std::string_view(source.constData(), std::size_t(source.size())), args.options);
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
    for (const std::string& file : args.files)
        allWritten = convertOne(file, args, out, err) && allWritten;
    out.flush();
    return allWritten ? kAllWritten : kSomeFailed;
}

}  // namespace cli
