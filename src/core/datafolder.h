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

// Why a data file has no folder: the program's folder was not writable and
// there is no user folder either (see userDataFolder). An empty data folder
// stands for this case; it never means the current folder.
inline constexpr char kNoDataFolder[] =
    "No folder for the data files: the program's folder is not writable, and neither XDG_DATA_HOME nor HOME "
    "names an absolute folder.";

// The user's data folder for the program's name, whatever the name of the
// running program. On Windows Qt's application data location (under
// %APPDATA%); elsewhere $XDG_DATA_HOME/TANKO, else ~/.local/share/TANKO
// (the same for tanko and tanko-struk). A relative XDG_DATA_HOME or HOME is
// ignored, as the XDG rule says: it would depend on the current folder.
// Empty when there is no absolute folder to use.
QString userDataFolder();

// The rule applied to this process: the executable's folder, unless it is not
// writable or is the system folder the program was built to be installed in
// (where even root must not leave data), else userDataFolder(). Needs the
// application object.
DataFolder locateDataFolder();

// Creates the user's data folder and its "tkodata" folder when they are
// missing; the folder beside the executable is left as the operator keeps it.
// Returns false when they cannot be made, or there is no folder (saving then
// reports the failure).
bool prepareDataFolder(const DataFolder& folder);

// A data file named on a command line: a bare name that is not in the current
// folder ("defdata.str") is taken from the data folder, when there is one;
// anything else as given. The name as platform::fromNativeName gives it: a
// file whose name is no UTF-8 is looked for under its own bytes.
QString resolveDataFile(const QString& name, const QString& dataFolder);

} // namespace tanko
