#include "core/receiptpreview.h"

#include "engine/memoryprinter.h"
#include "core/preview.h"
#include "core/printreceipt.h"

#include <exception>

namespace tanko {

ReceiptPreview previewReceipt(ReceiptRoutine routine, const IFormValues& form, PrintState state,
                              const std::optional<QImage>& logo)
{
    ReceiptPreview out;
    MemoryPrinter printer;
    try {
        printReceipt({routine, form, printer, state, logo, {}});
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    out.bytes = printer.lastBytes();
    out.paper = paperForLineLength(state.jml_garis);
    out.picture = renderReceiptPreview(out.bytes, out.paper);
    return out;
}

std::string logoWiderThanPaper(int logoDots, const PaperProfile& paper)
{
    if (logoDots <= paper.dots)
        return {};
    return "Logo " + std::to_string(logoDots) + " titik lebih lebar dari kertas " + std::to_string(paper.widthMm)
           + " mm (" + std::to_string(paper.dots) + " titik).";
}

} // namespace tanko
