// The receipt data file "defdata.str": one value per line, each identified by
// its line number only (a line per field of the form, see
// engine/formfields.h). Everything here works on an
// IFormValues / IFormEditor, so the window and the headless print command
// share one reader and one writer.
#pragma once

#include "engine/formvalues.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tanko {

inline constexpr char kDataFileName[] = "defdata.str";
// Message of the "Error" box for every failure to write or copy the file.
inline constexpr char kDataFileError[] = "Tidak dapat mengakses data file..";

// The lines written on the first start.
std::vector<std::string> defaultDataLines(const std::string& firstPrinter);

// The lines for the current state of a form.
std::vector<std::string> serializeForm(const IFormValues& form);
// Each line followed by CR LF.
QByteArray encodeDataLines(const std::vector<std::string>& lines);
// Lines end at CR LF, LF or CR; a missing last line end is accepted; an
// empty buffer is one empty line. At most maxLines are returned.
std::vector<std::string> splitDataLines(const QByteArray& bytes, std::size_t maxLines = SIZE_MAX);
// Applies lines by number; markers and lines past the table are ignored; a
// check box is checked only by a line of exactly "1". Controls whose line is
// missing keep their content.
void applyDataLines(const std::vector<std::string>& lines, IFormEditor& form);

// The form as it stands before any data file is read: every edit shows its
// own name cut to its maximum length, except the ones emptied at creation,
// all boxes unchecked, and the printer box on the first installed printer
// (its design text, its name, when there is none).
void applyStartupState(IFormEditor& form, const std::vector<std::string>& printers = {});

// Reads a data file and applies it to the form exactly as start-up does.
// Anything but a regular file of at most kMaxDataFileBytes is refused
// unread. On failure the form is untouched and error (if given) says why.
bool loadDataFile(const QString& path, IFormEditor& form, QString* error);

// Empty for an empty folder (no data folder at all, kNoDataFolder).
QString dataFilePath(const QString& dataFolder);

// Writes whole or not at all: a temporary file in the same folder replaces
// the target only once everything is on disk.
bool writeDataFile(const QString& path, const std::vector<std::string>& lines, QString* error);

// Copies a file over another, replacing it atomically and giving the copy the
// source's modification time.
bool copyReplacing(const QString& from, const QString& to, QString* error);

// Save: writes the form to "defdata.str" in the data folder.
bool saveReceiptData(const QString& dataFolder, const IFormValues& form, QString* error);

enum class LoadResult {
    Loaded,
    CreateFailed, // no file, and the default one could not be written
    Refused,      // the file is not a regular file, or far too large for one
    ReadFailed,   // the file is there but could not be read
};

// Open: creates the default file when it is missing, then applies the file.
LoadResult loadReceiptData(const QString& dataFolder, IFormEditor& form, const std::string& firstPrinter,
                           QString* error = nullptr);

} // namespace tanko
