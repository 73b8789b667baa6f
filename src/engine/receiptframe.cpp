#include "engine/receiptframe.h"

#include "engine/escpos.h"
#include "engine/layout.h"
#include "engine/messages.h"

#include <string>

namespace tanko {

namespace {

// The tolerant conversion of "Printer feed"; 0 or less feeds nothing.
std::int32_t feedSetting(const ReceiptInput& in)
{
    const std::int32_t lines = TryStrToInt(in.form.text(ctl::edsetingprinterfeed));
    if (lines > kMaxFeedLines) {
        throw SettingError(msg::feedSettingInvalid(lines, kMaxFeedLines));
    }
    return lines;
}

// Refuses a receipt whose edit texts together exceed the bound, naming the
// longest one: that is the one to shorten.
void checkTextLength(const ReceiptInput& in)
{
    std::size_t total = 0;
    const FormField* longest = nullptr;
    std::size_t longestBytes = 0;
    for (const FormField& field : formFields()) {
        if (field.kind != FieldKind::Edit)
            continue;
        const std::size_t bytes = in.form.text(field.name).size();
        total += bytes;
        if (bytes > longestBytes) {
            longest = &field;
            longestBytes = bytes;
        }
    }
    if (total <= kMaxReceiptTextBytes)
        return;
    throw SettingError(
        msg::receiptTextTooLong(total, kMaxReceiptTextBytes, longest->name, longest->line, longestBytes));
}

} // namespace

void addReceiptTrailer(const ReceiptInput& in, Receipt& receipt)
{
    in.state.printfeed = feedSetting(in);
    if (in.state.printfeed > 0) {
        std::string feed;
        for (; in.state.printfeed > 0; --in.state.printfeed)
            feed += escpos::CRLF;
        receipt.add(feed);
    }
    if (in.form.checked(ctl::cbxAutoCut))
        receipt.add(std::string(escpos::FeedAndPartialCut));
}

Receipt renderReceiptDocument(const ReceiptInput& in, const std::function<void(Receipt&)>& body)
{
    // An impossible setting prints nothing rather than part of a receipt.
    try {
        feedSetting(in);
        checkTextLength(in);
    } catch (const SettingError&) {
        return Receipt::refused();
    }
    Receipt receipt;
    try {
        if (in.logoBitImage) {
            receipt.add(std::string(escpos::Initialize));
            receipt.add(in.logoBitImage());
        }
        body(receipt);
        addReceiptTrailer(in, receipt);
    } catch (...) {
        receipt.stop = std::current_exception();
    }
    return receipt;
}

} // namespace tanko
