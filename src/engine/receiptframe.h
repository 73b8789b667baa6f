// The document frame every receipt runs in: open one raw document, send the
// logo block, the body and the trailer, and close the document on every path.
#pragma once

#include "engine/receiptcontext.h"

#include <functional>

namespace tanko {

// Runs one receipt: beginDoc (unprotected), then logo block, body and trailer;
// endDoc runs after success and after a failure alike, and the failure then
// propagates. A failure while closing after a failure does not hide the first.
void runReceiptDocument(ReceiptContext& ctx, const std::function<void()>& body);

// Feed lines (tolerant conversion of "Printer feed") and, when enabled, the cut.
void sendReceiptTrailer(ReceiptContext& ctx);

} // namespace tanko
