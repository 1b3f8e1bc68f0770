#include "files/encodedload.h"

#include "text/loadrules.h"
#include "files/fileio.h"
#include "platform/memory.h"
#include "platform/usererror.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace files {
namespace {

// The line, from 1, that the unit at `at` stands on: CR LF, CR and LF each end one.
template <typename UnitAt>
std::size_t lineOf(std::size_t at, const UnitAt& unit)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        const char16_t u = unit(i);
        if (u == u'\n' || (u == u'\r' && !(i + 1 < at && unit(i + 1) == u'\n')))
            ++line;
    }
    return line;
}

Utf16 utf16Order(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16::LittleEndian;
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16::BigEndian;
    return Utf16::None;
}

// Applies the load rules into a buffer the pane can keep; refuses past the capacity.
void applyRules(EncodedText& out, std::string_view bytes, qsizetype capacity)
{
    // Pages of the buffer that the text does not reach are never touched.
    out.text = QByteArray(qsizetype(bytes.size()) * 2, Qt::Uninitialized);
    platform::preferLargePages(out.text.data(), std::size_t(out.text.size()));
    const std::size_t size = out.encoding == quill::Encoding::Utf8
                                 ? text::applyLoadRulesUtf8Into(bytes, out.text.data())
                                 : text::applyLoadRulesInto(bytes, out.text.data());
    out.text.resize(qsizetype(size));
    // Line breaks may double the size: the pane takes no more than its capacity.
    if (out.text.size() > capacity)
        throw platform::UserError::memoCapacity();
}

// UTF-16 after its byte-order mark, as UTF-8; a lone surrogate or a last odd byte is a fault.
void loadUtf16(EncodedText& out, std::string_view file, qsizetype capacity)
{
    const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + 2;
    const bool little = out.utf16 == Utf16::LittleEndian;
    const auto unit = [p, little](std::size_t k) -> char16_t {
        return little ? char16_t(p[2 * k] | p[2 * k + 1] << 8) : char16_t(p[2 * k] << 8 | p[2 * k + 1]);
    };
    const std::size_t units = (file.size() - 2) / 2;
    std::size_t end = units;
    for (std::size_t k = 0; k < units; ++k) {
        if (unit(k) == 0) {
            end = k;
            out.nulAt = 2 + 2 * k;
            out.nulLine = lineOf(k, unit);
            break;
        }
    }
    const auto fault = [&](std::size_t k) {
        if (out.invalid.count++ == 0) {
            out.invalid.first = 2 + 2 * k;
            out.invalidLine = lineOf(k, unit);
        }
    };
    QString decoded(qsizetype(end), Qt::Uninitialized);
    for (std::size_t k = 0; k < end; ++k) {
        const char16_t u = unit(k);
        const bool high = QChar::isHighSurrogate(u);
        if (high && k + 1 < end && QChar::isLowSurrogate(unit(k + 1))) {
            decoded[qsizetype(k)] = QChar(u);
            decoded[qsizetype(k + 1)] = QChar(unit(k + 1));
            ++k;
        } else if (high || QChar::isLowSurrogate(u)) {
            decoded[qsizetype(k)] = QChar::ReplacementCharacter;
            fault(k);
        } else {
            decoded[qsizetype(k)] = QChar(u);
        }
    }
    if (end == units && file.size() % 2 == 1) {
        decoded += QChar::ReplacementCharacter;
        fault(units);
    }
    const QByteArray utf8 = decoded.toUtf8();
    out.encoding = quill::Encoding::Utf8;
    applyRules(out, std::string_view(utf8.constData(), std::size_t(utf8.size())), capacity);
}

}  // namespace

EncodedText loadTextAs(const QString& path, qsizetype capacity, quill::Encoding requested,
                       Reading reading)
{
    return decodeText(readRaw(path, capacity), capacity, requested, reading);
}

EncodedText decodeText(const QByteArray& raw, qsizetype capacity, quill::Encoding requested, Reading reading)
{
    const std::string_view file(raw.constData(), std::size_t(raw.size()));
    EncodedText out;
    out.fileSize = file.size();
    if (reading.utf16 && requested == quill::Encoding::Auto) {
        out.utf16 = utf16Order(file);
        if (out.utf16 != Utf16::None) {
            loadUtf16(out, file, capacity);
            return out;
        }
    }
    const auto byteAt = [&file](std::size_t i) { return char16_t(static_cast<unsigned char>(file[i])); };
    // The load rules stop at the first NUL, so the guess and the check look no further either.
    std::string_view bytes = file;
    if (const void* nul = std::memchr(file.data(), 0, file.size())) {
        out.nulAt = std::size_t(static_cast<const char*>(nul) - file.data());
        out.nulLine = lineOf(*out.nulAt, byteAt);
        bytes = file.substr(0, *out.nulAt);
    }
    const quill::Detected detected = quill::detectEncoding(bytes, requested, reading.check);
    out.encoding = detected.encoding;
    out.invalid = detected.invalid;
    if (out.invalid.count > 0)
        out.invalidLine = lineOf(out.invalid.first, byteAt);
    applyRules(out, bytes, capacity);
    return out;
}

QByteArray toUtf16(const QByteArray& utf8, Utf16 order)
{
    QStringEncoder encoder(order == Utf16::BigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::WriteBom);
    // The text's own U+FEFF, which came after the file's mark, is text: QString::fromUtf8 would
    // take it for a mark and drop it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return encoder.encode(decoder.decode(utf8));
}

}  // namespace files
