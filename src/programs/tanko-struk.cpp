// tanko-struk: prints one receipt from a receipt data file without a window,
// for scripting, batch printing and checking receipts.
#include "core/datafile.h"
#include "core/datafolder.h"
#include "spooler/systemprinter.h"
#include "engine/layout.h"
#include "core/logo.h"
#include "core/outputfile.h"
#include "core/preview.h"
#include "core/printreceipt.h"
#include "core/platform/outputtarget.h"
#include "core/qimagedecoder.h"
#include "receipts/models.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kPrintFailed = 1;
constexpr int kUsage = 2;
constexpr int kNotPrinted = 3;
constexpr int kDefaultWaitSeconds = int(tanko::kJobFollowLimit.count());
static_assert(kDefaultWaitSeconds == 15, "the usage text below says 15 seconds");

const char* const kUsageText =
    "Usage:\n"
    "  tanko-struk --model MODEL [--logo[=FILE]] [--printer NAME | --output FILE] [--wait[=SECONDS]]\n"
    "              [--preview FILE.png] DATAFILE\n"
    "  tanko-struk --list-printers\n"
    "\n"
    "Prints one receipt from a receipt data file (defdata.str or a .tko copy). A bare file\n"
    "name that is not in the current folder is taken from TANKO's data folder, where the\n"
    "program keeps defdata.str.\n"
    "  --model MODEL      F1-A ... F1-H (Format 1), F2-A ... F2-D (Format 2, as the chooser offers them)\n"
    "  --logo[=FILE]      print the logo first: FILE, else the data file's logo, else the built-in logo\n"
    "  --printer NAME     print to this printer instead of the one named in the data file\n"
    "  --output FILE      write the receipt's bytes to FILE instead of printing ('-' is standard output)\n"
    "  --preview FILE.png also write a picture of the printed receipt\n"
    "  --wait[=SECONDS]   follow the job until the spooler has printed it (default 15 seconds;\n"
    "                     not with --output)\n"
    "  --list-printers    list the spooler's printers, one a line\n"
    "Exit status:\n"
    "  0  printed (with --wait: the spooler finished the job)\n"
    "  1  the receipt failed part-way (what was sent before the failure is still printed or\n"
    "     written), or the spooler could not be asked (also for --list-printers)\n"
    "  2  usage error, unreadable data file or logo, or a setting that no receipt can be\n"
    "     printed with, such as a Format 2 spacing that is not a number: nothing printed\n"
    "  3  with --wait: the job was not seen to finish in time (still queued, aborted,\n"
    "     cancelled or no longer known to the spooler; the reason is on standard error)\n";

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

// Set at start-up when the program was started with standard output closed.
bool standardOutputClosed = false;

// Text for the terminal: names and data-file lines are echoed in messages,
// and their control bytes would otherwise reach the terminal as escape
// sequences. Control characters (C0, DEL, C1) and bytes that are no UTF-8
// become \xNN; all other UTF-8 stays readable.
std::string terminalText(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2 : (lead & 0xf0) == 0xe0 ? 3
                           : (lead & 0xf8) == 0xf0 ? 4 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
            if ((next & 0xc0) != 0x80) {
                length = 0;
                break;
            }
            code = (code << 6) | (next & 0x3f);
        }
        const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        const bool control = code < 0x20 || (code >= 0x7f && code < 0xa0);
        if (length == 0 || overlong || control || code > 0x10ffff || (code >= 0xd800 && code < 0xe000)) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", lead);
            out += hex;
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

void report(const std::string& message)
{
    std::cerr << "tanko-struk: " << terminalText(message) << '\n';
}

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
    bool bareWait = false;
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
        else if (a == "--wait") {
            o.waitSeconds = kDefaultWaitSeconds;
            bareWait = true;
        } else if (a.rfind("--wait=", 0) == 0) {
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
                // "--wait 30 file" reads 30 as a data file.
                throw UsageError{bareWait ? "only one data file can be printed at a time (a number of seconds "
                                            "to wait is written --wait=SECONDS)"
                                          : "only one data file can be printed at a time"};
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
    // Nothing goes to the spooler with --output, so there is no job to follow.
    if (o.waitSeconds && o.output)
        throw UsageError{"--wait and --output exclude each other"};
    return o;
}

// A file name from the command line as Qt names files, and back: the
// arguments are UTF-8 on Windows (read as UTF-16), elsewhere the bytes given.
QString fileNameOf(const std::string& argument)
{
#ifdef Q_OS_WIN
    return QString::fromStdString(argument);
#else
    return QFile::decodeName(argument.c_str());
#endif
}

std::string argumentOf(const QString& fileName)
{
#ifdef Q_OS_WIN
    return fileName.toStdString();
#else
    return QFile::encodeName(fileName).toStdString();
#endif
}

tanko::ReceiptRenderer findLayout(const std::string& id)
{
    if (const tanko::ReceiptModel* model = tanko::findReceiptModel(id))
        return model->render;
    throw UsageError{"unknown model " + id + " (F1-A ... F1-H, F2-A ... F2-D; only the layouts that exist)"};
}

bool writeStandardOutput(const std::string& bytes, std::string& error)
{
    QFile out;
    if (standardOutputClosed) {
        error = "cannot write to standard output: it is closed";
        return false;
    }
    if (!out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)
        || out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        error = "cannot write to standard output: " + out.errorString().toStdString();
        return false;
    }
    return true;
}

bool writeBytes(const std::string& target, const std::string& bytes, std::string& error)
{
    if (target == "-")
        return writeStandardOutput(bytes, error);
    QString reason;
    if (!tanko::writeFileOrDevice(QString::fromStdString(target),
                                  QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &reason)) {
        error = "cannot write " + reason.toStdString();
        return false;
    }
    return true;
}

int run(const Options& o)
{
    if (o.listPrinters) {
        tanko::SystemPrinter printer;
        const auto names = printer.printers();
        if (!printer.listFailure().empty()) {
            report(printer.listFailure());
            return kPrintFailed;
        }
        for (const auto& name : names)
            std::cout << name << '\n';
        return kOk;
    }

    const tanko::ReceiptRenderer layout = findLayout(o.model);

    tanko::FormTable form;
    tanko::applyStartupState(form);
    QString error;
    const QString given = fileNameOf(o.dataFile);
    const QString dataFile = tanko::resolveDataFile(given, tanko::locateDataFolder().path);
    if (!tanko::loadDataFile(dataFile, form, &error)) {
        // The name as typed where it was used as typed: its bytes need not be
        // valid UTF-8, and the message escapes them rather than mangling them.
        const std::string shown = dataFile == given ? o.dataFile : argumentOf(dataFile);
        report("cannot read the data file " + shown + ": " + error.toStdString());
        return kUsage;
    }

    // The logo picture is read before anything is printed, as a chooser
    // reads it when it is shown.
    std::optional<QImage> logo;
    if (o.logo) {
        const std::string file = !o.logoFile.empty() ? o.logoFile : form.text(tanko::ctl::edImgLogo);
        try {
            logo = file.empty() ? tanko::builtInLogo() : tanko::QImageDecoder::readImage(file);
        } catch (const std::exception& e) {
            report(e.what());
            return kUsage;
        }
    }

    tanko::PrintState state;
    const QImage* picture = logo ? &*logo : nullptr;
    const tanko::Receipt receipt = tanko::renderReceipt(layout, form, state, picture);
    if (!receipt.opensDocument) {
        // A setting that no receipt can be printed with: nothing printed.
        report(receipt.error());
        return kUsage;
    }

    // Without --output the receipt goes to the spooler, and what it took
    // before a failure is what the preview shows.
    std::optional<tanko::SystemPrinter> spooler;
    std::size_t sentChunks = receipt.chunks.size();
    int status = kOk;
    std::string failure = receipt.error();
    if (!o.output) {
        spooler.emplace();
        tanko::Sent sent;
        try {
            spooler->setPrinter(o.printer ? *o.printer : form.text(tanko::ctl::cbxPrinter));
            tanko::printReceipt(receipt, *spooler, picture, {}, &sent);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!sent.begun)
            sentChunks = 0;
        else if (sent.chunks < sentChunks)
            sentChunks = sent.chunks;
        if (!sent.begun && !failure.empty()) {
            report(failure);
            return kPrintFailed;
        }
    }
    if (!failure.empty())
        status = kPrintFailed;
    const std::string bytes = receipt.bytes(sentChunks);
    // What the receipt sent before a failure is written, as a printer prints it.
    if (o.output) {
        std::string writeError;
        if (!writeBytes(*o.output, bytes, writeError)) {
            report(writeError);
            status = kPrintFailed;
        }
    }
    if (!o.preview.empty()) {
        const QImage paper = tanko::renderReceiptPreview(bytes, tanko::paperDotsForLineLength(state.jml_garis));
        if (!paper.save(QString::fromStdString(o.preview), "PNG")) {
            report("cannot write the preview " + o.preview);
            status = kPrintFailed;
        }
    }
    if (!failure.empty())
        report(failure);
    if (status == kOk && o.waitSeconds) {
        if (const auto job = spooler ? spooler->lastJob() : nullptr) {
            const tanko::JobOutcome outcome = job->waitUntil(
                std::chrono::steady_clock::now() + std::chrono::seconds(*o.waitSeconds), {});
            if (outcome.state != tanko::JobOutcome::State::Printed) {
                report(outcome.message());
                status = kNotPrinted;
            }
        }
    }
    return status;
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
        std::cerr << qFormatLogMessage(type, context, message).toStdString() << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    qtHandler = qInstallMessageHandler(keepQtQuiet);
    // Started with standard output closed, the next file opened would get its
    // descriptor, and "--output -" would write the receipt into that file.
    standardOutputClosed = tanko::platform::reopenClosedStandardOutput();
    // No window is ever shown; fonts for the preview still need a GUI
    // application. Windows' own platform needs no display; elsewhere the
    // offscreen one does without X11 or Wayland.
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication app(argc, argv);

    std::vector<std::string> args;
#ifdef Q_OS_WIN
    // The command line as typed (UTF-16), not as the ANSI code page can hold
    // it: file and printer names keep every character.
    const QStringList typed = QCoreApplication::arguments();
    for (qsizetype i = 1; i < typed.size(); ++i)
        args.emplace_back(typed[i].toStdString());
#else
    // The bytes as given: a file name need not be valid UTF-8.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
#endif
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsageText;
        return kOk;
    }
    try {
        return run(parse(args));
    } catch (const UsageError& e) {
        std::cerr << "tanko-struk: " << terminalText(e.message) << "\n\n" << kUsageText;
        return kUsage;
    } catch (const std::exception& e) {
        report(e.what());
        return kPrintFailed;
    }
}
