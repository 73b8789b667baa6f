// What a receipt routine works with: the form's values, the printer, the
// print engine's two counters and, when the logo option is on, the logo.
#pragma once

#include "engine/printabletext.h"
#include "engine/rawprinter.h"
#include "engine/ssescposprintbitmap.h"

#include <cstdint>

namespace tanko {

// The print engine's program-wide counters; they keep their values between jobs.
struct PrintState {
    std::int32_t jml_garis = 0; // characters per separator line
    std::int32_t printfeed = 0; // feed lines still to send
};

// The chooser's logo, as the logo block needs it.
class ILogoSource {
public:
    virtual ~ILogoSource() = default;
    // Writes the chooser's logo picture to a bitmap file and returns the name
    // written, which is the name handed to the encoder. Throws on failure.
    virtual std::string saveLogoBitmap() = 0;
    // A new encoder for this receipt.
    virtual ISsESCPOSPrintBitmapPtr createEncoder() = 0;
};

struct ReceiptContext {
    PrintableForm form; // the main window's controls, texts without control bytes
    IRawPrinter& printer;
    PrintState& state;
    ILogoSource* logo = nullptr; // null when "Cetak Logo" is not checked
};

// A receipt routine: prints one complete receipt as one document.
using ReceiptRoutine = void (*)(ReceiptContext&);

} // namespace tanko
