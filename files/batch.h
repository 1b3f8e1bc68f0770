// The names of one drop: several are loaded, converted and saved one after another; one
// opens like the open command. The window does the work through BatchHost.
#pragma once

#include <QString>
#include <QStringList>

namespace files {

class BatchHost {
public:
    virtual ~BatchHost() = default;

    virtual void processEvents() = 0;
    // The window has been closed: the program is ending.
    virtual bool quitting() const = 0;
    // Only for a name that is no file; load() sets the path itself.
    virtual void setCurrentFile(const QString& path) = 0;
    // The file load; throws platform::UserError and leaves the current path as it was.
    virtual void load(const QString& path) = 0;
    virtual bool autoConvert() const = 0;  // read before every file
    virtual bool autoSave() const = 0;
    virtual bool convert() = 0;
    virtual void simpleSave() = 0;
    virtual QString statusText() const = 0;
};

// Handles the names in order and returns the summary (empty for a single name). Stops
// before the next name once the host is quitting, and after the first name that is not a
// file. Errors of a load or a save end the run and propagate.
QString runDrop(BatchHost& host, const QStringList& names);

}  // namespace files
