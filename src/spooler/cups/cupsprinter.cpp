#include "spooler/cups/cupsprinter.h"

#include "engine/messages.h"
#include "spooler/cups/cupsjob.h"
#include "spooler/cups/cupslink.h"
#include "spooler/cups/cupsstate.h"

#include <cups/cups.h>

#include <csignal>

namespace tanko {

using namespace cups;

struct CupsPrinter::Impl {
    std::string server;
    std::chrono::milliseconds limit{};

    // The open document; the connection lives exactly as long as it.
    std::unique_ptr<Link> link;
    std::string jobPrinter;
    int job = 0;
    // The document handed over last.
    int handedJob = 0;
    std::string handedPrinter;
    Address handedTo;

    Address address() const { return resolve(server, limit); }
    Clock::time_point deadline() const { return Clock::now() + limit; }

    std::unique_ptr<Link> connect() const { return std::make_unique<Link>(address(), deadline()); }

    // Why the scheduler could not be used on this link.
    std::string unusable(const Link& l) const
    {
        return l.expired() ? address().notResponding() : address().notRunning();
    }

    // The queue's name and type as the scheduler knows them; the last error
    // says "not found" for a queue it does not know.
    static Ipp askForQueue(Link& l, const std::string& name)
    {
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).c_str());
        static const char* const attrs[] = {"printer-name", "printer-type"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, attrs);
        return l.ask(request, "/");
    }

    // Why a Create-Job was refused. The refusal alone does not tell an
    // unknown queue from a scheduler that went away, so the queue is looked
    // up then, on the same link: a job that is made is not slowed by it.
    std::string whyRefused(Link& l, const std::string& printer) const
    {
        const ipp_status_t refusal = cupsLastError();
        const std::string reason = spoolerReason();
        if (refusal == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
            return msg::printerNotAccepting(printer, reason);
        const Ipp found = askForQueue(l, printer);
        if (l.expired())
            return unusable(l);
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            return msg::printerUnknown(kSpooler, printer, spoolerReason());
        if (!found || failed(cupsLastError()))
            return unusable(l);
        return msg::documentRefused(kSpooler, printer, reason);
    }

    // Gives up the open job: the scheduler drops it instead of waiting for the
    // rest of a document that will never come. A scheduler that did not
    // answer is not asked again: it would not answer the cancel either, and
    // the document it got stays incomplete.
    void abandon()
    {
        if (link && !link->expired()) {
            Link other(address(), deadline());
            cupsCancelJob2(other.http() ? other.http() : link->http(), jobPrinter.c_str(), job, 0);
        }
        release();
    }

    void release()
    {
        link.reset();
        job = 0;
        jobPrinter.clear();
    }
};

CupsPrinter::CupsPrinter(std::string server, std::chrono::milliseconds timeLimit)
    : d(std::make_unique<Impl>())
{
    d->server = std::move(server);
    d->limit = timeLimit;
    // libcups writes to its sockets without MSG_NOSIGNAL; a scheduler that
    // goes away mid-document must give an error, not end the program.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    if (previous != SIG_DFL && previous != SIG_ERR)
        std::signal(SIGPIPE, previous);
}

std::string CupsPrinter::addPrinterHint() const
{
    return msg::addCupsPrinterHint();
}

CupsPrinter::~CupsPrinter()
{
    cancelOpenDocument();
}

std::optional<std::chrono::milliseconds> CupsPrinter::timeLimit() const
{
    return d->limit;
}

bool CupsPrinter::setTimeLimit(std::chrono::milliseconds limit)
{
    d->limit = limit;
    return true;
}

PrinterStateQuery CupsPrinter::stateQueryFor(const std::string& printer)
{
    // Where the scheduler is is read here: libcups keeps it per thread.
    return [where = d->address(), printer] { return askState(where, printer); };
}

std::optional<RawPrinterChannel::Lookup> CupsPrinter::lookUpPrinter(const std::string& name)
{
    Link link(d->address(), d->deadline());
    if (!link.http())
        return Lookup{{}, d->unusable(link)};
    const Ipp response = Impl::askForQueue(link, name);
    if (link.expired())
        return Lookup{{}, d->unusable(link)};
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        return Lookup{};
    if (!response || failed(cupsLastError()))
        return Lookup{{}, d->unusable(link)};
    // A discovered network printer is no installed queue: it is not listed,
    // so it is not found by name either.
    ipp_attribute_t* type = ippFindAttribute(response.get(), "printer-type", IPP_TAG_ENUM);
    if (type && (ippGetInteger(type, 0) & CUPS_PRINTER_DISCOVERED))
        return Lookup{};
    const std::string spelled = text(response.get(), "printer-name");
    return Lookup{spelled.empty() ? name : spelled, {}};
}

RawPrinterChannel::PrinterList CupsPrinter::listPrinters()
{
    PrinterList list;
    Link link(d->address(), d->deadline());
    if (!link.http()) {
        list.failure = d->unusable(link);
        return list;
    }
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const attrs[] = {"printer-name", "printer-type"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, attrs);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const Ipp response = link.ask(request, "/");
    // A scheduler without queues answers "not found".
    if (link.expired() || !response || (failed(cupsLastError()) && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)) {
        list.failure = link.expired() ? d->address().notResponding() : d->address().notRunning();
        return list;
    }
    for (ipp_attribute_t* attr = ippFirstAttribute(response.get()); attr;) {
        if (ippGetGroupTag(attr) != IPP_TAG_PRINTER) {
            attr = ippNextAttribute(response.get());
            continue;
        }
        const char* name = nullptr;
        int type = 0;
        for (; attr && ippGetGroupTag(attr) == IPP_TAG_PRINTER; attr = ippNextAttribute(response.get())) {
            const char* n = ippGetName(attr);
            if (!n)
                break;
            if (std::strcmp(n, "printer-name") == 0)
                name = ippGetString(attr, 0, nullptr);
            else if (std::strcmp(n, "printer-type") == 0)
                type = ippGetInteger(attr, 0);
        }
        if (name && !(type & CUPS_PRINTER_DISCOVERED))
            list.names.emplace_back(name);
    }
    // LPDEST, PRINTER and lpoptions first, then the scheduler's default. A
    // default that does not come in time leaves the list without one.
    if (const char* def = cupsGetDefault2(link.http()); def && !link.expired()) {
        list.defaultName = def;
        list.defaultName = list.defaultName.substr(0, list.defaultName.find('/')); // no lpoptions instance
    }
    return list;
}

void CupsPrinter::openDocument(const std::string& printer, std::string_view title)
{
    auto link = d->connect();
    if (!link->http())
        throw PrinterError(d->unusable(*link));

    const std::string uri = printerUri(printer);
    const std::string name(title);
    ipp_t* create = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.c_str());
    const std::string resource = "/printers/" + printer;
    const Ipp created = link->ask(create, resource.c_str());
    if (link->expired())
        throw PrinterError(d->unusable(*link));
    ipp_attribute_t* id = created ? ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (failed(cupsLastError()) || !id)
        throw PrinterError(d->whyRefused(*link, printer));
    d->link = std::move(link);
    d->jobPrinter = printer;
    d->job = ippGetInteger(id, 0);
    if (cupsStartDocument(d->link->http(), printer.c_str(), d->job, name.c_str(), CUPS_FORMAT_RAW, 1)
            != HTTP_STATUS_CONTINUE
        || d->link->expired()) {
        const std::string reason =
            d->link->expired() ? d->unusable(*d->link) : msg::documentRefused(kSpooler, printer, spoolerReason());
        d->abandon();
        throw PrinterError(reason);
    }
}

void CupsPrinter::writeBytes(std::string_view bytes)
{
    d->link->setDeadline(d->deadline());
    const http_status_t status = cupsWriteRequestData(d->link->http(), bytes.data(), bytes.size());
    if (d->link->expired() || status != HTTP_STATUS_CONTINUE) {
        if (d->link->expired())
            throw PrinterError(d->unusable(*d->link));
        throw PrinterError(msg::dataRefused(kSpooler, d->jobPrinter, spoolerReason()));
    }
}

void CupsPrinter::closeDocument()
{
    d->link->setDeadline(d->deadline());
    // A wait cut off leaves the last error as it was: ask the link first.
    const ipp_status_t status = cupsFinishDocument(d->link->http(), d->jobPrinter.c_str());
    if (d->link->expired() || failed(status)) {
        const std::string printer = d->jobPrinter;
        const std::string reason =
            d->link->expired() ? d->unusable(*d->link) : msg::documentNotFinished(kSpooler, printer, spoolerReason());
        d->abandon();
        throw PrinterError(reason);
    }
    d->handedJob = d->job;
    d->handedPrinter = d->jobPrinter;
    d->handedTo = d->address();
    d->release();
}

void CupsPrinter::cancelDocument() noexcept
{
    d->abandon();
}

std::shared_ptr<PrintJob> CupsPrinter::handedJob()
{
    return std::make_shared<CupsJob>(d->handedTo, d->handedPrinter, d->handedJob);
}

} // namespace tanko
