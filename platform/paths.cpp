#include "platform/paths.h"

namespace platform {
namespace {

qsizetype lastSeparator(const QString& path)
{
#ifdef Q_OS_WIN
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == u'\\' || c == u'/' || c == u':')
            return i;
    }
    return -1;
#else
    return path.lastIndexOf(u'/');
#endif
}

}  // namespace

QString fileNameOf(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString folderOf(const QString& path)
{
    return path.left(lastSeparator(path) + 1);
}

}  // namespace platform
