// Where the command line writes a receipt: the operating system's part.
// outputtarget_posix.cpp and outputtarget_windows.cpp implement it; the rest
// of the program includes no system headers for this.
#pragma once

#include <QByteArray>
#include <QString>

namespace tanko::platform {

// The file a path leads to once its symbolic links are followed.
struct OutputTarget {
    enum class Kind {
        Absent, // nothing there yet: a new file
        File,   // a regular file
        Folder,
        Device, // a device node, FIFO or socket: written straight into
    };
    QString path; // the file itself, no link (but see followLast)
    Kind kind = Kind::Absent;
    // The last link could only be followed by the system itself (a
    // /proc/self/fd entry names a pipe, not a path): path is that link.
    bool followLast = false;
    // Set when the path cannot be followed: the reason, naming the file.
    QString refusal;
};

// Follows the links at the end of path as the system would, except a link
// that another user made in a folder everyone may write to and that has the
// sticky bit (the system's temporary folder): whoever made it chose the file
// that would be written, with this program's rights. Such a link is
// followed only when it belongs to this user or to the folder's owner (the
// kernel's protected_symlinks rule, which may be switched off). Links in the
// folders along the way are the system's to follow.
OutputTarget findOutputTarget(const QString& path);

// Writes bytes into an existing device or FIFO, neither creating nor
// truncating it, and without following a link put there since
// findOutputTarget looked. On failure error names the file and the reason.
bool writeIntoDevice(const OutputTarget& target, const QByteArray& bytes, QString* error);

// Replaces path with a file holding bytes, whole or not at all: a temporary
// file beside it is renamed over it. Whatever path names at that moment is
// replaced, never followed, even a link made while the file was written. A
// file that was there keeps its permissions. On failure the previous file
// stays and error names the file and the reason.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error);

// True when the program was started with standard output closed; it is then
// opened on the null device, so that the next file opened does not take its
// place (and "--output -" does not write into that file). Standard output
// is also made to pass bytes unchanged (on Windows it would turn LF into CR LF).
bool reopenClosedStandardOutput();

} // namespace tanko::platform
