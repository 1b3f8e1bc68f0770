#include "cli/source.h"

#include "cli/messages.h"
#include "files/fileio.h"
#include "text/capacity.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace cli {
namespace {

QString encodingName(const files::EncodedText& loaded)
{
    if (loaded.utf16 != files::Utf16::None)
        return QStringLiteral("UTF-16");
    return loaded.encoding == quill::Encoding::Utf8 ? QStringLiteral("UTF-8") : translate("cli", "code page 949");
}

}  // namespace

Name::Name(const std::string& argument)
    : bytes(QByteArray::fromStdString(argument)), text(files::isTextPath(bytes)),
      path(text ? QFile::decodeName(bytes) : files::shownPath(bytes))
{
}

std::optional<Name> outputOf(const std::string& argument, const Args& args)
{
    if (args.output == "-" || args.listChapters || args.explain != Explain::Off)
        return std::nullopt;
    if (args.output)
        return Name(*args.output);
    QByteArray target = files::simpleSaveTargetBytes(QByteArray::fromStdString(argument));
    if (args.epub) {
        // The stem is cut at the name's last dot, never at a dot in a folder; neither '.' nor
        // '/' is ever the second byte of a code page 949 character.
        const qsizetype nameStart = target.lastIndexOf('/') + 1 + qsizetype(std::char_traits<char>::length("[S]"));
        if (const qsizetype dot = target.lastIndexOf('.'); dot > nameStart)
            target.truncate(dot);
        target += ".epub";
    }
    return Name(target.toStdString());
}

void writeTo(const Name& target, const QByteArray& bytes)
{
    if (target.text)
        files::writeFile(target.path, bytes);
    else
        files::writeFileBytes(target.bytes, bytes);
}

QDateTime lastModified(const Name& file)
{
#ifndef _WIN32
    if (!file.text) {
        struct stat info;
        if (::stat(file.bytes.constData(), &info) != 0)
            return {};
        return QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec);
    }
#endif
    return QFileInfo(file.path).lastModified();
}

files::EncodedText readSource(const Name& file, quill::Encoding requested)
{
    // The file's bytes live only while they are decoded.
    return files::decodeText(
        file.text ? files::readRaw(file.path, text::kCapacity) : files::readRawBytes(file.bytes, text::kCapacity),
        text::kCapacity, requested, {.check = true, .utf16 = true});
}

void tellLoad(const std::string& name, const files::EncodedText& loaded, std::ostream& err)
{
    if (const quill::InvalidBytes& bad = loaded.invalid; bad.count > 0) {
        const int count = int(std::min<std::size_t>(bad.count, std::size_t(std::numeric_limits<int>::max())));
        const QString text =
            loaded.utf16 != files::Utf16::None
                ? translate("cli", "%1: %n faulty code unit(s) not valid %2, the first on line %3 at offset %4; each "
                                   "became U+FFFD", nullptr, count)
                : translate("cli", "%1: %n byte(s) not valid %2, the first on line %3 at offset %4; kept as they are",
                            nullptr, count);
        err << utf8(text.arg(fromUtf8(name), encodingName(loaded), QString::number(loaded.invalidLine),
                             QString::number(bad.first)))
            << '\n';
    }
    if (loaded.nulAt) {
        err << utf8(translate("cli", "%1: a NUL byte on line %2 at offset %3 ends the text; the %4 bytes from there on "
                                     "are left out")
                        .arg(fromUtf8(name), QString::number(loaded.nulLine), QString::number(*loaded.nulAt),
                             QString::number(loaded.fileSize - *loaded.nulAt)))
            << '\n';
    }
}

}  // namespace cli
