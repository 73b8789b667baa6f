// Whole-file reads and all-or-nothing writes for the program's data files.
#pragma once

#include <QByteArray>
#include <QString>

namespace tanko {

// Reads the whole file; on failure error (if given) names the file and why.
bool readWholeFile(const QString& path, QByteArray& bytes, QString* error);

// Writes whole or not at all: a temporary file in the same folder replaces
// the target only once everything is on disk. On failure the previous file
// stays as it was and error (if given) names the file and why.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

} // namespace tanko
