// Windows has no sticky shared folders, and links there need rights that a
// hostile user of the same machine does not have: paths are used as given.
#include "core/platform/outputtarget.h"

#include "core/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace tanko::platform {

OutputTarget findOutputTarget(const QString& path)
{
    const QFileInfo info(path);
    OutputTarget target;
    target.path = path;
    if (!info.exists())
        target.kind = OutputTarget::Kind::Absent;
    else if (info.isDir())
        target.kind = OutputTarget::Kind::Folder;
    else if (info.isFile())
        target.kind = OutputTarget::Kind::File;
    else
        target.kind = OutputTarget::Kind::Device;
    return target;
}

bool writeIntoDevice(const OutputTarget& target, const QByteArray& bytes, QString* error)
{
    // Unbuffered, so a failing write reports its own reason instead of a
    // later flush's.
    QFile device(target.path);
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || device.write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target.path), device.errorString());
        return false;
    }
    return true;
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeFileAtomically(path, bytes, error);
}

bool reopenClosedStandardOutput()
{
    // The C runtime opens standard output in text mode, which would write
    // every line feed of a receipt as CR LF: receipts are bytes.
    if (_fileno(stdout) < 0)
        return false;
    _setmode(_fileno(stdout), _O_BINARY);
    return false;
}

} // namespace tanko::platform
