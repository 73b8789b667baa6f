// Models A (pump-oriented) and B (receipt-number-oriented).
#include "engine/escpos.h"
#include "engine/receiptframe.h"
#include "receipts/format1/blocks.h"
#include "receipts/format1/format1.h"

namespace tanko::format1 {

void CetakModelA(ReceiptContext& ctx)
{
    runReceiptDocument(ctx, [&] {
        sendLine(ctx, ctx.form.text(ctl::edf1spbunomor));
        sendAddressBlock(ctx);
        sendSeparatorLine(ctx, separator1Char(ctx));
        sendLine(ctx, labelled("Nomor Printer: ", ctx.form.text(ctl::edf1nomorpompa)));
        sendLine(ctx, labelled("Nomor Selang : ", ctx.form.text(ctl::edf1nomorselang)));
        sendLine(ctx, labelled("Jenis BBM    : ", ctx.form.text(ctl::edf1jenisbbm)));
        sendLine(ctx, litresRow(ctx));
        sendLine(ctx, pricePerLitreRow(ctx));
        sendTotalLine(ctx);
        sendSeparatorLine(ctx, separator2Char(ctx));
        sendLine(ctx, labelled("Nopol        : ", ctx.form.text(ctl::edf1nopol))); // even when empty
        sendNotesBlock(ctx);
    });
}

void CetakModelB(ReceiptContext& ctx)
{
    runReceiptDocument(ctx, [&] {
        PrintRawString(ctx.printer, ctx.form.text(ctl::edf1spbunomor));
        PrintRawString(ctx.printer, escpos::CRLF);
        sendAddressBlock(ctx);
        sendSeparatorLine(ctx, separator1Char(ctx));
        sendLine(ctx, labelled("No. Nota     : ", ctx.form.text(ctl::edf1nomornota)));
        sendLine(ctx, labelled("Jenis BBM    : ", ctx.form.text(ctl::edf1jenisbbm)));
        sendLine(ctx, pricePerLitreRow(ctx));
        sendLine(ctx, litresRow(ctx));
        sendTotalLine(ctx);
        sendSeparatorLine(ctx, separator2Char(ctx));
        sendPaymentBlock(ctx);
        sendVehicleBlock(ctx);
        sendNotesBlock(ctx);
    });
}

} // namespace tanko::format1
