// The four Format 2 receipts: English labels, values right-aligned to one
// column that the spacing setting "edSpasiFormat2" widens. Each prints one
// complete receipt as one raw document.
#pragma once

#include "engine/receiptcontext.h"

namespace tanko::format2 {

// Station number in large type above the address.
void CetakFormat2(ReceiptContext& ctx);
void CetakFormat2D(ReceiptContext& ctx);
// Free title line in large type above the station number.
void CetakFormat2B(ReceiptContext& ctx);
void CetakFormat2C(ReceiptContext& ctx);

// All four throw ConversionError, before any document is begun, when
// "edSpasiFormat2" is not a whole number.

} // namespace tanko::format2
