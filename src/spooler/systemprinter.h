// The raw printer channel of the system the program is built for; CMake
// builds and links the matching layer as tanko_spooler.
#pragma once

#ifdef _WIN32
#include "spooler/windows/windowsprinter.h"
namespace tanko {
using SystemPrinter = WindowsPrinter;
}
#else
#include "spooler/cups/cupsprinter.h"
namespace tanko {
using SystemPrinter = CupsPrinter;
}
#endif
