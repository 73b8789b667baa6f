#include "core/platform/interruptcleanup.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

#include <unistd.h>

namespace tanko::platform {

namespace {

// The paths as fixed C strings, for the signal handler: it may only make
// async-signal-safe calls, so nothing is built there.
char g_folderPath[4096];
char g_filePath[4096 + 256];

extern "C" void removeAndReraise(int signal)
{
    const int savedErrno = errno;
    ::unlink(g_filePath);
    ::rmdir(g_folderPath);
    errno = savedErrno;
    // The handler was reset on entry: the signal ends the process as usual
    // once this handler returns.
    ::raise(signal);
}

} // namespace

void removeOnInterrupt(const QString& folder, const QString& file)
{
    const QByteArray folderBytes = QFile::encodeName(folder);
    const QByteArray fileBytes = QFile::encodeName(file);
    if (std::size_t(folderBytes.size()) >= sizeof g_folderPath || std::size_t(fileBytes.size()) >= sizeof g_filePath)
        return;
    std::memcpy(g_folderPath, folderBytes.constData(), std::size_t(folderBytes.size()) + 1);
    std::memcpy(g_filePath, fileBytes.constData(), std::size_t(fileBytes.size()) + 1);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction handler {};
        handler.sa_handler = removeAndReraise;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &handler, nullptr);
    }
}

} // namespace tanko::platform
