// Program start-up: regional settings, application title, main window, the
// two chooser windows, event loop.
#include "core/regional.h"
#include "tanko/version.h"
#include "gui/errorguard.h"
#include "gui/windows.h"
#include "spooler/systemprinter.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QString::fromLatin1(tanko::kProgramName));
    QApplication::setApplicationDisplayName(QString::fromLatin1(tanko::kProgramTitle));
    tanko::GuardedApplication app(argc, argv);

    // Read once; every parse and format of amounts and dates uses this copy.
    const tanko::RegionalSettings regional = tanko::RegionalSettings::fromLocale(QLocale::system());

    tanko::SystemPrinter printer;
    tanko::TankoWindows windows(printer, QCoreApplication::applicationDirPath(), regional,
                                [] { return QDateTime::currentDateTime(); });

    windows.FormMain.show();
    return app.exec();
}
