// The document frame every receipt runs in: open one raw document, send the
// logo block, the body and the trailer, and close the document on every path.
#pragma once

#include "engine/receiptcontext.h"

#include <cstddef>
#include <functional>
#include <stdexcept>

namespace tanko {

// A setting or a text whose value no receipt can be printed with, found
// before the document is begun; what() names it for the operator.
class SettingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Most bytes the form's texts may hold together for one receipt. A receipt
// holds a few hundred; a text of a megabyte (a data file gone wrong) would
// run a hundred metres of paper off the roll.
inline constexpr std::size_t kMaxReceiptTextBytes = 64 * 1024;

// Most feed lines a receipt sends. The window's edit takes one digit, but a
// hand-edited data file may ask for a few more on purpose; far more is a
// broken file that would run off the whole roll.
inline constexpr int kMaxFeedLines = 255;

// Runs one receipt: beginDoc (unprotected), then logo block, body and trailer;
// endDoc runs after success and after a failure alike, and the failure then
// propagates. A failure while closing after a failure does not hide the first.
// A feed setting above kMaxFeedLines, or edit texts of more than
// kMaxReceiptTextBytes together, throw SettingError before beginDoc.
void runReceiptDocument(ReceiptContext& ctx, const std::function<void()>& body);

// Feed lines (tolerant conversion of "Printer feed", sent as one write) and,
// when enabled, the cut. Throws SettingError above kMaxFeedLines.
void sendReceiptTrailer(ReceiptContext& ctx);

} // namespace tanko
