#include "spooler/cups/cupsprinter.h"

#include <cups/cups.h>

#include <csignal>
#include <cstdlib>

namespace tanko {

namespace {

constexpr int kConnectTimeoutMs = 3000;
// Bounds every wait for the scheduler's answer, so a hung scheduler gives an
// error box instead of a frozen window.
constexpr double kReplyTimeoutSeconds = 15.0;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct DestList {
    int count = 0;
    cups_dest_t* dests = nullptr;
    ~DestList() { cupsFreeDests(count, dests); }
};

// The spooler's own words for the last failure, with its code for whoever
// has to look into it.
std::string spoolerReason()
{
    const char* message = cupsLastErrorString();
    std::string reason = message && *message ? message : "tanpa keterangan";
    reason += " (";
    reason += ippErrorString(cupsLastError());
    reason += ")";
    return reason;
}

bool failed(ipp_status_t status)
{
    return status >= IPP_STATUS_REDIRECTION_OTHER_SITE;
}

} // namespace

struct CupsPrinter::Impl {
    std::string server;

    // The open document; the connection lives exactly as long as it.
    Connection http;
    std::string jobPrinter;
    int job = 0;

    std::string host() const { return server.empty() ? cupsServer() : hostOf(server); }
    int port() const { return server.empty() ? ippPort() : portOf(server); }

    static std::string hostOf(const std::string& s)
    {
        const auto colon = s.rfind(':');
        if (s.front() == '/' || colon == std::string::npos || s.find(']', colon) != std::string::npos)
            return s;
        return s.substr(0, colon);
    }

    static int portOf(const std::string& s)
    {
        const std::string h = hostOf(s);
        return h.size() < s.size() ? std::atoi(s.c_str() + h.size() + 1) : 631;
    }

    std::string serverName() const
    {
        const std::string h = host();
        return h.front() == '/' ? h : h + ":" + std::to_string(port());
    }

    Connection connect() const
    {
        Connection c(httpConnect2(host().c_str(), port(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                  kConnectTimeoutMs, nullptr));
        if (c)
            httpSetTimeout(c.get(), kReplyTimeoutSeconds, nullptr, nullptr);
        return c;
    }

    [[noreturn]] void throwUnreachable() const
    {
        throw PrinterError("Spooler CUPS (" + serverName() + ") tidak dapat dihubungi: " + spoolerReason());
    }

    // Gives up the open job: the scheduler drops it instead of waiting for the
    // rest of a document that will never come.
    void abandon()
    {
        Connection other = connect();
        cupsCancelJob2(other ? other.get() : http.get(), jobPrinter.c_str(), job, 0);
        release();
    }

    void release()
    {
        http.reset();
        job = 0;
        jobPrinter.clear();
    }
};

CupsPrinter::CupsPrinter(std::string server) : d(std::make_unique<Impl>())
{
    d->server = std::move(server);
    // libcups writes to its sockets without MSG_NOSIGNAL; a scheduler that
    // goes away mid-document must give an error, not end the program.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    if (previous != SIG_DFL && previous != SIG_ERR)
        std::signal(SIGPIPE, previous);
    refreshPrinters();
}

CupsPrinter::~CupsPrinter()
{
    cancelOpenDocument();
}

RawPrinterChannel::PrinterList CupsPrinter::listPrinters()
{
    PrinterList list;
    Connection http = d->connect();
    if (!http)
        return list;
    DestList dests;
    dests.count = cupsGetDests2(http.get(), &dests.dests);
    for (int i = 0; i < dests.count; ++i) {
        const cups_dest_t& dest = dests.dests[i];
        // Instances are lpoptions presets of a queue, and discovered network
        // printers are not installed queues.
        if (dest.instance)
            continue;
        const char* type = cupsGetOption("printer-type", dest.num_options, dest.options);
        if (type && (std::strtol(type, nullptr, 10) & CUPS_PRINTER_DISCOVERED))
            continue;
        list.names.emplace_back(dest.name);
        if (dest.is_default)
            list.defaultName = dest.name;
    }
    return list;
}

void CupsPrinter::confirmSpooler()
{
    if (!d->connect())
        d->throwUnreachable();
}

void CupsPrinter::openDocument(const std::string& printer, std::string_view title)
{
    Connection http = d->connect();
    if (!http)
        d->throwUnreachable();

    // cupsCreateJob reports an unknown queue and a scheduler that went away
    // alike, so the queue is looked up first on the same connection.
    if (cups_dest_t* dest = cupsGetNamedDest(http.get(), printer.c_str(), nullptr)) {
        cupsFreeDests(1, dest);
    } else if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        throw PrinterError("Printer \"" + printer + "\" tidak dikenal oleh spooler CUPS: " + spoolerReason());
    } else {
        d->throwUnreachable();
    }

    const std::string name(title);
    const int job = cupsCreateJob(http.get(), printer.c_str(), name.c_str(), 0, nullptr);
    if (job == 0) {
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
            throw PrinterError("Printer \"" + printer + "\" tidak menerima pekerjaan cetak: " + spoolerReason());
        throw PrinterError("Spooler CUPS menolak dokumen untuk printer \"" + printer + "\": " + spoolerReason());
    }
    d->http = std::move(http);
    d->jobPrinter = printer;
    d->job = job;
    if (cupsStartDocument(d->http.get(), printer.c_str(), job, name.c_str(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        const std::string reason = spoolerReason();
        d->abandon();
        throw PrinterError("Spooler CUPS menolak dokumen untuk printer \"" + printer + "\": " + reason);
    }
}

void CupsPrinter::writeBytes(std::string_view bytes)
{
    if (cupsWriteRequestData(d->http.get(), bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        throw PrinterError("Spooler CUPS menolak data untuk printer \"" + d->jobPrinter + "\": " + spoolerReason());
}

void CupsPrinter::closeDocument()
{
    if (failed(cupsFinishDocument(d->http.get(), d->jobPrinter.c_str()))) {
        const std::string printer = d->jobPrinter;
        const std::string reason = spoolerReason();
        d->abandon();
        throw PrinterError("Spooler CUPS tidak dapat menyelesaikan dokumen untuk printer \"" + printer + "\": "
                           + reason);
    }
    d->release();
}

void CupsPrinter::cancelDocument() noexcept
{
    d->abandon();
}

} // namespace tanko
