// Removing a temporary file when the program is interrupted: the operating
// system's part. interruptcleanup_posix.cpp and interruptcleanup_windows.cpp
// implement it.
#pragma once

#include <QString>

namespace tanko::platform {

// Arranges that file and then its folder are removed when the program is
// ended by an interrupt (Ctrl+C, a terminal closing, a polite kill), which
// would otherwise skip the destructors that remove them at a normal exit.
// An interrupt the program already handles or ignores is left alone. Only
// the last folder given is looked after.
void removeOnInterrupt(const QString& folder, const QString& file);

} // namespace tanko::platform
