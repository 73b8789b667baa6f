// The program's three windows started on a printer, in a temporary data
// folder with a fixed clock and fixed regional settings: the base of the
// chooser and live-preview tests.
#pragma once

#include "test_main_support.h"

#include "gui/windows.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

class ProgramWindowsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QDateTime now{QDate(2025, 12, 13), QTime(9, 5, 7)};
    std::unique_ptr<tanko::TankoWindows> windows;

    tanko::TankoWindows& start(tanko::IRawPrinter& printer)
    {
        windows = std::make_unique<tanko::TankoWindows>(
            printer, dir.path(), tanko::RegionalSettings{QChar(','), QChar('.'), QChar('/'), QChar(':')},
            [this] { return now; });
        withModals([this] { windows->FormMain.show(); });
        return *windows;
    }
};
