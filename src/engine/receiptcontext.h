// The printing entry of every layout: a receipt rendered and sent at once to
// a printer, with the logo from a logo source that writes a bitmap file.
#pragma once

#include "engine/receipt.h"
#include "engine/ssescposprintbitmap.h"

#include <string>

namespace tanko {

// A logo that goes through a bitmap file, as the logo block of a printed
// receipt does.
class ILogoSource {
public:
    virtual ~ILogoSource() = default;
    // Writes the logo picture to a bitmap file and returns the name written,
    // which is the name handed to the encoder. Throws on failure.
    virtual std::string saveLogoBitmap() = 0;
    // A new encoder for this receipt.
    virtual ISsESCPOSPrintBitmapPtr createEncoder() = 0;
};

struct ReceiptContext {
    PrintableForm form; // the form's values, texts without control bytes
    IRawPrinter& printer;
    PrintState& state;
    ILogoSource* logo = nullptr; // null when "Cetak Logo" is not checked
};

// A receipt routine: prints one complete receipt as one document.
using ReceiptRoutine = void (*)(ReceiptContext&);

// What every routine does: renders the receipt without its logo, then sends
// it; the logo block (bitmap file, Initialize, bit image) is written once the
// document is begun, before the first byte of the body. The encoder lives
// until the receipt ends.
void printRendered(ReceiptContext& ctx, ReceiptRenderer render);

} // namespace tanko
