// Indonesian day and month names for the spelled-out receipt date.
#pragma once

#include <QString>

#include <cstdint>

namespace tanko {

class TAppGlobal {
public:
    // 1 = Sunday ... 7 = Saturday; any other value gives an empty text.
    static QString GetNamaHari(std::uint8_t day);
    // 1 = January ... 12 = December; any other value gives an empty text.
    static QString GetNamaBulan(std::uint8_t month);
};

} // namespace tanko
