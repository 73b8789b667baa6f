// Program start-up: regional settings, application title, main window, the
// two chooser windows, event loop.
#include "core/regional.h"
#include "tanko/version.h"
#include "gui/errorguard.h"
#include "gui/windows.h"
#include "spooler/cups/cupsprinter.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QString::fromLatin1(tanko::kProgramName));
    QApplication::setApplicationDisplayName(QString::fromLatin1(tanko::kProgramTitle));
    tanko::GuardedApplication app(argc, argv);

    // Read once; every parse and format of amounts and dates uses this copy.
    const tanko::RegionalSettings regional = tanko::RegionalSettings::fromLocale(QLocale::system());

    // The window lists the printers while it is built: a scheduler that does
    // not answer holds it back a second at most (the box then keeps the data
    // file's printer name, and printing asks the scheduler again).
    tanko::CupsPrinter printer({}, std::chrono::seconds(1));
    tanko::TankoWindows windows(printer, QCoreApplication::applicationDirPath(), regional,
                                [] { return QDateTime::currentDateTime(); });
    printer.setTimeLimit(tanko::CupsPrinter::kDefaultTimeLimit);

    windows.FormMain.show();
    return app.exec();
}
