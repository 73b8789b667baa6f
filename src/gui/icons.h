// Pictures of the main window's buttons: SVG drawings (src/gui/icons/) made
// PNG resources of the program at build time.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tanko::icons {

// One of these PNG resources (":/icons/...") as a picture.
QPixmap pngResource(const QString& path);

QIcon layers();     // menu
QIcon floppyDisk(); // save
QIcon printer();    // print
QPixmap magnifyingGlass(const QSize& size);

} // namespace tanko::icons
