// Models C and D: model B's rows under a double-width station number. Model D
// draws both separator lines with fixed characters.
#include "engine/escpos.h"
#include "engine/receiptframe.h"
#include "receipts/format1/blocks.h"
#include "receipts/format1/format1.h"

namespace tanko::format1 {

namespace {

void printModelCD(ReceiptContext& ctx, bool fixedSeparators)
{
    runReceiptDocument(ctx, [&] {
        sendStationNumberInMode(ctx, escpos::ModeDoubleWidth);
        sendAddressBlock(ctx);
        sendSeparatorLine(ctx, fixedSeparators ? '-' : separator1Char(ctx));
        sendLine(ctx, labelled("No. Nota     : ", ctx.form.text(ctl::edf1nomornota)));
        sendLine(ctx, labelled("Jenis BBM    : ", ctx.form.text(ctl::edf1jenisbbm)));
        sendLine(ctx, pricePerLitreRow(ctx));
        sendLine(ctx, litresRow(ctx));
        sendTotalLine(ctx);
        sendSeparatorLine(ctx, fixedSeparators ? '=' : separator2Char(ctx));
        sendPaymentBlock(ctx);
        sendVehicleBlock(ctx);
        sendNotesBlock(ctx);
    });
}

} // namespace

void CetakModelC(ReceiptContext& ctx)
{
    printModelCD(ctx, false);
}

void CetakModelD(ReceiptContext& ctx)
{
    printModelCD(ctx, true);
}

} // namespace tanko::format1
