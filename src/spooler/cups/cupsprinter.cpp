#include "spooler/cups/cupsprinter.h"

#include <cups/cups.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <strings.h>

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

bool sameName(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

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
    std::vector<std::string> names;
    int index = -1;

    // The open document; the connection lives exactly as long as it.
    Connection http;
    std::string jobPrinter;
    int job = 0;
    bool writeFailed = false;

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

    void refresh()
    {
        const std::string current = index >= 0 ? names[static_cast<std::size_t>(index)] : std::string();
        names.clear();
        index = -1;
        std::string defaultName;
        if (Connection http = connect()) {
            DestList list;
            list.count = cupsGetDests2(http.get(), &list.dests);
            for (int i = 0; i < list.count; ++i) {
                const cups_dest_t& dest = list.dests[i];
                // Instances are lpoptions presets of a queue, and discovered
                // network printers are not installed queues.
                if (dest.instance)
                    continue;
                const char* type = cupsGetOption("printer-type", dest.num_options, dest.options);
                if (type && (std::strtol(type, nullptr, 10) & CUPS_PRINTER_DISCOVERED))
                    continue;
                names.emplace_back(dest.name);
                if (dest.is_default)
                    defaultName = dest.name;
            }
        }
        const auto find = [this](const std::string& name) {
            const auto it = std::find(names.begin(), names.end(), name);
            return it == names.end() ? -1 : static_cast<int>(it - names.begin());
        };
        if (!current.empty())
            index = find(current);
        if (index < 0 && !defaultName.empty())
            index = find(defaultName);
        if (index < 0 && !names.empty())
            index = 0;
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
        writeFailed = false;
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
    d->refresh();
}

CupsPrinter::~CupsPrinter()
{
    if (d->http)
        d->abandon();
}

std::vector<std::string> CupsPrinter::printers()
{
    d->refresh();
    return d->names;
}

int CupsPrinter::printerIndex()
{
    return d->index;
}

void CupsPrinter::setPrinter(const std::string& name)
{
    const auto find = [&] {
        return std::find_if(d->names.begin(), d->names.end(), [&](const std::string& n) { return sameName(n, name); });
    };
    auto it = find();
    if (it == d->names.end()) {
        // The queue may have been added since the list was read.
        d->refresh();
        it = find();
    }
    if (it == d->names.end())
        throw PrinterError("Printer \"" + name + "\" tidak ditemukan.");
    d->index = static_cast<int>(it - d->names.begin());
}

void CupsPrinter::beginDoc(std::string_view title)
{
    if (d->http)
        throw PrinterError("Printer sedang mencetak.");

    Connection http = d->connect();
    if (!http)
        d->throwUnreachable();
    if (d->index < 0)
        throw PrinterError(d->names.empty() ? "Tidak ada printer yang terpasang." : "Belum ada printer yang dipilih.");
    const std::string printer = d->names[static_cast<std::size_t>(d->index)];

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

void CupsPrinter::write(std::string_view bytes)
{
    if (!d->http)
        throw PrinterError("Printer tidak sedang mencetak.");
    if (d->writeFailed)
        throw PrinterError("Dokumen untuk printer \"" + d->jobPrinter
                           + "\" sudah gagal; data berikutnya tidak dikirim.");
    if (bytes.empty())
        return;
    if (cupsWriteRequestData(d->http.get(), bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        d->writeFailed = true;
        throw PrinterError("Spooler CUPS menolak data untuk printer \"" + d->jobPrinter + "\": " + spoolerReason());
    }
}

void CupsPrinter::endDoc()
{
    if (!d->http)
        throw PrinterError("Printer tidak sedang mencetak.");
    const std::string printer = d->jobPrinter;
    if (d->writeFailed) {
        d->abandon();
        throw PrinterError("Dokumen untuk printer \"" + printer + "\" dibatalkan karena spooler menolak datanya.");
    }
    if (failed(cupsFinishDocument(d->http.get(), printer.c_str()))) {
        const std::string reason = spoolerReason();
        d->abandon();
        throw PrinterError("Spooler CUPS tidak dapat menyelesaikan dokumen untuk printer \"" + printer + "\": "
                           + reason);
    }
    d->release();
}

} // namespace tanko
