// tanko-struk: prints one receipt from a receipt data file without a window,
// for scripting, batch printing and checking receipts.
#include "core/logofolder.h"
#include "core/platform/console.h"
#include "core/platform/outputtarget.h"
#include "engine/rawprinter.h"
#include "programs/printerlist.h"
#include "programs/strukjournal.h"
#include "programs/strukoptions.h"
#include "programs/strukoutput.h"
#include "programs/strukpictures.h"
#include "programs/strukprint.h"
#include "programs/struksend.h"
#include "programs/strukusage.h"
#include "spooler/printers.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <exception>
#include <memory>
#include <string>

namespace {

using tanko::struk::kOk;
using tanko::struk::kPrintFailed;
using tanko::struk::kUsage;
using tanko::struk::Options;
using tanko::struk::printersFor;
using tanko::struk::report;
using tanko::struk::UsageError;
using tanko::struk::writeStandardText;

static_assert(tanko::struk::kDefaultWaitSeconds == tanko::kJobFollowLimit.count(),
              "--wait without a number follows a job as long as the choosers do");
static_assert(tanko::struk::kDefaultSpoolerSeconds == tanko::kSpoolerTimeLimit.count(),
              "without --spooler-timeout the spooler has its usual time");

// --journal-list, --journal-summary, --journal-export.
int answerJournalQuery(const Options& o)
{
    const tanko::struk::JournalAnswer a = tanko::struk::answerJournalQuery(*o.query, tanko::struk::journalPathOf(o));
    if (!a.error.empty())
        report(a.error);
    std::string error;
    if (!a.text.empty() && !writeStandardText(a.text, error)) {
        report(error);
        return kPrintFailed;
    }
    return a.status;
}

int listPrinters(const Options& o)
{
    std::string error;
    std::string named;
    if (!o.dataFile.empty()) {
        const auto printerName = tanko::struk::printerNamedIn(o.dataFile, error);
        if (!printerName) {
            report(error);
            return kUsage;
        }
        named = *printerName;
    }
    const auto printer = printersFor(o);
    const std::string list = tanko::struk::printerListing(*printer, named);
    if (!printer->listFailure().empty()) {
        report(printer->listFailure());
        return kPrintFailed;
    }
    if (!writeStandardText(list, error)) {
        report(error);
        return kPrintFailed;
    }
    return kOk;
}

int run(const Options& o)
{
    if (o.reprint)
        return tanko::struk::reprint(o);
    if (o.query)
        return answerJournalQuery(o);
    if (o.listPrinters)
        return listPrinters(o);
    return tanko::struk::printDataFile(o);
}

QtMessageHandler qtHandler = nullptr;

// A command prints only its own messages, and writes them itself. Qt's
// remarks about its surroundings (no XDG_RUNTIME_DIR for root, cron or a
// service; a plugin's notes) are dropped; its critical and fatal messages
// still go out.
void keepQtQuiet(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    if (qtHandler)
        qtHandler(type, context, message);
    else
        tanko::platform::writeText(tanko::platform::StandardStream::Error,
                                   qFormatLogMessage(type, context, message).toStdString() + "\n");
}

} // namespace

int main(int argc, char** argv)
{
    qtHandler = qInstallMessageHandler(keepQtQuiet);
    // Started with standard output closed, the next file opened would get its
    // descriptor, and "--output -" would write the receipt into that file.
    tanko::struk::setStandardOutputClosed(tanko::platform::reopenClosedStandardOutput());
    // The options are read on a plain application (Windows gives the
    // command line as typed through it).
    auto app = std::make_unique<QCoreApplication>(argc, argv);

    try {
        const Options options = tanko::struk::parse(tanko::struk::commandLine(argc, argv));
        if (options.help) {
            std::string error;
            if (!writeStandardText(tanko::struk::helpText(), error)) {
                report(error);
                return kPrintFailed;
            }
            return kOk;
        }
        // What a killed tanko-struk or window left of the logo's private
        // folder goes when this run may make one: reading the temporary
        // folder costs every other run time for nothing.
        if (options.logo)
            tanko::removeAbandonedLogoFolders();
        // Only a logo to decode or a preview to draw needs Qt's GUI
        // application: loading it, setting it up and tearing it down (fonts
        // above all) cost the command more than printing a receipt does.
        if (options.logo || options.preview) {
            const tanko::struk::Pictures& pictures = tanko::struk::pictures();
            app.reset();
            app.reset(pictures.application(argc, argv));
        }
        return run(options);
    } catch (const UsageError& e) {
        // One line, and where the rest is: the whole help would scroll the
        // error out of a small console.
        report(e.message);
        tanko::platform::writeText(tanko::platform::StandardStream::Error, tanko::struk::usageHint());
        return kUsage;
    } catch (const std::exception& e) {
        report(e.what());
        return kPrintFailed;
    }
}
