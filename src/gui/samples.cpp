#include "gui/samples.h"

#include "engine/memoryprinter.h"
#include "core/preview.h"
#include "core/printreceipt.h"

namespace tanko {

QImage samplePicture(ReceiptRoutine routine)
{
    const FormTable form = defaultReceiptData();
    MemoryPrinter printer;
    PrintState state;
    try {
        printReceipt({routine, form, printer, state, std::nullopt, {}});
    } catch (const std::exception&) {
        // A sample shows whatever the layout printed before it stopped.
    }
    const QImage paper = renderReceiptPreview(printer.lastBytes(), paperDotsForLineLength(state.jml_garis));
    return fitSamplePicture(paper);
}

} // namespace tanko
