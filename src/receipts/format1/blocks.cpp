#include "receipts/format1/blocks.h"

#include "engine/escpos.h"
#include "engine/layout.h"

namespace tanko::format1 {

void sendLine(ReceiptContext& ctx, std::string_view text)
{
    std::string line(text);
    line += escpos::CRLF;
    PrintRawString(ctx.printer, line);
}

void sendLineIfNotEmpty(ReceiptContext& ctx, const std::string& text)
{
    if (!text.empty())
        sendLine(ctx, text);
}

void sendStationNumberInMode(ReceiptContext& ctx, std::string_view mode)
{
    PrintRawString(ctx.printer, mode);
    PrintRawString(ctx.printer, ctx.form.text(ctl::edf1spbunomor));
    PrintRawString(ctx.printer, escpos::ModeNormal);
    PrintRawString(ctx.printer, escpos::CRLF);
}

void sendAddressBlock(ReceiptContext& ctx)
{
    sendLine(ctx, ctx.form.text(ctl::edf1alamat1)); // sent even when empty
    sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1alamat1b));
    sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1alamat2));
    sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1telepon));
    if (ctx.form.checked(ctl::cbxbariskosong_tanggaljam))
        PrintRawString(ctx.printer, escpos::CRLF);
    sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1haritanggal));
}

char separator1Char(const ReceiptContext& ctx)
{
    return ctx.form.checked(ctl::cbxGarisMinus) ? '-' : escpos::SingleLine;
}

char separator2Char(const ReceiptContext& ctx)
{
    return ctx.form.checked(ctl::cbxGarisSamaDengan) ? '=' : escpos::DoubleLine;
}

void sendSeparatorLine(ReceiptContext& ctx, char c)
{
    PrintRawString(ctx.printer, separatorLine(c, ctx.state.jml_garis));
}

void sendTotalLine(ReceiptContext& ctx)
{
    PrintRawString(ctx.printer, escpos::ModeDoubleHeight);
    // Converted before any byte of the text: a bad setting ends the receipt
    // right after the double-height command.
    const std::int32_t labelSpaces = StrToInt(ctx.form.text(ctl::edSpasiTotal));
    const std::int32_t valueSpaces = StrToInt(ctx.form.text(ctl::edSpasiTotalNilai));
    PrintRawString(ctx.printer, "Total        " + Tambah_Spasi(low8(labelSpaces)) + ": Rp." +
                                    Tambah_Spasi(low8(valueSpaces)) +
                                    MakeNDigit_Blank(ctx.form.text(ctl::edf1total), 11));
    PrintRawString(ctx.printer, escpos::ModeNormal);
    PrintRawString(ctx.printer, escpos::CRLF);
}

void sendPaymentBlock(ReceiptContext& ctx)
{
    const std::string tunai = ctx.form.text(ctl::edf1tunai);
    if (!tunai.empty())
        sendLine(ctx, "Tunai        : Rp." + MakeNDigit_Blank(tunai, 11));
    const std::string kembali = ctx.form.text(ctl::edf1kembali);
    if (kembali == "0")
        sendLine(ctx, "Kembali      : Rp." + MakeNDigit_Blank("0000", 11));
    else if (!kembali.empty())
        sendLine(ctx, "Kembali      : Rp." + MakeNDigit_Blank(kembali, 11));
    if (!kembali.empty())
        PrintRawString(ctx.printer, escpos::CRLF);
}

void sendVehicleBlock(ReceiptContext& ctx)
{
    const std::string nopol = ctx.form.text(ctl::edf1nopol);
    if (!nopol.empty())
        sendLine(ctx, labelled("Nopol        : ", nopol));
    const std::string km = ctx.form.text(ctl::edf1KM);
    if (!km.empty())
        sendLine(ctx, labelled("Kilometer    : ", km));
    const std::string op = ctx.form.text(ctl::edf1operator);
    if (!op.empty())
        sendLine(ctx, labelled("Operator     : ", op));
}

void sendNotesBlock(ReceiptContext& ctx)
{
    sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1keterangan1));
    sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1keterangan2));
    sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf1keterangan3));
}

std::string labelled(std::string_view label, const std::string& value)
{
    return std::string(label) + value;
}

std::string litresRow(const ReceiptContext& ctx)
{
    return "Liter        : " + MakeNDigit_Blank(ctx.form.text(ctl::edf1liter), 14);
}

std::string pricePerLitreRow(const ReceiptContext& ctx)
{
    return "Harga/liter  : Rp." + MakeNDigit_Blank(ctx.form.text(ctl::edf1hargaperliter), 11);
}

} // namespace tanko::format1
