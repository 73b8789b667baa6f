// Texts of the automatic date/time filled into the entry pages at start-up.
#pragma once

#include "core/regional.h"

#include <QDateTime>
#include <QString>

namespace tanko {

// "Sabtu, 13 Desember 2025  09:05:07": day and month spelled out, two blanks
// before the time.
QString hariTanggalText(const QDateTime& now, const RegionalSettings& rs);
// "13/12/2025" with the locale's date separator.
QString tanggalText(const QDateTime& now, const RegionalSettings& rs);
// "09:05" (24-hour) with the locale's time separator.
QString jamText(const QDateTime& now, const RegionalSettings& rs);

} // namespace tanko
