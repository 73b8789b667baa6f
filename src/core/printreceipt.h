// One receipt, the same way for the choosers, their live preview and the
// command line: rendered from the form (the separator length taken from it,
// the logo's bit image from the logo), then, only when printing, sent.
#pragma once

#include "engine/paperprofile.h"
#include "engine/receipt.h"

#include <functional>
#include <string>

namespace tanko {

// What a layout renders from: the form as it is now, the counters kept
// between receipts with jml_garis set from "Jumlah Garis", and the logo's
// bit image when there is a logo.
ReceiptInput receiptInput(const FormTable& form, const PrintState& state, const LogoBitImage* logo);

// Writes the logo's "tmpimg.bmp" and returns its name; throws when it cannot.
using LogoBitmapWriter = std::function<std::string()>;

// Sends a rendered receipt. With a logo, "tmpimg.bmp" is written once the
// document is begun, before its first byte, and `logoWritten` is told its
// name; a bitmap that cannot be written fails the receipt there.
// `whenBegun` runs once the document is begun, before the bitmap and the
// first byte: what must be done before any byte reaches the printer, but
// may go on while the spooler makes the job.
void printReceipt(const Receipt& receipt, IRawPrinter& printer, const LogoBitmapWriter& writeLogo,
                  const std::function<void(const std::string& bitmapName)>& logoWritten = {}, Sent* sent = nullptr,
                  const std::function<void()>& whenBegun = {});

// The logo's width against the paper's, for the operator: empty when the logo
// fits, otherwise "Logo 600 titik lebih lebar dari kertas 58 mm (384 titik).".
std::string logoWiderThanPaper(int logoDots, const PaperProfile& paper);

} // namespace tanko
