#include "core/logo.h"

#include <QString>

// Resources of a static library are only linked in when referenced by name.
static void initDefaultLogoResource()
{
    Q_INIT_RESOURCE(default_logo);
}

namespace tanko {

QImage builtInLogo()
{
    static const bool registered = (initDefaultLogoResource(), true);
    (void)registered;
    return QImage(QStringLiteral(":/tanko/default-logo.png"));
}

} // namespace tanko
