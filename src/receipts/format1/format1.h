// The eight Format 1 receipts. Each prints one complete receipt as one raw
// document in the shared frame (logo block, body, feed lines, cut).
#pragma once

#include "engine/receiptcontext.h"

namespace tanko::format1 {

void CetakModelA(ReceiptContext& ctx);
void CetakModelB(ReceiptContext& ctx);
void CetakModelC(ReceiptContext& ctx);
void CetakModelD(ReceiptContext& ctx);
void CetakModelE(ReceiptContext& ctx);
void CetakModelF(ReceiptContext& ctx);
void CetakModelG(ReceiptContext& ctx);
void CetakModelH(ReceiptContext& ctx);

} // namespace tanko::format1
