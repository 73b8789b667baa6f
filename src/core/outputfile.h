// Where the command line writes a receipt's bytes: a file or a device.
#pragma once

#include <QByteArray>
#include <QString>

namespace tanko {

// Symbolic links are followed, except one that another user made in a
// sticky folder everyone may write to (the system's temporary folder): that
// one is refused, since its maker would choose the file written. An
// existing path that is not a regular file (a printer's device node, a FIFO,
// /dev/stdout on a pipe) is written straight into, as a device is fed:
// replacing it would turn the device into a plain file. Anything else is
// replaced whole or not at all, never through a link made meanwhile. On
// failure error (if given) names the file and the reason.
bool writeFileOrDevice(const QString& path, const QByteArray& bytes, QString* error);

} // namespace tanko
