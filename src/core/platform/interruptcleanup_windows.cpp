#include "core/platform/interruptcleanup.h"

#include <string>

#include <windows.h>

namespace tanko::platform {

namespace {

// Windows has no signals for this: a console program is told of Ctrl+C,
// Ctrl+Break and its console window closing by a control handler, which
// runs on a thread of its own and may call anything. A program without a
// console (the window) gets no such event; it is ended without warning or
// closes normally.
std::wstring g_folderPath;
std::wstring g_filePath;

BOOL WINAPI removeOnControlEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        ::DeleteFileW(g_filePath.c_str());
        ::RemoveDirectoryW(g_folderPath.c_str());
        break;
    default:
        break;
    }
    // Not handled: the next handler (by default, ending the process) runs.
    return FALSE;
}

} // namespace

void removeOnInterrupt(const QString& folder, const QString& file)
{
    // The paths are in place before the handler that reads them, on its own
    // thread, is installed (once; the temporary folder is made once).
    g_folderPath = folder.toStdWString();
    g_filePath = file.toStdWString();
    static const bool installed = ::SetConsoleCtrlHandler(removeOnControlEvent, TRUE) != 0;
    (void)installed;
}

} // namespace tanko::platform
