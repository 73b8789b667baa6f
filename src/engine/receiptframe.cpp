#include "engine/receiptframe.h"

#include "engine/escpos.h"
#include "engine/layout.h"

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

} // namespace

void sendReceiptTrailer(ReceiptContext& ctx)
{
    ctx.state.printfeed = TryStrToInt(ctx.form.text(ctl::edsetingprinterfeed));
    while (ctx.state.printfeed > 0) {
        --ctx.state.printfeed;
        PrintRawString(ctx.printer, escpos::CRLF);
    }
    if (ctx.form.checked(ctl::cbxAutoCut))
        PrintRawString(ctx.printer, escpos::FeedAndPartialCut);
}

void runReceiptDocument(ReceiptContext& ctx, const std::function<void()>& body)
{
    // Held until the routine ends, on every path.
    ISsESCPOSPrintBitmapPtr encoder;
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
