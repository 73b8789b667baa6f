// Amount arithmetic of the entry pages: litres and prices as operators type
// them (either decimal or grouping style), totals and change in rupiah.
#pragma once

#include "core/regional.h"

#include <QString>

#include <cstdint>

namespace tanko {

// Reads a plain decimal number written with the locale's decimal separator:
// leading blanks, optional sign, digits with at most one separator, optional
// exponent; nothing may follow. The value is rounded to single precision.
bool tryReadDecimal(const QString& text, const RegionalSettings& rs, float& value);

// Litres as typed: "12,35" and "12.35" both read as 12.35 whatever the
// locale, and so does the locale's own decimal mark; digits are ASCII.
// Anything unreadable is 0.
float readLitres(const QString& text, const RegionalSettings& rs);

// Leading blanks, optional sign, decimal digits, in the 32-bit range.
bool tryReadWhole(const QString& text, std::int32_t& value);

// Price per litre with "." or "," as thousands mark ("8.900", "8,900",
// "8900"); anything unreadable is 0.
std::int32_t readPrice(const QString& text);

// Total or cash as shown in rupiah format: dots removed, else 0. There is
// deliberately no retry with "," here.
std::int32_t readRupiah(const QString& text);

// Whole rupiah, halves away from zero, ASCII digits grouped in threes with
// "." under every locale.
QString formatRupiah(double value);

// Price times single-precision litres, kept in double.
double computeTotal(const QString& litres, const QString& price, const RegionalSettings& rs);
QString totalText(const QString& litres, const QString& price, const RegionalSettings& rs);

// Cash minus total, both read from their rupiah texts.
QString changeText(const QString& total, const QString& cash);

} // namespace tanko
