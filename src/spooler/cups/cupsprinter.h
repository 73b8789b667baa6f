// The raw printer channel on the CUPS spooler: one raw job per document, on a
// connection of its own, so a scheduler restarted between two receipts is no
// trouble and nothing is kept open while the program is idle.
#pragma once

#include "engine/rawprinterchannel.h"

#include <memory>

namespace tanko {

class CupsPrinter : public RawPrinterChannel {
public:
    // server: a scheduler socket path or "host:port"; empty means libcups'
    // default (CUPS_SERVER, then client.conf, then the local scheduler).
    // The printer list is read here; a scheduler that cannot be reached gives
    // an empty list, not an error.
    explicit CupsPrinter(std::string server = {});
    ~CupsPrinter() override;

protected:
    // The local queues in the scheduler's order, without lpoptions instances
    // and discovered network printers.
    PrinterList listPrinters() override;
    void confirmSpooler() override;
    void openDocument(const std::string& printer, std::string_view title) override;
    void writeBytes(std::string_view bytes) override;
    void closeDocument() override;
    void cancelDocument() noexcept override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tanko
