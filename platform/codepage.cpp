#include "platform/codepage.h"

#include "text/charclass.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {
namespace {

// "CP949" in ICU is IBM's table; Windows' own is "windows-949".
constexpr const char* kCodec = "windows-949";

}  // namespace

QString fromCodePage(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodec);
    QString text = decoder.decode(bytes);
    // A lead byte at the end would stay pending in the decoder and show nothing.
    if (quill::cp949SplitsPair(std::string_view(bytes.constData(), std::size_t(bytes.size())), std::size_t(bytes.size())))
        text += QChar::ReplacementCharacter;
    return text;
}

QString fromCodePage(const std::string& bytes)
{
    return fromCodePage(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QByteArray toCodePage(const QString& text)
{
    // ICU drops a default-ignorable character the code page lacks (U+061C, U+200B, ...);
    // the system's conversion writes '?' for it, as for any other missing character.
    // So each character is encoded alone; the texts converted here are short.
    QStringEncoder encoder(kCodec);
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size()
                && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QByteArray one = encoder.encode(QStringView(text).mid(i, length));
        bytes += one.isEmpty() ? QByteArray("?") : one;
        i += length;
    }
    return bytes;
}

std::vector<std::string> charSetFromText(const QString& text)
{
    std::vector<std::string> set;
    set.reserve(static_cast<std::size_t>(text.size()));
    for (QChar unit : text) {
        const QByteArray bytes = unit.isSurrogate() ? QByteArray("?") : toCodePage(QString(unit));
        set.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return set;
}

QString textOfCharSet(const std::vector<std::string>& set)
{
    std::string bytes;
    for (const std::string& c : set)
        bytes += c;
    return fromCodePage(bytes);
}

}  // namespace platform
