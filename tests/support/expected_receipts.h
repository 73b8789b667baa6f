// Expected receipts for the receipt data of a first start, typed row by row
// from the layout tables, shared by the window and command-line tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tanko::expected {

// Model B, no logo, feed "3" (one write), no cut.
inline const std::vector<std::string>& modelBRows()
{
    static const std::string c4(32, '\xc4');
    static const std::string cd(32, '\xcd');
    static const std::vector<std::string> rows = {
        "SPBU.54.631.08", "\r\n", "JL.RAYA GLAMES NO.379\r\n", "MADIUN-JATIM\r\n", "TELP.0351-492457\r\n", "\r\n",
        "KAMIS, 10 Mei 2018 13:09:01\r\n", c4 + "\r\n", "No. Nota     : 1962\r\n", "Jenis BBM    : Pertamax\r\n",
        "Harga/liter  : Rp.      8.900\r\n", "Liter        :          12,35\r\n", "\x1b\x21\x10",
        "Total        : Rp.    110.000", std::string("\x1b\x21\x00", 3), "\r\n", cd + "\r\n",
        "Tunai        : Rp.    150.000\r\n", "Kembali      : Rp.       0000\r\n", "\r\n", "Nopol        : W1234KK\r\n",
        "Operator     : KATAK\r\n", "Terimakasih dan selamat jalan\r\n", "\r\n\r\n\r\n",
    };
    return rows;
}

// The first `count` rows joined.
inline std::string joined(const std::vector<std::string>& rows, std::size_t count = SIZE_MAX)
{
    std::string all;
    for (std::size_t i = 0; i < rows.size() && i < count; ++i)
        all += rows[i];
    return all;
}

} // namespace tanko::expected
