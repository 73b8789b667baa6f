#include "engine/receiptcontext.h"

#include "engine/escpos.h"

namespace tanko {

void printRendered(ReceiptContext& ctx, ReceiptRenderer render)
{
    const Receipt receipt = render({ctx.form, ctx.state});
    ISsESCPOSPrintBitmapPtr encoder;
    auto logoBlock = [&] {
        const std::string fileName = ctx.logo->saveLogoBitmap();
        PrintRawString(ctx.printer, escpos::Initialize);
        encoder = ctx.logo->createEncoder();
        PrintRawString(ctx.printer, encoder->RenderBitmap(fileName));
    };
    send(receipt, ctx.printer, ctx.logo ? std::function<void()>(logoBlock) : std::function<void()>());
}

} // namespace tanko
