#include "cli/source.h"

#include "files/fileio.h"
#include "text/capacity.h"

#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace cli {
namespace {

const char* encodingName(const files::EncodedText& loaded)
{
    if (loaded.utf16 != files::Utf16::None)
        return "UTF-16";
    return loaded.encoding == quill::Encoding::Utf8 ? "UTF-8" : "code page 949";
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
        const bool utf16 = loaded.utf16 != files::Utf16::None;
        err << name << ": " << bad.count << (utf16 ? " faulty code unit" : " byte")
            << (bad.count == 1 ? "" : "s") << " not valid " << encodingName(loaded) << ", the first on line "
            << loaded.invalidLine << " at offset " << bad.first
            << (utf16 ? "; each became U+FFFD\n" : "; kept as they are\n");
    }
    if (loaded.nulAt) {
        err << name << ": a NUL byte on line " << loaded.nulLine << " at offset " << *loaded.nulAt
            << " ends the text; the " << loaded.fileSize - *loaded.nulAt
            << " bytes from there on are left out\n";
    }
}

}  // namespace cli
