// Where the operator's files live: the receipt data file, the grade file and
// the "tkodata" folder of named copies. An unpacked copy of the program keeps
// them beside the executable, as a portable program; an installed program,
// whose folder belongs to the system, keeps them in the user's own data
// folder. The choice is made once at start-up.
#pragma once

#include <QString>

namespace tanko {

struct DataFolder {
    QString path;
    // True when the files stay beside the executable.
    bool besideProgram = false;
};

// The rule itself, with the facts passed in so that every case can be tried:
// the executable's folder when the program may write there, else userFolder.
DataFolder chooseDataFolder(const QString& programFolder, bool programFolderWritable, const QString& userFolder);

// Whether the current user may create files in the folder (a read-only
// mount counts as not writable, whoever asks).
bool isWritableFolder(const QString& folder);

// Qt's application data location for the program's name, whatever the name
// of the running program (~/.local/share/TANKO for tanko and tanko-struk).
QString userDataFolder();

// The rule applied to this process: the executable's folder, unless it is not
// writable or is the system folder the program was built to be installed in
// (where even root must not leave data), else userDataFolder(). Needs the
// application object.
DataFolder locateDataFolder();

// Creates the user's data folder and its "tkodata" folder when they are
// missing; the folder beside the executable is left as the operator keeps it.
// Returns false when they cannot be made (saving then reports the failure).
bool prepareDataFolder(const DataFolder& folder);

// A data file named on a command line: a bare name that is not in the current
// folder ("defdata.str") is taken from the data folder; anything else as given.
QString resolveDataFile(const QString& name, const QString& dataFolder);

} // namespace tanko
