#include "core/fileio.h"

#include "core/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tanko {

namespace {

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString describe(const QFileDevice& file)
{
    return QStringLiteral("%1: %2").arg(nativeName(file.fileName()), file.errorString());
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString tooLarge(const QString& path, qint64 size, qint64 maxBytes)
{
    return msg::fileTooLarge(nativeName(path), size, maxBytes);
}

// Writes all of bytes, or fails with the system's reason. One write can stop
// short without an error (the disk filled up part-way); only the next one
// then reports why.
bool writeAll(QFileDevice& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

bool checkReadableFile(const QString& path, qint64 maxBytes, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        setError(error, msg::noSuchFile(nativeName(path)));
        return false;
    }
    if (info.isDir()) {
        setError(error, msg::folderNotFile(nativeName(path)));
        return false;
    }
    if (!info.isFile()) {
        setError(error, msg::notRegularFile(nativeName(path)));
        return false;
    }
    if (info.size() > maxBytes) {
        setError(error, tooLarge(path, info.size(), maxBytes));
        return false;
    }
    return true;
}

bool readWholeFile(const QString& path, QByteArray& bytes, QString* error, qint64 maxBytes)
{
    if (!checkReadableFile(path, maxBytes, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, describe(file));
        return false;
    }
    // One byte more than allowed tells a file that grew since the check.
    QByteArray read = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        setError(error, describe(file));
        return false;
    }
    if (read.size() > maxBytes) {
        setError(error, tooLarge(path, file.size(), maxBytes));
        return false;
    }
    bytes = std::move(read);
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // Unbuffered: a failure while Qt empties its buffer (disk full, size
    // limit) is reported without the system's reason, and QSaveFile would
    // even commit the cut-off file over the good one. Written directly, the
    // failing write itself carries the reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setError(error, describe(file));
        return false;
    }
    if (!writeAll(file, bytes) || !file.flush() || !file.commit()) {
        setError(error, describe(file));
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace tanko
