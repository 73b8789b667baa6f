// The raw printer channel: the platform's one printer object as the receipts
// see it. The channels derive from RawPrinterChannel (rawprinterchannel.h),
// which keeps the document states; RecordingPrinter wraps any of them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tanko {

inline constexpr std::string_view kReceiptTitle = "Struk SPBU";

// A failure of the spooler or of the printing layer; what() is the message
// shown to the operator (with the spooler's own words where there are any).
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IRawPrinter {
public:
    virtual ~IRawPrinter() = default;

    // Installed printers in the spooler's order.
    virtual std::vector<std::string> printers() = 0;
    // Position of the current printer in printers(), -1 when there is none.
    virtual int printerIndex() = 0;
    // Makes the named printer current; throws PrinterError when it is unknown.
    virtual void setPrinter(const std::string& name) = 0;

    // Starts one raw (pass-through) document with the given title.
    virtual void beginDoc(std::string_view title) = 0;
    // Appends bytes to the open document; throws PrinterError when refused.
    virtual void write(std::string_view bytes) = 0;
    // Hands the document to the spooler. Always called once per beginDoc.
    virtual void endDoc() = 0;
};

// Writes all bytes of S to the open document; an empty S writes nothing.
inline void PrintRawString(IRawPrinter& printer, std::string_view S)
{
    if (!S.empty())
        printer.write(S);
}

} // namespace tanko
