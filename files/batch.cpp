#include "files/batch.h"

#include "files/fileio.h"
#include "platform/paths.h"
#include "files/texts.h"

namespace files {

QString runDrop(BatchHost& host, const QStringList& names)
{
    const bool batch = names.size() > 1;
    QString summary;
    for (const QString& path : names) {
        host.processEvents();
        if (host.quitting())
            break;
        const QString name = platform::fileNameOf(path);
        if (!isExistingFile(path)) {
            host.setCurrentFile(path);
            if (batch)
                summary += notAFileLine(name);
            break;
        }
        host.load(path);
        if (!batch) {
            if (host.autoConvert())
                host.convert();
            continue;
        }
        if (host.convert()) {
            // With automatic saving on, the conversion has saved already.
            if (!host.autoSave())
                host.simpleSave();
            summary += savedLine(name);
        } else {
            summary += failedLine(name, host.statusText());
        }
    }
    return summary;
}

}  // namespace files
