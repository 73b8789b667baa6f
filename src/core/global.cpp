#include "core/global.h"

#include <array>

namespace tanko {

QString TAppGlobal::GetNamaHari(std::uint8_t day)
{
    static constexpr std::array<const char*, 7> names{"Minggu", "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu"};
    return day >= 1 && day <= names.size() ? QString::fromLatin1(names[day - 1]) : QString();
}

QString TAppGlobal::GetNamaBulan(std::uint8_t month)
{
    static constexpr std::array<const char*, 12> names{"Januari",   "Februari", "Maret",    "April",
                                                       "Mei",       "Juni",     "Juli",     "Agustus",
                                                       "September", "Oktober",  "November", "Desember"};
    return month >= 1 && month <= names.size() ? QString::fromLatin1(names[month - 1]) : QString();
}

} // namespace tanko
