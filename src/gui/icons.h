// Pictures of the main window's buttons, drawn in code so the program needs
// no image files of its own.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace tanko::icons {

QIcon layers();     // menu
QIcon floppyDisk(); // save
QIcon printer();    // print
QPixmap magnifyingGlass(const QSize& size);

} // namespace tanko::icons
