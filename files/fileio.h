// Reading a file into the source pane's form and writing results. Failures throw
// platform::UserError with the text the error box shows.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QFileDevice;
class QIODevice;

namespace files {

// The whole file with the load rules applied. A file larger than capacity is refused
// ("Text exceeds memo capacity") before it is read whole.
QByteArray loadText(const QString& path, qsizetype capacity);

// The file's bytes as they are, with loadText's errors and refusal past capacity; the one
// reading both encodings' loads go through.
QByteArray readRaw(const QString& path, qsizetype capacity);

// What a save writes through, given the file it opened (whose fileName() is the target's
// path as the caller gave it): an open device in front of that file. Tests put one there that
// fails part-way; without it the bytes go to the file.
using WriteThrough = std::function<std::unique_ptr<QIODevice>(QFileDevice& file)>;

// Writes the bytes completely or not at all: through a new file in the target's folder that
// replaces the target only when complete (unnamed until then where the system allows, else
// named ".<name>.quillmend-XXXXXX" and removed on every failure). An existing target that is
// not a regular file (a device, a pipe) is written directly. An existing file in a folder that
// takes no new file is rewritten in place: its new length is reserved first and its old bytes
// are kept, so a failure leaves it as it was. An existing file that is read-only (no write
// permission bit, also for root) is refused with "Cannot create file". Fewer bytes taken than
// given fail with "Cannot write file", the path and the cause.
void writeFile(const QString& path, const QByteArray& bytes, const WriteThrough& through = {});

// The folder of the source, "[S]", then the source's file name.
QString simpleSaveTarget(const QString& sourcePath);

// Deletes the file for good; false when it is gone, read-only or cannot be deleted.
bool deleteFile(const QString& path);

// True when the path names an existing file that is not a folder.
bool isExistingFile(const QString& path);

// Paths as the system's bytes. A Linux name need not be UTF-8 (names in code page 949 come
// in archives made on Windows): these open exactly the bytes given, with the errors and the
// whole-or-nothing write above. Elsewhere they go through the QString forms.
QByteArray readRawBytes(const QByteArray& path, qsizetype capacity);
void writeFileBytes(const QByteArray& path, const QByteArray& bytes, const WriteThrough& through = {});
// The folder's bytes, "[S]", then the name's bytes.
QByteArray simpleSaveTargetBytes(const QByteArray& sourcePath);
// A byte path as messages show it: each component in UTF-8 when it is, else in code page 949
// where that reads, else with U+FFFD.
QString shownPath(const QByteArray& path);
// True when the path's bytes survive the round trip through QString.
bool isTextPath(const QByteArray& path);

}  // namespace files
