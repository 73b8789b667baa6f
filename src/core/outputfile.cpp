#include "core/outputfile.h"

#include "core/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tanko {

bool writeFileOrDevice(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return writeFileAtomically(path, bytes, error);
    // Unbuffered, so a failing write reports its own reason (no space on
    // /dev/full, a reader that went away) instead of a later flush's.
    QFile device(path);
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || device.write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), device.errorString());
        return false;
    }
    return true;
}

} // namespace tanko
