// Printing one receipt, the same way for the choosers, their live preview and
// the command line: the layout, the separator length taken from the
// form, the logo when asked, and the layout's document on the given printer.
#pragma once

#include "engine/receiptcontext.h"
#include "receipts/models.h"

#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanko {

struct ReceiptJob {
    ReceiptRoutine routine;
    const IFormValues& form;
    IRawPrinter& printer;
    PrintState& state;
    // Printed first, through the temporary bitmap and the picture decoder,
    // when set.
    std::optional<QImage> logo;
    // Told the name of the logo bitmap handed to the encoder, once written.
    std::function<void(const std::string& bitmapName)> logoWritten;
};

// Sets jml_garis from "Jumlah Garis" and runs the layout as one document.
// Failures propagate as the layout raises them (the document is closed).
void printReceipt(const ReceiptJob& job);

} // namespace tanko
