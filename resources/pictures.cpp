#include "resources/pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace resources {
namespace {

const char* const kToolFiles[kToolPictureCount] = {
    "0-open-folder", "1-floppy", "2-folder", "3-magic-wand",
    "4-purple-box", "5-red-cross", "6-orange-floppy", "7-microchip",
};

QIcon render(const QString& file)
{
    QSvgRenderer svg(file);
    QIcon icon;
    if (!svg.isValid())
        return icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon toolPicture(int index)
{
    if (index < 0 || index >= kToolPictureCount)
        return {};
    return render(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(kToolFiles[index])));
}

QIcon programIcon()
{
    return render(QStringLiteral(":/pictures/quillmend.svg"));
}

}  // namespace resources
