// Small pictures of the window menu's file commands, drawn in code like the
// buttons' pictures.
#pragma once

#include <QIcon>

namespace tanko::icons {

QIcon openFolder(); // open
QIcon saveAs();     // save under a new name

} // namespace tanko::icons
