#include "gui/icons.h"

#include <QImageReader>

namespace tanko::icons {

QPixmap pngResource(const QString& path)
{
    // Read as the PNG it is: a reader left to tell the format asks every
    // image plugin, which loads them all, and that cost the window's first
    // paint some milliseconds.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon layers()
{
    return {pngResource(QStringLiteral(":/icons/layers.png"))};
}

QIcon floppyDisk()
{
    return {pngResource(QStringLiteral(":/icons/floppy-disk.png"))};
}

QIcon printer()
{
    return {pngResource(QStringLiteral(":/icons/printer.png"))};
}

QPixmap magnifyingGlass(const QSize& size)
{
    return QIcon(pngResource(QStringLiteral(":/icons/magnifying-glass.png"))).pixmap(size);
}

} // namespace tanko::icons
