// A file named on the command line, read as the companion reads every file: by the exact bytes
// of its name, in the encoding asked for or found, with what the text cannot show told.
#pragma once

#include "cli/args.h"
#include "text/encoding.h"
#include "files/encodedload.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <ostream>
#include <string>

namespace cli {

// A name as given: its bytes are what the system opens, even when they are no UTF-8.
struct Name {
    QByteArray bytes;
    bool text;     // the bytes survive a QString, which the file layer's usual forms take
    QString path;  // for messages, and the file layer when text
    explicit Name(const std::string& argument);
};

// The file that one input's result is written to: -o's PATH, else beside the input, "[S]" +
// its name; a book's name has ".epub" in place of the extension. None when nothing is written
// to a file (standard output, --chapters, --explain).
std::optional<Name> outputOf(const std::string& argument, const Args& args);

// Writes the bytes to the named file completely or not at all, as the file layer writes.
void writeTo(const Name& target, const QByteArray& bytes);

// When the named file was last changed; invalid when it cannot be told.
QDateTime lastModified(const Name& file);

// The file's text with the load rules applied; UTF-16 with its mark is read under Auto, and
// the bytes not valid in the encoding read are counted.
files::EncodedText readSource(const Name& file, quill::Encoding requested);

// What the result cannot show: bytes that are no character, and text after a NUL byte.
void tellLoad(const std::string& name, const files::EncodedText& loaded, std::ostream& err);

}  // namespace cli
