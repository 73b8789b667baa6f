// The program's three windows started on a printer, in a temporary data
// folder with a fixed clock and fixed regional settings: the base of the
// chooser and live-preview tests, and a chooser's controls by their names.
#pragma once

#include "test_main_support.h"

#include "gui/livepreview.h"
#include "gui/tankowindows.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>

class ProgramWindowsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QDateTime now{QDate(2025, 12, 13), QTime(9, 5, 7)};
    std::unique_ptr<tanko::TankoWindows> windows;
    // The choosers' press clock: unless a test sets it, each reading is a
    // second after the last, so that presses made one after another are
    // never taken for a repeated press.
    std::chrono::steady_clock::time_point pressTime{};
    tanko::PressClock pressClock = [this] { return pressTime += std::chrono::seconds(1); };

    tanko::TankoWindows& start(tanko::IRawPrinter& printer)
    {
        windows = std::make_unique<tanko::TankoWindows>(
            printer, dir.path(), tanko::RegionalSettings{QChar(u','), QChar(u'.'), QChar(u'/'), QChar(u':')},
            [this] { return now; });
        windows->pressClock = [this] { return pressClock(); };
        shownBy([this] {
            windows->FormMain.show();
            windows->FormMain.completeStart(); // as after the first paint
        });
        return *windows;
    }
};

// Radio button i of a chooser: "rbtnModelA", "rbtnModelB", ...
inline QRadioButton* rbtnModel(const QObject& chooser, std::size_t i)
{
    const std::string name = "rbtnModel" + std::string(1, char('A' + i));
    return control<QRadioButton>(chooser, name.c_str());
}
inline QCheckBox* cbxCetakLogo(const QObject& chooser)
{
    return control<QCheckBox>(chooser, "cbxCetakLogo");
}
inline QPushButton* bbtnCetak(const QObject& chooser)
{
    return control<QPushButton>(chooser, "bbtnCetak");
}
inline QLabel* lbHasilCetak(const QObject& chooser)
{
    return control<QLabel>(chooser, "lbHasilCetak");
}
inline QLabel* lbStatusPrinter(const QObject& chooser)
{
    return control<QLabel>(chooser, "lbStatusPrinter");
}
inline QLabel* lbLogoWarning(const QObject& chooser)
{
    return control<QLabel>(chooser, "lbLogoWarning");
}

// The bytes of the receipt in a chooser's picture.
inline std::string previewBytes(const QObject& chooser)
{
    return control<tanko::LivePreview>(chooser, "preview")->preview().bytes;
}

// Checks a chooser's radio button or check box with the mouse.
inline void choose(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}
