// The user's regional number, date and time separators, read once at start-up
// and handed to everything that parses or formats amounts and dates.
#pragma once

#include <QChar>

class QLocale;

namespace tanko {

struct RegionalSettings {
    QChar decimalSeparator = QLatin1Char('.');
    // The system's own grouping mark; amounts are never written with it (a
    // rupiah amount always groups with ".").
    QChar groupSeparator = QLatin1Char(',');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');

    // Date and time separators are taken from the locale's short formats,
    // since QLocale has no direct accessor for them.
    static RegionalSettings fromLocale(const QLocale& locale);
};

} // namespace tanko
