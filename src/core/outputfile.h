// Where the command line writes a receipt's bytes: a file or a device.
#pragma once

#include <QByteArray>
#include <QString>

namespace tanko {

// An existing path that is not a regular file (a printer's device node, a
// FIFO, /dev/stdout on a pipe) is written straight into, as a device is fed:
// replacing it would turn the device into a plain file. Anything else is
// written by writeFileAtomically, whole or not at all. On failure error (if
// given) names the file and the system's reason.
bool writeFileOrDevice(const QString& path, const QByteArray& bytes, QString* error);

} // namespace tanko
