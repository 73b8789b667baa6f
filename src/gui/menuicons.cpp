/*
 * Builds each icon on request from a PNG named by its Qt resource path.
 */
#include "gui/menuicons.h"

#include "gui/icons.h"

#include <QString>

namespace tanko::icons {

QIcon openFolder()
{
    return {pngResource(QStringLiteral(":/icons/open-folder.png"))};
}

QIcon saveAs()
{
    return {pngResource(QStringLiteral(":/icons/save-as.png"))};
}

} // namespace tanko::icons
