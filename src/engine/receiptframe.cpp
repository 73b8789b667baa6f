#include "engine/receiptframe.h"

#include "engine/escpos.h"
#include "engine/layout.h"

#include <string>

namespace tanko {

namespace {

void sendLogoBlock(ReceiptContext& ctx, ISsESCPOSPrintBitmapPtr& encoder)
{
    if (!ctx.logo)
        return;
    const std::string fileName = ctx.logo->saveLogoBitmap();
    PrintRawString(ctx.printer, escpos::Initialize);
    encoder = ctx.logo->createEncoder();
    PrintRawString(ctx.printer, encoder->RenderBitmap(fileName));
}

// The tolerant conversion of "Printer feed"; 0 or less feeds nothing.
std::int32_t feedSetting(const ReceiptContext& ctx)
{
    const std::int32_t lines = TryStrToInt(ctx.form.text(ctl::edsetingprinterfeed));
    if (lines > kMaxFeedLines) {
        throw SettingError("Pengaturan \"Printer feed\" tidak valid: " + std::to_string(lines)
                           + " baris (boleh 0 sampai " + std::to_string(kMaxFeedLines) + ").");
    }
    return lines;
}

// Refuses a receipt whose edit texts together exceed the bound, naming the
// longest one: that is the one to shorten.
void checkTextLength(const ReceiptContext& ctx)
{
    std::size_t total = 0;
    const FormField* longest = nullptr;
    std::size_t longestBytes = 0;
    for (const FormField& field : formFields()) {
        if (field.kind != FieldKind::Edit)
            continue;
        const std::size_t bytes = ctx.form.text(field.name).size();
        total += bytes;
        if (bytes > longestBytes) {
            longest = &field;
            longestBytes = bytes;
        }
    }
    if (total <= kMaxReceiptTextBytes)
        return;
    throw SettingError("Teks struk terlalu panjang: " + std::to_string(total) + " byte (boleh sampai "
                       + std::to_string(kMaxReceiptTextBytes) + " byte). Teks terpanjang: " + std::string(longest->name)
                       + " (baris " + std::to_string(longest->line) + " file data), " + std::to_string(longestBytes)
                       + " byte.");
}

} // namespace

void sendReceiptTrailer(ReceiptContext& ctx)
{
    ctx.state.printfeed = feedSetting(ctx);
    if (ctx.state.printfeed > 0) {
        std::string feed;
        for (; ctx.state.printfeed > 0; --ctx.state.printfeed)
            feed += escpos::CRLF;
        PrintRawString(ctx.printer, feed);
    }
    if (ctx.form.checked(ctl::cbxAutoCut))
        PrintRawString(ctx.printer, escpos::FeedAndPartialCut);
}

void runReceiptDocument(ReceiptContext& ctx, const std::function<void()>& body)
{
    // Held until the routine ends, on every path.
    ISsESCPOSPrintBitmapPtr encoder;
    // An impossible setting prints nothing rather than part of a receipt.
    feedSetting(ctx);
    checkTextLength(ctx);
    ctx.printer.beginDoc(kReceiptTitle);
    try {
        sendLogoBlock(ctx, encoder);
        body();
        sendReceiptTrailer(ctx);
    } catch (...) {
        try {
            ctx.printer.endDoc();
        } catch (...) {
            // The first failure is the one the operator needs to see.
        }
        throw;
    }
    ctx.printer.endDoc();
}

} // namespace tanko
