// Reading a file into the source pane's form and writing results. Failures throw
// platform::UserError with the text the error box shows.
#pragma once

#include <QByteArray>
#include <QString>

namespace files {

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

}  // namespace files
