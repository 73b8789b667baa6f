/*
 * Builds a layout's input from the form, passes a rendered receipt to send() with an optional hook
 * for work due before the first byte, and words the oversized-logo message.
 */
#include "core/printreceipt.h"

#include "core/messages.h"
#include "engine/layout.h"

namespace tanko {

ReceiptInput receiptInput(const FormTable& form, const PrintState& state, const LogoBitImage* logo)
{
    ReceiptInput in{form, state};
    // Set on the input's own copy, so the caller's counters stay unchanged.
    in.state.jml_garis = TryStrToInt(form.text(Field::edJmlGaris));
    if (logo)
        in.logo = *logo;
    return in;
}

void printReceipt(const Receipt& receipt, IRawPrinter& printer, const LogoBitmapWriter& writeLogo,
                  const std::function<void(const std::string&)>& logoWritten, Sent* sent,
                  const std::function<void()>& whenBegun)
{
    std::function<void()> beforeFirstByte;
    if (writeLogo || whenBegun) {
        // Captures this call's parameters by reference, so the hook must not outlive the call.
        beforeFirstByte = [&] {
            if (whenBegun)
                whenBegun();
            if (!writeLogo)
                return;
            const std::string name = writeLogo();
            if (logoWritten)
                logoWritten(name);
        };
    }
    send(receipt, printer, beforeFirstByte, sent);
}

std::string logoWiderThanPaper(int logoDots, const PaperProfile& paper)
{
    // Equal widths fit: on 384-dot paper a 384-dot logo gives an empty string, 385 the message.
    if (logoDots <= paper.dots)
        return {};
    return msg::logoWiderThanPaper(logoDots, paper.widthMm, paper.dots);
}

} // namespace tanko
