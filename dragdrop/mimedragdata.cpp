#include "dragdrop/dragdata.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

namespace dragdrop {

std::optional<QStringList> MimeDragData::fileList() const
{
    if (!mime_ || !mime_->hasUrls())
        return std::nullopt;
    QStringList names;
    for (const QUrl& url : mime_->urls())
        if (url.isLocalFile())
            names << QDir::toNativeSeparators(url.toLocalFile());
    if (names.isEmpty())
        return std::nullopt;
    return names;
}

std::optional<QString> MimeDragData::text(const QString& format) const
{
    if (!mime_)
        return std::nullopt;
    const QString native = QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(format);
    if (mime_->hasFormat(native)) {
        // Windows hands an ANSI text ending at its first NUL.
        QByteArray bytes = mime_->data(native);
        const qsizetype end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
        return QString::fromLocal8Bit(bytes);
    }
    if (format == QStringView(UrlFormat) && mime_->hasUrls()) {
        for (const QUrl& url : mime_->urls())
            if (!url.isLocalFile() && url.isValid() && !url.isEmpty())
                return url.toString();
    }
    return std::nullopt;
}

}  // namespace dragdrop
