// Reading a novel file as code page 949 or UTF-8, the encoding told or found from its bytes.
#pragma once

#include "convert/encoding.h"

#include <QByteArray>
#include <QString>

namespace files {

struct EncodedText {
    QByteArray text;           // with the load rules of its encoding applied
    quill::Encoding encoding;  // Cp949 or Utf8, never Auto
};

// As loadText, with the same errors. Code page 949 text comes out byte for byte as loadText
// gives it; UTF-8 text keeps a CR or LF after a multi-byte character a line break.
EncodedText loadTextAs(const QString& path, qsizetype capacity, quill::Encoding requested);

}  // namespace files
