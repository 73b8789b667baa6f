// Program start-up: regional settings, application title, main window, the
// two chooser windows, event loop.
#include "app/core/regional.h"
#include "app/gui/main.h"
#include "print/cups/cupsprinter.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("TANKO"));
    QApplication::setApplicationDisplayName(QStringLiteral("TANKO 25.0"));
    QApplication app(argc, argv);

    // Read once; every parse and format of amounts and dates uses this copy.
    const tanko::RegionalSettings regional = tanko::RegionalSettings::fromLocale(QLocale::system());

    tanko::CupsPrinter printer;
    TFormMain FormMain(printer, QCoreApplication::applicationDirPath(), regional,
                       [] { return QDateTime::currentDateTime(); });

    // ---- Chooser windows ----
    // Create FormCetak (Format 1) and then FormCetakF2 (Format 2) here, after
    // the main window, and hand the print command to the main window:
    //     FormMain.setPrintCommand([&] { ... FormCetak / FormCetakF2 exec() ... });
    // The command opens FormCetak when FormMain.tabFormat1 is the current page
    // of FormMain.PageControl1, FormCetakF2 otherwise.
    // ---- end of chooser windows ----

    FormMain.show();
    return app.exec();
}
