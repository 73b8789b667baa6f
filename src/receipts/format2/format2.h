// The four Format 2 receipts: English labels, values right-aligned to one
// column that the spacing setting "edSpasiFormat2" widens. Each renders one
// complete receipt; its Cetak routine prints it as one raw document.
#pragma once

#include "engine/receiptcontext.h"

namespace tanko::format2 {

// Station number in large type above the address.
Receipt renderFormat2(const ReceiptInput& in);
Receipt renderFormat2D(const ReceiptInput& in);
// Free title line in large type above the station number.
Receipt renderFormat2B(const ReceiptInput& in);
Receipt renderFormat2C(const ReceiptInput& in);

void CetakFormat2(ReceiptContext& ctx);
void CetakFormat2D(ReceiptContext& ctx);
void CetakFormat2B(ReceiptContext& ctx);
void CetakFormat2C(ReceiptContext& ctx);

// All four refuse the receipt with a ConversionError, before its document,
// when "edSpasiFormat2" is not a whole number.

} // namespace tanko::format2
