#include "codepage.h"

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
    return decoder.decode(bytes);
}

QString fromCodePage(const std::string& bytes)
{
    return fromCodePage(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QByteArray toCodePage(const QString& text)
{
    QStringEncoder encoder(kCodec);
    return encoder.encode(text);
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

}  // namespace platform
