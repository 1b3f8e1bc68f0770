// Reading a novel file as code page 949 or UTF-8, the encoding told or found from its bytes.
#pragma once

#include "text/encoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace files {

enum class Utf16 { None, LittleEndian, BigEndian };

// What a caller asks of the load beyond the text.
struct Reading {
    bool check = false;  // count the bytes that are not valid in the encoding read
    bool utf16 = false;  // with Auto, read a file with a UTF-16 byte-order mark as UTF-16
};

struct EncodedText {
    QByteArray text;           // with the load rules of its encoding applied
    quill::Encoding encoding = quill::Encoding::Cp949;  // or Utf8, never Auto
    Utf16 utf16 = Utf16::None;  // read from UTF-16: text is its UTF-8, to be written back so
    // Where the file's bytes are not valid in its encoding (when checked); offsets in the
    // file. Faulty UTF-16 becomes U+FFFD, every other byte is kept as it is.
    quill::InvalidBytes invalid;
    std::size_t invalidLine = 0;  // the line of the first, from 1
    // The file's first NUL byte: the text ends before it.
    std::optional<std::size_t> nulAt;
    std::size_t nulLine = 0;
    std::size_t fileSize = 0;
};

// As loadText, with the same errors. Code page 949 text comes out byte for byte as loadText
// gives it; UTF-8 text keeps a CR or LF after a multi-byte character a line break.
EncodedText loadTextAs(const QString& path, qsizetype capacity, quill::Encoding requested,
                       Reading reading = {});

// The same for bytes already read (readRaw, readRawBytes).
EncodedText decodeText(const QByteArray& raw, qsizetype capacity, quill::Encoding requested, Reading reading = {});

// UTF-8 text as UTF-16 with its byte-order mark, as a file read from UTF-16 is written back.
QByteArray toUtf16(const QByteArray& utf8, Utf16 order);

}  // namespace files
