// Any bytes as a receipt data file, printed with each of the twelve layouts.
// One of the receipts, picked by the input's length, is also drawn as its
// preview: drawing is slow under the checkers, and fuzz_preview covers the
// preview on any bytes.
#include "core/datafile.h"
#include "core/preview.h"
#include "engine/formfields.h"
#include "engine/layout.h"
#include "fuzz_support.h"
#include "receipts/format1/format1.h"
#include "receipts/format2/format2.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    tanko::FormTable form;
    tanko::applyStartupState(form);
    tanko::applyDataLines(tanko::splitDataLines(bytes, tanko::kFormFieldCount), form);

    std::size_t index = 0;
    for (const auto* models : {&tanko::format1::format1Models(), &tanko::format2::format2Layouts()}) {
        for (const auto& model : *models) {
            const bool drawn = index++ % 12 == size % 12;
            tanko::PrintState state{tanko::TryStrToInt(form.text(tanko::ctl::edJmlGaris)), 0};
            fuzz::PaperRoll roll;
            tanko::ReceiptContext ctx{form, roll, state, nullptr};
            try {
                model.print(ctx);
            } catch (const std::exception&) {
                // Invalid numbers and the paper running out are the
                // operator's errors, reported as such.
            }
            if (roll.open())
                std::abort(); // every document begun is closed, failure or not
            if (drawn)
                (void)tanko::renderReceiptPreview(roll.bytes(), tanko::paperDotsForLineLength(state.jml_garis));
        }
    }
    return 0;
}
