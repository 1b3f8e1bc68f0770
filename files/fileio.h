// Reading a file into the source pane's form and writing results. Failures throw
// platform::UserError with the text the error box shows.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace files {

// Bytes one text pane holds at most; more raises "Text exceeds memo capacity". Both panes
// full, with their line indexes, stay far below the memory of the machines we run on.
constexpr qsizetype kTextCapacity = qsizetype(512) * 1024 * 1024;

// The whole file with the load rules applied. A file larger than capacity is refused
// ("Text exceeds memo capacity") before it is read whole.
QByteArray loadText(const QString& path, qsizetype capacity);

// Writes the bytes completely or not at all: through a temporary file in the target's
// folder that replaces the target only when complete. An existing target that is not a
// regular file (a device, a pipe) is written directly.
void writeFile(const QString& path, const QByteArray& bytes);

// The folder of the source, "[S]", then the source's file name.
QString simpleSaveTarget(const QString& sourcePath);

// Deletes the file for good; false when it is gone, read-only or cannot be deleted.
bool deleteFile(const QString& path);

// True when the path names an existing file that is not a folder.
bool isExistingFile(const QString& path);

// How writeFile hands the bytes to the open file; returns the count written. Fewer than
// all (or -1) fails the save with "Stream write error". A seam for tests that need a
// write failing part-way; an empty function restores the plain write.
using WriteFn = std::function<qint64(QIODevice& device, const QByteArray& bytes)>;
void setWriteFn(WriteFn fn);

}  // namespace files
