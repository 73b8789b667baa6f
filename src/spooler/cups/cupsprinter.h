// The raw printer channel on the CUPS spooler: one raw job per document, on a
// connection of its own, so a scheduler restarted between two receipts is no
// trouble and nothing is kept open while the program is idle.
#pragma once

#include "engine/rawprinter.h"

#include <memory>

namespace tanko {

class CupsPrinter : public IRawPrinter {
public:
    // server: a scheduler socket path or "host:port"; empty means libcups'
    // default (CUPS_SERVER, then client.conf, then the local scheduler).
    // The printer list is read here; a scheduler that cannot be reached gives
    // an empty list, not an error.
    explicit CupsPrinter(std::string server = {});
    ~CupsPrinter() override;

    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // Re-reads the local queues (in the scheduler's order) and keeps the
    // current printer when it is still there.
    std::vector<std::string> printers() override;
    int printerIndex() override;
    void setPrinter(const std::string& name) override;
    void beginDoc(std::string_view title) override;
    void write(std::string_view bytes) override;
    void endDoc() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tanko
