// The raw printer channel on the CUPS spooler: one raw job per document.
#pragma once

#include "print/rawprinter.h"

#include <memory>

namespace tanko {

class CupsPrinter : public IRawPrinter {
public:
    CupsPrinter();
    ~CupsPrinter() override;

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
