#include "gui/samples.h"

#include "engine/layout.h"
#include "engine/memoryprinter.h"
#include "core/preview.h"

namespace tanko {

QImage samplePicture(ReceiptRoutine routine)
{
    const FormTable form = defaultReceiptData();
    MemoryPrinter printer;
    PrintState state{TryStrToInt(form.text(ctl::edJmlGaris)), 0};
    ReceiptContext ctx{form, printer, state, nullptr};
    try {
        routine(ctx);
    } catch (const std::exception&) {
        // A sample shows whatever the layout printed before it stopped.
    }
    const QImage paper = renderReceiptPreview(printer.lastBytes(), paperDotsForLineLength(state.jml_garis));
    return fitSamplePicture(paper);
}

} // namespace tanko
