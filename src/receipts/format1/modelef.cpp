// Models E (vehicle and company, with its own double-size underlined total)
// and F (pump-oriented, with receipt number and vehicle block).
#include "engine/escpos.h"
#include "engine/layout.h"
#include "engine/receiptframe.h"
#include "receipts/format1/blocks.h"
#include "receipts/format1/format1.h"

namespace tanko::format1 {

namespace {

// Normal-size label, then the amount double height, double width and
// underlined. Only the value spacing applies; values here end in column 28.
void sendModelETotalLine(ReceiptContext& ctx)
{
    PrintRawString(ctx.printer, "Total        : Rp.");
    PrintRawString(ctx.printer, escpos::ModeDoubleHeightWidth);
    PrintRawString(ctx.printer, escpos::UnderlineOn);
    // Converted before any byte of the amount: a bad setting leaves the
    // printer in double-size underlined mode with no amount sent.
    const std::string amount = MakeNDigit_Blank(ctx.form.text(ctl::edf1total), 6);
    const std::int32_t valueSpaces = StrToInt(ctx.form.text(ctl::edSpasiTotalNilai));
    PrintRawString(ctx.printer, Tambah_Spasi(low8(valueSpaces)) + amount);
    PrintRawString(ctx.printer, escpos::ModeNormal); // also ends the underline
    PrintRawString(ctx.printer, escpos::CRLF);
}

} // namespace

void CetakModelE(ReceiptContext& ctx)
{
    runReceiptDocument(ctx, [&] {
        sendStationNumberInMode(ctx, escpos::ModeFontBDoubleHeight);
        sendAddressBlock(ctx);
        sendSeparatorLine(ctx, '-');
        // These rows print their labels even for empty texts.
        sendLine(ctx, labelled("Nomor Printer: ", ctx.form.text(ctl::edf1nomorpompa)));
        sendLine(ctx, labelled("Nomor Selang : ", ctx.form.text(ctl::edf1nomorselang)));
        sendLine(ctx, labelled("Jenis BBM    : ", ctx.form.text(ctl::edf1jenisbbm)));
        sendLine(ctx, labelled("Plat Nomor   : ", ctx.form.text(ctl::edf1nopol)));
        sendLine(ctx, labelled("Perusahaan   : ", ctx.form.text(ctl::edf1Perusahaan)));
        sendLine(ctx, labelled("Pengemudi    : ", ctx.form.text(ctl::edf1Pengemudi)));
        sendLine(ctx, labelled("KM           : ", ctx.form.text(ctl::edf1KM)));
        sendLine(ctx, "Liter        : " + MakeNDigit_Blank(ctx.form.text(ctl::edf1liter), 13));
        sendLine(ctx, "Harga/liter  : Rp." + MakeNDigit_Blank(ctx.form.text(ctl::edf1hargaperliter), 10));
        sendModelETotalLine(ctx);
        sendSeparatorLine(ctx, '=');
        sendNotesBlock(ctx);
    });
}

void CetakModelF(ReceiptContext& ctx)
{
    runReceiptDocument(ctx, [&] {
        sendStationNumberInMode(ctx, escpos::ModeDoubleHeight);
        sendAddressBlock(ctx);
        sendSeparatorLine(ctx, separator1Char(ctx));
        sendLine(ctx, labelled("Nomor Pompa  : ", ctx.form.text(ctl::edf1nomorpompa)));
        sendLine(ctx, labelled("Nomor Selang : ", ctx.form.text(ctl::edf1nomorselang)));
        sendLine(ctx, labelled("Nomor Nota   : ", ctx.form.text(ctl::edf1nomornota)));
        sendLine(ctx, labelled("Jenis BBM    : ", ctx.form.text(ctl::edf1jenisbbm)));
        sendLine(ctx, litresRow(ctx));
        sendLine(ctx, pricePerLitreRow(ctx));
        sendTotalLine(ctx);
        sendSeparatorLine(ctx, separator2Char(ctx));
        PrintRawString(ctx.printer, escpos::CRLF); // even when the vehicle block is empty
        sendVehicleBlock(ctx);
        sendNotesBlock(ctx);
    });
}

} // namespace tanko::format1
