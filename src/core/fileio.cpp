#include "core/fileio.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tanko {

namespace {

QString describe(const QFileDevice& file)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

bool readWholeFile(const QString& path, QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, describe(file));
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, describe(file));
        return false;
    }
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, describe(file));
        return false;
    }
    // Flush before commit: QSaveFile only remembers write errors of its own
    // writeData, so a failure while emptying the buffer (disk full, size
    // limit) would otherwise commit a cut-off file over the good one.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        setError(error, describe(file));
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace tanko
