// Files and rights that only some systems have, for tests that need them.
#pragma once

#include <QFile>
#include <QString>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tanko::testfs {

// Makes a FIFO at path; false where there are none (Windows).
inline bool makeFifo(const QString& path)
{
#ifdef _WIN32
    (void)path;
    return false;
#else
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#endif
}

// Whether permissions hold this process back: not for root, and not on
// Windows, whose access lists Qt's permission bits do not reach.
inline bool permissionsApply()
{
#ifdef _WIN32
    return false;
#else
    return ::geteuid() != 0;
#endif
}

} // namespace tanko::testfs
