// Building blocks shared by the Format 1 receipts. Each function sends its
// rows as separate chunks, reading every control at the moment its row is built.
#pragma once

#include "engine/receiptcontext.h"

#include <string>
#include <string_view>

namespace tanko::format1 {

// Sends text + CR LF as one chunk.
void sendLine(ReceiptContext& ctx, std::string_view text);
// Sends text + CR LF only when the text is not empty (blanks count as text).
void sendLineIfNotEmpty(ReceiptContext& ctx, const std::string& text);

// Station number in a print mode: mode, text, normal mode, CR LF as four
// chunks, so the line feed itself happens in normal mode.
void sendStationNumberInMode(ReceiptContext& ctx, std::string_view mode);

// Address lines 1 to 3, telephone, optional empty line, date/time line.
void sendAddressBlock(ReceiptContext& ctx);

// Separator line 1: "-" when "cbxGarisMinus" is checked, else the single line.
char separator1Char(const ReceiptContext& ctx);
// Separator line 2: "=" when "cbxGarisSamaDengan" is checked, else the double line.
char separator2Char(const ReceiptContext& ctx);
void sendSeparatorLine(ReceiptContext& ctx, char c);

// Double-height Total line: ESC ! 0x10, the text (both spacing settings by
// the strict conversion, before any byte of the text), ESC ! 0x00, CR LF.
void sendTotalLine(ReceiptContext& ctx);

void sendPaymentBlock(ReceiptContext& ctx);
void sendVehicleBlock(ReceiptContext& ctx);
void sendNotesBlock(ReceiptContext& ctx);

// The value rows: labels of 15 characters, or 18 ending in ": Rp.";
// litres right-aligned in 14, money in 11, so all values end in column 29.
std::string litresRow(const ReceiptContext& ctx);      // "Liter        : " + litres
std::string pricePerLitreRow(const ReceiptContext& ctx); // "Harga/liter  : Rp." + price
std::string labelled(std::string_view label, const std::string& value);

} // namespace tanko::format1
