// The program's three windows, made in start-up order and wired together:
// the main window, then the Format 1 and Format 2 choosers, and the print
// command that opens the chooser of the page on show.
#pragma once

#include "gui/main.h"
#include "gui/cetakstruk.h"

namespace tanko {

class TankoWindows {
public:
    TankoWindows(IRawPrinter& printer, const QString& dataFolder, const RegionalSettings& regional,
                 std::function<QDateTime()> clock);

    // The main window's print command: the Format 1 chooser when page
    // "Format 1" is showing, the Format 2 chooser otherwise.
    void bbtnCetakClick();

    PrintState state; // jml_garis and printfeed, shared by both choosers
    TFormMain FormMain;
    TFormCetak FormCetak;
    TFormCetakF2 FormCetakF2;
};

} // namespace tanko
