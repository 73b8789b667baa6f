// tanko-struk: prints one receipt from a receipt data file without a window,
// for scripting, batch printing and checking receipts.
#include "core/datafile.h"
#include "spooler/cups/cupsprinter.h"
#include "engine/layout.h"
#include "engine/memoryprinter.h"
#include "engine/recordingprinter.h"
#include "core/logo.h"
#include "core/preview.h"
#include "core/qimagedecoder.h"
#include "core/qtlogosource.h"
#include "receipts/format1/format1.h"
#include "receipts/format2/format2.h"

#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kPrintFailed = 1;
constexpr int kUsage = 2;
constexpr int kNotPrinted = 3;
constexpr int kDefaultWaitSeconds = 15;

const char* const kUsageText =
    "Usage:\n"
    "  tanko-struk --model MODEL [--logo[=FILE]] [--printer NAME | --output FILE] [--wait[=SECONDS]]\n"
    "              [--preview FILE.png] DATAFILE\n"
    "  tanko-struk --list-printers\n"
    "\n"
    "Prints one receipt from a receipt data file (defdata.str or a .tko copy).\n"
    "  --model MODEL      F1-A ... F1-H (Format 1), F2-A ... F2-D (Format 2, as the chooser offers them)\n"
    "  --logo[=FILE]      print the logo first: FILE, else the data file's logo, else the built-in logo\n"
    "  --printer NAME     print to this printer instead of the one named in the data file\n"
    "  --output FILE      write the receipt's bytes to FILE instead of printing ('-' is standard output)\n"
    "  --preview FILE.png also write a picture of the printed receipt\n"
    "  --wait[=SECONDS]   follow the job until the spooler has printed it (default 15 seconds)\n"
    "  --list-printers    list the spooler's printers, one a line\n"
    "Exit status: 0 printed (with --wait: the spooler finished the job), 1 the receipt failed part-way\n"
    "(what was sent before the failure is still printed or written) or, with --list-printers, the\n"
    "spooler could not be asked, 2 usage error or unreadable data file (nothing printed), 3 with --wait:\n"
    "the job did not finish in time or was aborted (the reason is on standard error).\n";

struct Options {
    bool listPrinters = false;
    std::string model;
    bool logo = false;
    std::string logoFile;
    std::optional<std::string> printer;
    std::optional<std::string> output;
    std::string preview;
    std::string dataFile;
    std::optional<int> waitSeconds;
};

struct UsageError {
    std::string message;
};

std::string valueOf(const std::vector<std::string>& args, std::size_t& i, const std::string& arg,
                    const std::string& name)
{
    const std::string prefix = name + "=";
    if (arg.rfind(prefix, 0) == 0)
        return arg.substr(prefix.size());
    if (i + 1 >= args.size())
        throw UsageError{name + " needs a value"};
    return args[++i];
}

Options parse(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--list-printers")
            o.listPrinters = true;
        else if (a == "--model" || a.rfind("--model=", 0) == 0)
            o.model = valueOf(args, i, a, "--model");
        else if (a == "--logo")
            o.logo = true;
        else if (a.rfind("--logo=", 0) == 0) {
            o.logo = true;
            o.logoFile = a.substr(7);
            if (o.logoFile.empty())
                throw UsageError{"--logo= needs a file name"};
        } else if (a == "--printer" || a.rfind("--printer=", 0) == 0)
            o.printer = valueOf(args, i, a, "--printer");
        else if (a == "--output" || a.rfind("--output=", 0) == 0)
            o.output = valueOf(args, i, a, "--output");
        else if (a == "--wait")
            o.waitSeconds = kDefaultWaitSeconds;
        else if (a.rfind("--wait=", 0) == 0) {
            const std::string value = a.substr(7);
            char* end = nullptr;
            const long seconds = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || seconds < 1 || seconds > 3600)
                throw UsageError{"--wait= needs a number of seconds from 1 to 3600"};
            o.waitSeconds = static_cast<int>(seconds);
        } else if (a == "--preview" || a.rfind("--preview=", 0) == 0)
            o.preview = valueOf(args, i, a, "--preview");
        else if (a == "-" || a.empty() || a[0] != '-') {
            if (!o.dataFile.empty())
                throw UsageError{"only one data file can be printed at a time"};
            o.dataFile = a;
        } else
            throw UsageError{"unknown option " + a};
    }
    if (o.listPrinters) {
        if (!o.model.empty() || !o.dataFile.empty() || o.logo || o.printer || o.output || !o.preview.empty()
            || o.waitSeconds)
            throw UsageError{"--list-printers takes no other options"};
        return o;
    }
    if (o.model.empty())
        throw UsageError{"--model is required"};
    if (o.dataFile.empty())
        throw UsageError{"the data file is missing"};
    if (o.printer && o.output)
        throw UsageError{"--printer and --output exclude each other"};
    return o;
}

tanko::ReceiptRoutine findRoutine(const std::string& id)
{
    for (const auto* models : {&tanko::format1::format1Models(), &tanko::format2::format2Layouts()})
        for (const auto& m : *models)
            if (id == m.id)
                return m.print;
    throw UsageError{"unknown model " + id + " (F1-A ... F1-H, F2-A ... F2-D; only the layouts that exist)"};
}

bool writeBytes(const std::string& target, const std::string& bytes, std::string& error)
{
    if (target == "-") {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        return static_cast<bool>(std::cout);
    }
    QSaveFile file(QString::fromStdString(target));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        error = "cannot write " + target + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

int run(const Options& o)
{
    if (o.listPrinters) {
        tanko::CupsPrinter printer;
        const auto names = printer.printers();
        if (!printer.listFailure().empty()) {
            std::cerr << "tanko-struk: " << printer.listFailure() << '\n';
            return kPrintFailed;
        }
        for (const auto& name : names)
            std::cout << name << '\n';
        return kOk;
    }

    const tanko::ReceiptRoutine routine = findRoutine(o.model);

    tanko::FormTable form;
    tanko::applyStartupState(form);
    QString error;
    if (!tanko::loadDataFile(QString::fromStdString(o.dataFile), form, &error)) {
        std::cerr << "tanko-struk: cannot read the data file " << o.dataFile << ": " << error.toStdString() << '\n';
        return kUsage;
    }

    // The logo picture is read before anything is printed, as a chooser
    // reads it when it is shown.
    std::optional<tanko::QtLogoSource> logo;
    if (o.logo) {
        const std::string file = !o.logoFile.empty() ? o.logoFile : form.text(tanko::ctl::edImgLogo);
        QImage picture;
        try {
            picture = file.empty() ? tanko::builtInLogo() : tanko::QImageDecoder::readImage(file);
        } catch (const std::exception& e) {
            std::cerr << "tanko-struk: " << e.what() << '\n';
            return kUsage;
        }
        logo.emplace(picture, std::make_shared<tanko::QImageDecoder>());
    }

    tanko::PrintState state{tanko::TryStrToInt(form.text(tanko::ctl::edJmlGaris)), 0};
    tanko::MemoryPrinter memory({"output"});
    std::optional<tanko::CupsPrinter> cups;
    if (!o.output)
        cups.emplace();
    tanko::RecordingPrinter printer(cups ? static_cast<tanko::IRawPrinter&>(*cups) : memory);

    int status = kOk;
    std::string failure;
    try {
        if (cups) {
            const std::string name = o.printer ? *o.printer : form.text(tanko::ctl::cbxPrinter);
            if (!name.empty())
                printer.setPrinter(name);
        }
        tanko::ReceiptContext ctx{form, printer, state, logo ? &*logo : nullptr};
        routine(ctx);
    } catch (const std::exception& e) {
        failure = e.what();
        status = kPrintFailed;
    }
    // What the receipt sent before a failure is written, as a printer prints it.
    if (o.output && printer.begun()) {
        std::string writeError;
        if (!writeBytes(*o.output, printer.bytes(), writeError)) {
            std::cerr << "tanko-struk: " << writeError << '\n';
            status = kPrintFailed;
        }
    }
    if (!o.preview.empty() && printer.begun()) {
        const QImage picture =
            tanko::renderReceiptPreview(printer.bytes(), tanko::paperDotsForLineLength(state.jml_garis));
        if (!picture.save(QString::fromStdString(o.preview), "PNG")) {
            std::cerr << "tanko-struk: cannot write the preview " << o.preview << '\n';
            status = kPrintFailed;
        }
    }
    if (!failure.empty())
        std::cerr << "tanko-struk: " << failure << '\n';
    if (status == kOk && o.waitSeconds) {
        if (const auto job = printer.lastJob()) {
            const tanko::JobOutcome outcome = job->waitUntil(
                std::chrono::steady_clock::now() + std::chrono::seconds(*o.waitSeconds), {});
            if (outcome.state != tanko::JobOutcome::State::Printed) {
                std::cerr << "tanko-struk: " << outcome.message() << '\n';
                status = kNotPrinted;
            }
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // No window is ever shown; fonts for the preview still need a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsageText;
        return kOk;
    }
    try {
        return run(parse(args));
    } catch (const UsageError& e) {
        std::cerr << "tanko-struk: " << e.message << "\n\n" << kUsageText;
        return kUsage;
    } catch (const std::exception& e) {
        std::cerr << "tanko-struk: " << e.what() << '\n';
        return kPrintFailed;
    }
}
