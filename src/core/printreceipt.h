// One receipt, the same way for the choosers, their live preview and the
// command line: rendered from the form (the separator length taken from it,
// the logo's bit image from the picture), then, only when printing, sent.
#pragma once

#include "engine/receiptcontext.h"
#include "receipts/models.h"

#include <QImage>

#include <functional>
#include <optional>
#include <string>

namespace tanko {

// Sets jml_garis from "Jumlah Garis" and renders the layout; with a logo,
// the logo block holds the picture's bit image. Writes no file and never
// throws for the receipt's own failures: they are its stop.
Receipt renderReceipt(ReceiptRenderer render, const IFormValues& form, PrintState& state, const QImage* logo);

// Sends a rendered receipt. With a logo, "tmpimg.bmp" is written once the
// document is begun, before its first byte, and `logoWritten` is told its
// name; a bitmap that cannot be written fails the receipt there.
void printReceipt(const Receipt& receipt, IRawPrinter& printer, const QImage* logo,
                  const std::function<void(const std::string& bitmapName)>& logoWritten = {}, Sent* sent = nullptr);

// Both steps for a layout named by its printing routine.
struct ReceiptJob {
    ReceiptRoutine routine;
    const IFormValues& form;
    IRawPrinter& printer;
    PrintState& state;
    std::optional<QImage> logo;
    std::function<void(const std::string& bitmapName)> logoWritten;
};
void printReceipt(const ReceiptJob& job);

} // namespace tanko
