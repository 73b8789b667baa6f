// The eight Format 1 receipts. Each prints one complete receipt as one raw
// document in the shared frame (logo block, body, feed lines, cut).
#pragma once

#include "print/receiptcontext.h"

#include <vector>

namespace tanko::format1 {

void CetakModelA(ReceiptContext& ctx);
void CetakModelB(ReceiptContext& ctx);
void CetakModelC(ReceiptContext& ctx);
void CetakModelD(ReceiptContext& ctx);
void CetakModelE(ReceiptContext& ctx);
void CetakModelF(ReceiptContext& ctx);
void CetakModelG(ReceiptContext& ctx);
void CetakModelH(ReceiptContext& ctx);

struct Format1Model {
    const char* id;      // name on the command line, e.g. "F1-A"
    const char* caption; // radio button caption, e.g. "Struk Model A"
    ReceiptRoutine print;
};

// The models that exist, in the order of the chooser's radio buttons.
const std::vector<Format1Model>& format1Models();

} // namespace tanko::format1
