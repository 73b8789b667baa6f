// Whole-file reads and all-or-nothing writes for the program's data files.
#pragma once

#include <QByteArray>
#include <QString>

namespace tanko {

// The program's own files (receipt data, grade list) are a few KB; anything
// far larger was handed over by mistake or on purpose and is not read.
inline constexpr qint64 kMaxDataFileBytes = qint64(1024) * 1024;

// Whether path names a regular file of at most maxBytes, checked before it is
// opened: a FIFO or a device would block or never end. On refusal error (if
// given) names the file and why.
bool checkReadableFile(const QString& path, qint64 maxBytes, QString* error);

// Reads the whole file after checkReadableFile; never more than maxBytes,
// even when the file grows while it is read. On failure error (if given)
// names the file and why.
bool readWholeFile(const QString& path, QByteArray& bytes, QString* error, qint64 maxBytes = kMaxDataFileBytes);

// Writes whole or not at all: a temporary file in the same folder replaces
// the target only once everything is on disk. On failure the previous file
// stays as it was and error (if given) names the file and why, in the
// system's words.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

} // namespace tanko
