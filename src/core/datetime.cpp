#include "core/datetime.h"

#include "core/global.h"

namespace tanko {

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString hariTanggalText(const QDateTime& now, const RegionalSettings& rs)
{
    const QDate date = now.date();
    const QTime time = now.time();
    // Qt counts Monday = 1 ... Sunday = 7; the name table starts on Sunday.
    const auto day = static_cast<std::uint8_t>(date.dayOfWeek() % 7 + 1);
    return TAppGlobal::GetNamaHari(day) + QStringLiteral(", ") + twoDigits(date.day()) + QLatin1Char(' ')
           + TAppGlobal::GetNamaBulan(static_cast<std::uint8_t>(date.month())) + QLatin1Char(' ')
           + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')) + QStringLiteral("  ")
           + twoDigits(time.hour()) + rs.timeSeparator + twoDigits(time.minute()) + rs.timeSeparator
           + twoDigits(time.second());
}

QString tanggalText(const QDateTime& now, const RegionalSettings& rs)
{
    const QDate date = now.date();
    return twoDigits(date.day()) + rs.dateSeparator + twoDigits(date.month()) + rs.dateSeparator
           + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString jamText(const QDateTime& now, const RegionalSettings& rs)
{
    const QTime time = now.time();
    return twoDigits(time.hour()) + rs.timeSeparator + twoDigits(time.minute());
}

} // namespace tanko
