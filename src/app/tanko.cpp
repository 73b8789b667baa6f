// Program start-up: regional settings, application title, main window, the
// two chooser windows, event loop.
#include "app/core/regional.h"
#include "app/gui/errorguard.h"
#include "app/gui/windows.h"
#include "print/cups/cupsprinter.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("TANKO"));
    QApplication::setApplicationDisplayName(QStringLiteral("TANKO 25.0"));
    tanko::GuardedApplication app(argc, argv);

    // Read once; every parse and format of amounts and dates uses this copy.
    const tanko::RegionalSettings regional = tanko::RegionalSettings::fromLocale(QLocale::system());

    tanko::CupsPrinter printer;
    tanko::TankoWindows windows(printer, QCoreApplication::applicationDirPath(), regional,
                                [] { return QDateTime::currentDateTime(); });

    windows.FormMain.show();
    return app.exec();
}
