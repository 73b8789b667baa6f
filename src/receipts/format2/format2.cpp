#include "receipts/format2/format2.h"

#include "engine/escpos.h"
#include "engine/layout.h"
#include "engine/receiptframe.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tanko::format2 {

namespace {

// The lower-body labels that differ between the routines. Every label plus
// its fixed width is 24 columns, so all values end in column 24 + SpasiUser.
struct ValueLabels {
    std::string_view volume;    // 14 columns, value width 10
    std::string_view unitPrice; // value width unitPriceWidth
    std::int32_t unitPriceWidth;
    std::string_view amount; // 14 columns, value width 10
};

constexpr ValueLabels kPlainLabels{"Volume        ", "Unit Price    ", 10, "Amount        "};
constexpr ValueLabels kLiterRupiahLabels{"Volume(LITER) ", "Unit Price(RUPIAH)", 6, "Amount        "};
constexpr ValueLabels kRpLabels{"Volume(L)     ", "Unit Price(Rp./L)", 7, "Amount(Rp.)   "};

using HeaderRows = void (*)(ReceiptContext&);

void send(ReceiptContext& ctx, std::string_view bytes) { PrintRawString(ctx.printer, bytes); }

// One row: text + CR LF as one chunk.
void sendLine(ReceiptContext& ctx, std::string text)
{
    text += escpos::CRLF;
    send(ctx, text);
}

void sendLineIfNotEmpty(ReceiptContext& ctx, const std::string& text)
{
    if (!text.empty())
        sendLine(ctx, text);
}

// The setting plus a fixed width, as the 8-bit width the helper receives.
std::uint8_t fieldWidth(std::int32_t spasiUser, std::int32_t fixed)
{
    return low8(std::int64_t{spasiUser} + fixed);
}

std::string rightAligned(const std::string& value, std::int32_t spasiUser, std::int32_t fixed)
{
    return MakeNDigit_Custom(value, " ", insJustifyLeft, fieldWidth(spasiUser, fixed));
}

void sendStationHeader(ReceiptContext& ctx)
{
    send(ctx, escpos::ModeFontBDoubleHeight);
    send(ctx, ctx.form.text(ctl::edf2spbunomor));
    send(ctx, escpos::ModeNormal);
    send(ctx, escpos::CRLF); // ends the station line in normal mode
    sendLine(ctx, ctx.form.text(ctl::edf2alamat1));
    send(ctx, escpos::CRLF);
    sendLine(ctx, ctx.form.text(ctl::edf2alamat2));
    sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf2alamat3));
    send(ctx, escpos::CRLF);
}

void sendTitleHeader(ReceiptContext& ctx)
{
    send(ctx, ctx.form.checked(ctl::cbxBoldTitleF2) ? escpos::ModeEmphasizedDoubleHeight : escpos::ModeDoubleHeight);
    send(ctx, ctx.form.text(ctl::edf2title));
    send(ctx, escpos::ModeNormal);
    send(ctx, escpos::CRLF); // ends the title line in normal mode
    send(ctx, escpos::CRLF);
    sendLine(ctx, ctx.form.text(ctl::edf2spbunomor));
    sendLine(ctx, ctx.form.text(ctl::edf2alamat1));
    sendLine(ctx, ctx.form.text(ctl::edf2alamat2));
    sendLineIfNotEmpty(ctx, ctx.form.text(ctl::edf2alamat3));
    send(ctx, escpos::CRLF);
}

// From the date line to the notes; the same rows under all four headers.
void sendLowerBody(ReceiptContext& ctx, std::int32_t spasiUser, const ValueLabels& labels)
{
    const IFormValues& form = ctx.form;

    // Date left-aligned in 14 columns, time right-aligned after it.
    sendLine(ctx, MakeNDigit_Custom(form.text(ctl::edf2tanggal), " ", insJustifyRight, 14) +
                      rightAligned(form.text(ctl::edf2jam), spasiUser, 10));
    sendLine(ctx, "Receipt No. " + form.text(ctl::edf2nomornota));
    send(ctx, escpos::CRLF);
    sendLine(ctx, "Pump No.      " + rightAligned(form.text(ctl::edf2nomorpompa), spasiUser, 10));
    sendLine(ctx, "Grade     " + rightAligned(form.text(ctl::edf2jenisbbm), spasiUser, 14));
    sendLine(ctx, std::string(labels.volume) + rightAligned(form.text(ctl::edf2liter), spasiUser, 10));
    sendLine(ctx, std::string(labels.unitPrice) +
                      rightAligned(form.text(ctl::edf2hargaperliter), spasiUser, labels.unitPriceWidth));

    send(ctx, escpos::ModeEmphasized);
    send(ctx, std::string(labels.amount) + rightAligned(form.text(ctl::edf2total), spasiUser, 10));
    send(ctx, escpos::ModeNormal);
    send(ctx, escpos::CRLF); // ends the amount line in normal mode
    send(ctx, escpos::CRLF);

    const std::string vehicle = form.text(ctl::edf2nomorkendaraan);
    if (!vehicle.empty() || form.checked(ctl::cbxCetakKosong)) {
        sendLine(ctx, "Vehicle No. " + rightAligned(vehicle, spasiUser, 12));
        send(ctx, escpos::CRLF);
    }

    sendLineIfNotEmpty(ctx, form.text(ctl::edf2keterangan));
    sendLineIfNotEmpty(ctx, form.text(ctl::edf2keterangan2));
    sendLineIfNotEmpty(ctx, form.text(ctl::edf2keterangan3));
}

void printFormat2(ReceiptContext& ctx, HeaderRows header, const ValueLabels& labels)
{
    // Converted before the document exists: a bad setting prints nothing at all.
    const std::int32_t spasiUser = StrToInt(ctx.form.text(ctl::edSpasiFormat2));
    runReceiptDocument(ctx, [&] {
        header(ctx);
        sendLowerBody(ctx, spasiUser, labels);
    });
}

} // namespace

void CetakFormat2(ReceiptContext& ctx) { printFormat2(ctx, &sendStationHeader, kPlainLabels); }

void CetakFormat2D(ReceiptContext& ctx) { printFormat2(ctx, &sendStationHeader, kLiterRupiahLabels); }

void CetakFormat2B(ReceiptContext& ctx) { printFormat2(ctx, &sendTitleHeader, kRpLabels); }

void CetakFormat2C(ReceiptContext& ctx) { printFormat2(ctx, &sendTitleHeader, kPlainLabels); }

const std::vector<Format2Layout>& format2Layouts()
{
    static const std::vector<Format2Layout> layouts = {
        {"F2-A", "Struk Model A", &CetakFormat2B},
        {"F2-B", "Struk Model B", &CetakFormat2C},
        {"F2-C", "Struk Model C", &CetakFormat2},
        {"F2-D", "Struk Model D", &CetakFormat2D},
    };
    return layouts;
}

} // namespace tanko::format2
