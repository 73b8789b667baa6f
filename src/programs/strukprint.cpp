#include "programs/strukprint.h"

#include "core/datafile.h"
#include "core/datafolder.h"
#include "core/messages.h"
#include "core/platform/filenames.h"
#include "core/printreceipt.h"
#include "core/receiptjournal.h"
#include "engine/layout.h"
#include "engine/paperprofile.h"
#include "programs/strukfiles.h"
#include "programs/strukoutcome.h"
#include "programs/strukoutput.h"
#include "programs/strukpictures.h"
#include "programs/struksend.h"
#include "receipts/models.h"
#include "spooler/printers.h"

#include <QDateTime>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tanko::struk {

namespace {

tanko::ReceiptRenderer findLayout(const std::string& id)
{
    if (const tanko::ReceiptModel* model = tanko::findReceiptModel(id))
        return model->render;
    const auto f1 = tanko::format1Models();
    const auto f2 = tanko::format2Models();
    throw UsageError{"unknown model " + id + " (" + f1.front().id + " ... " + f1.back().id + ", " + f2.front().id
                     + " ... " + f2.back().id + "; only the layouts that exist)"};
}

// The data file into the form; false, and said why, when it cannot be read.
bool readDataFile(const Options& o, tanko::FormTable& form, std::vector<NamedFile>& inputs)
{
    // The name's bytes need not be valid UTF-8: the file is read under them,
    // and the message escapes them rather than mangling them.
    const QString dataFile =
        tanko::resolveDataFile(tanko::platform::fromNativeName(o.dataFile), tanko::locateDataFolder().path);
    QString error;
    const QString reachable = tanko::platform::reachableName(dataFile, &error);
    // One that is no data file (empty, a picture, a receipt) is named in a message of its own.
    tanko::DataFileRead read = tanko::DataFileRead::Failed;
    if (reachable.isEmpty() || !tanko::loadDataFile(reachable, form, &error, &read)) {
        const std::string reason = naming(tanko::platform::toNativeName(error), reachable, dataFile);
        report(read == tanko::DataFileRead::NotDataFile
                   ? reason
                   : "cannot read the data file " + tanko::platform::toNativeName(dataFile) + ": " + reason);
        return false;
    }
    inputs.push_back({"the data file", tanko::platform::toNativeName(dataFile), reachable});
    return true;
}

// The logo picture is read before anything is printed, as a chooser
// reads it when it is shown. False, and said why, when it cannot be.
bool readLogo(const Options& o, const tanko::FormTable& form, std::optional<StrukLogo>& logo,
              std::vector<NamedFile>& inputs)
{
    const std::string file = !o.logoFile.empty() ? o.logoFile : form.text(tanko::Field::edImgLogo);
    const QString name = tanko::platform::fromNativeName(file);
    QString missing;
    const QString reachable = file.empty() ? QString() : tanko::platform::reachableName(name, &missing);
    if (!file.empty() && reachable.isEmpty()) {
        report(tanko::msg::pictureUnreadable(file, tanko::platform::toNativeName(missing)));
        return false;
    }
    std::string unread;
    logo = pictures().readLogo(file.empty() ? std::string() : reachable.toStdString(), unread);
    if (!logo) {
        report(naming(unread, reachable, name));
        return false;
    }
    if (!file.empty())
        inputs.push_back({"the logo", file, reachable});
    return true;
}

// False, and said why, when an output would overwrite an input or the other output.
bool outputsOfTheirOwn(const Options& o, const std::vector<NamedFile>& inputs)
{
    std::vector<NamedFile> outputs;
    if (o.output && *o.output != "-")
        outputs.push_back({"--output", *o.output, tanko::platform::fromNativeName(*o.output)});
    if (o.preview && *o.preview != "-")
        outputs.push_back({"--preview", *o.preview, tanko::platform::fromNativeName(*o.preview)});
    if (const std::string refusal = sameFileRefusal(inputs, outputs); !refusal.empty()) {
        report(refusal);
        return false;
    }
    return true;
}

// As the choosers warn under their preview: the printer cuts the logo
// off at the paper's edge. The receipt is printed all the same.
void warnOfWideLogo(const StrukLogo& logo, const tanko::Receipt& receipt)
{
    if (const std::string wider =
            tanko::logoWiderThanPaper(logo.width, tanko::paperForLineLength(receipt.state.jml_garis));
        !wider.empty())
        report(wider);
}

// The writer of the logo's "tmpimg.bmp", as printReceipt calls it: its
// failure fails the receipt with the module's reason.
tanko::LogoBitmapWriter logoWriter(const std::optional<StrukLogo>& logo)
{
    if (!logo)
        return {};
    return [&logo] {
        std::string error;
        std::string name = pictures().writeBitmap(*logo, error);
        if (name.empty())
            throw std::runtime_error(error);
        return name;
    };
}

// The receipt on its way to the spooler, and what it took before a failure.
struct Spooled {
    std::unique_ptr<tanko::Printers> spooler;
    std::optional<tanko::ReceiptJournal> journal;
    std::optional<std::int64_t> entry;
    std::size_t sentChunks = 0;
    std::string failure;
};

// Hands the receipt to the spooler and records it in the journal. The exit
// status when no document was begun (nothing to write); none otherwise.
std::optional<int> spool(const Options& o, const tanko::FormTable& form, const tanko::Receipt& receipt,
                         const std::optional<StrukLogo>& logo, Spooled& s)
{
    s.spooler = printersFor(o);
    s.journal.emplace(journalPathOf(o));
    tanko::Sent sent;
    int unsent = kPrintFailed;
    try {
        const std::string printer = o.printer ? *o.printer : form.text(tanko::Field::cbxPrinter);
        {
            // Opening the journal (its file and log) and asking the spooler
            // for the printer take about as long each, and neither needs
            // the other.
            const std::jthread opening([&journal = *s.journal] { journal.prepare(); });
            s.spooler->setPrinter(printer);
        }
        // The receipt is recorded (and synced to disk) while the spooler
        // makes the job; its first byte goes once the record is done.
        const tanko::journal::Record record = tanko::journalRecordOf(form, o.model, printer, s.spooler->channelName(),
                                                                     receipt.bytes(), QDateTime::currentDateTime());
        std::jthread recording([&] { s.entry = s.journal->recordSending(record); });
        tanko::printReceipt(receipt, *s.spooler, logoWriter(logo), {}, &sent, [&recording] { recording.join(); });
    } catch (const std::exception& e) {
        s.failure = e.what();
        unsent = tanko::struk::unsentStatus(e);
        s.journal->recordFailed(s.entry, s.failure);
    }
    tellJournalProblem(*s.journal);
    // A document never begun failed before any byte: nothing to write.
    if (!sent.begun) {
        report(s.failure);
        return unsent;
    }
    s.sentChunks = sent.chunks;
    return std::nullopt;
}

// Made in memory, then written as --output writes: a file is replaced
// whole or not at all, and a failure gives the system's reason.
bool writePreview(const std::string& target, const std::string& bytes, const tanko::Receipt& receipt)
{
    std::string writeError;
    const auto png = pictures().previewPng(bytes, tanko::paperDotsForLineLength(receipt.state.jml_garis), writeError);
    if (!writeError.empty())
        throw std::runtime_error(writeError);
    if (!png)
        writeError = target + ": the picture could not be encoded";
    if (!png || !writeBytes(target, *png, writeError)) {
        report("cannot write the preview " + writeError);
        return false;
    }
    return true;
}

// What the receipt sent before a failure is written, as a printer prints it.
bool writeOutputs(const Options& o, const std::string& bytes, const tanko::Receipt& receipt)
{
    bool written = true;
    if (o.output) {
        std::string writeError;
        if (!writeBytes(*o.output, bytes, writeError)) {
            report("cannot write " + writeError);
            written = false;
        }
    }
    if (o.preview && !writePreview(*o.preview, bytes, receipt))
        written = false;
    return written;
}

} // namespace

int printDataFile(const Options& o)
{
    const tanko::ReceiptRenderer layout = findLayout(o.model);
    tanko::FormTable form;
    tanko::applyStartupState(form);
    std::vector<NamedFile> inputs;
    std::optional<StrukLogo> logo;
    if (!readDataFile(o, form, inputs) || (o.logo && !readLogo(o, form, logo, inputs)) || !outputsOfTheirOwn(o, inputs))
        return kUsage;

    const tanko::Receipt receipt = layout(tanko::receiptInput(form, {}, logo ? &logo->bitImage : nullptr));
    if (!receipt.opensDocument) {
        // A setting that no receipt can be printed with: nothing printed.
        report(receipt.error());
        return kUsage;
    }
    if (logo)
        warnOfWideLogo(*logo, receipt);

    // Without --output the receipt goes to the spooler, and what it took
    // before a failure is what the preview shows.
    Spooled s;
    s.sentChunks = receipt.chunks.size();
    s.failure = receipt.error();
    if (!o.output)
        if (const std::optional<int> unsent = spool(o, form, receipt, logo, s))
            return *unsent;
    int status = s.failure.empty() ? kOk : kPrintFailed;
    if (!writeOutputs(o, receipt.bytes(s.sentChunks), receipt))
        status = kPrintFailed;
    if (!s.failure.empty())
        report(s.failure);
    if (status == kOk && s.spooler)
        status = followJob(o, *s.spooler, *s.journal, s.entry);
    return status;
}

} // namespace tanko::struk
