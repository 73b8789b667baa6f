// Models G (centred in a fixed 32 columns) and H (double-width header, plain
// Total row that converts nothing).
#include "engine/escpos.h"
#include "engine/layout.h"
#include "engine/paperprofile.h"
#include "engine/receiptframe.h"
#include "receipts/format1/blocks.h"
#include "receipts/format1/format1.h"

namespace tanko::format1 {

namespace {

// Model G centres in 58 mm columns whatever the separator length is set to.
constexpr std::uint8_t kCentreWidth = kPaper58mm.columnsFontA();

std::string centred(std::string_view text)
{
    return MakeNDigit_Custom(text, " ", insJustify, kCentreWidth);
}

void sendCentredLineIfNotEmpty(ReceiptContext& ctx, const std::string& text)
{
    if (!text.empty())
        sendLine(ctx, centred(text));
}

// Text in one print mode, then back to normal before the line end, so the
// feed itself happens in normal mode.
void sendInMode(ReceiptContext& ctx, std::string_view mode, const std::string& text)
{
    PrintRawString(ctx.printer, mode);
    PrintRawString(ctx.printer, text);
    PrintRawString(ctx.printer, escpos::ModeNormal);
    PrintRawString(ctx.printer, escpos::CRLF);
}

} // namespace

void CetakModelG(ReceiptContext& ctx)
{
    runReceiptDocument(ctx, [&] {
        // Double height only: the 32 centred characters stay 32 columns wide.
        sendInMode(ctx, escpos::ModeDoubleHeight, centred(ctx.form.text(ctl::edf1spbunomor)));
        sendLine(ctx, centred(ctx.form.text(ctl::edf1alamat1))); // sent even when empty
        sendCentredLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1alamat1b));
        sendCentredLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1alamat2));
        sendCentredLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1telepon));
        if (ctx.form.checked(ctl::cbxbariskosong_tanggaljam))
            PrintRawString(ctx.printer, escpos::CRLF);
        sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1haritanggal)); // not centred
        sendLine(ctx, centred(" ")); // a blank line where the others draw separator 1
        sendLine(ctx, labelled("Nomor Selang : ", ctx.form.text(ctl::edf1nomorselang)));
        sendLine(ctx, labelled("Nomor Nota   : ", ctx.form.text(ctl::edf1nomornota)));
        sendLine(ctx, labelled("Jenis BBM    : ", ctx.form.text(ctl::edf1jenisbbm)));
        sendLine(ctx, litresRow(ctx));
        sendLine(ctx, pricePerLitreRow(ctx));
        sendTotalLine(ctx);
        sendSeparatorLine(ctx, separator1Char(ctx)); // the only separator, after the Total
        PrintRawString(ctx.printer, escpos::CRLF);   // even when the vehicle block is empty
        sendVehicleBlock(ctx);
        sendCentredLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1keterangan1));
        sendCentredLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1keterangan2));
        sendCentredLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1keterangan3));
    });
}

void CetakModelH(ReceiptContext& ctx)
{
    runReceiptDocument(ctx, [&] {
        sendInMode(ctx, escpos::ModeDoubleWidth, ctx.form.text(ctl::edf1spbunomor));
        sendInMode(ctx, escpos::ModeDoubleWidth, ctx.form.text(ctl::edf1alamat1)); // even when empty
        sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1alamat1b));
        sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1alamat2));
        sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1telepon));
        if (ctx.form.checked(ctl::cbxbariskosong_tanggaljam))
            PrintRawString(ctx.printer, escpos::CRLF);
        sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1haritanggal));
        sendSeparatorLine(ctx, separator1Char(ctx));
        sendLine(ctx, labelled("No. Nota     : ", ctx.form.text(ctl::edf1nomornota)));
        sendLine(ctx, labelled("Jenis BBM    : ", ctx.form.text(ctl::edf1jenisbbm)));
        sendLine(ctx, pricePerLitreRow(ctx));
        sendLine(ctx, litresRow(ctx));
        // Normal size and no spacing settings: nothing to convert, so entered
        // data cannot stop this receipt.
        sendLine(ctx, "Total        : Rp." + MakeNDigit_Blank(ctx.form.text(ctl::edf1total), 11));
        sendSeparatorLine(ctx, separator2Char(ctx));
        sendPaymentBlock(ctx);
        sendVehicleBlock(ctx);
        sendNotesBlock(ctx);
    });
}

} // namespace tanko::format1
