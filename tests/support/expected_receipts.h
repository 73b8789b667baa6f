// Expected receipts for the receipt data of a first start, typed row by row
// from the layout tables: Format 1's shared blocks once, and the model B
// receipt that the window and command-line tests compare against.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tanko::expected {

using Rows = std::vector<std::string>;

// Command bytes spelled out here, not taken from the program's table.
inline const std::string kCrLf = "\r\n";
inline const std::string kNormal("\x1b\x21\x00", 3);
inline const std::string kBold = "\x1b\x21\x08";
inline const std::string kDoubleHeight = "\x1b\x21\x10";
inline const std::string kFontBDoubleHeight = "\x1b\x21\x11";
inline const std::string kBoldDoubleHeight = "\x1b\x21\x18";
inline const std::string kDoubleWidth = "\x1b\x21\x20";
inline const std::string kDoubleSize = "\x1b\x21\x30";
inline const std::string kUnderline = "\x1b\x2d\x31";
inline const std::string kCut("\x1d\x56\x42\x00", 4);

// n copies of c, then CR LF.
inline std::string line(char c, std::size_t n)
{
    return std::string(n, c) + kCrLf;
}
inline std::string blanks(std::size_t n)
{
    return std::string(n, ' ');
}

inline Rows concat(std::initializer_list<Rows> parts)
{
    Rows all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Format 1's blocks with the first-start data.
inline const Rows kAddressBlock = {
    "JL.RAYA GLAMES NO.379\r\n",
    "MADIUN-JATIM\r\n",
    "TELP.0351-492457\r\n",
    kCrLf, // the empty line before the date
    "KAMIS, 10 Mei 2018 13:09:01\r\n",
};
inline const Rows kReceiptNumberRows = {
    "No. Nota     : 1962\r\n",
    "Jenis BBM    : Pertamax\r\n",
    "Harga/liter  : Rp.      8.900\r\n",
    "Liter        :          12,35\r\n",
};
inline const Rows kTotalLine = {kDoubleHeight, "Total        : Rp.    110.000", kNormal, kCrLf};
inline const Rows kPaymentBlock = {"Tunai        : Rp.    150.000\r\n", "Kembali      : Rp.       0000\r\n", kCrLf};
inline const Rows kVehicleBlock = {"Nopol        : W1234KK\r\n", "Operator     : KATAK\r\n"};
inline const Rows kNotesBlock = {"Terimakasih dan selamat jalan\r\n"};
// The feed lines go out in one write.
inline const Rows kThreeFeeds = {kCrLf + kCrLf + kCrLf};

// Model B's rows below its station number line, as models C and D print them too.
inline const Rows kReceiptNumberBody = concat({kAddressBlock,
                                               {line('\xc4', 32)},
                                               kReceiptNumberRows,
                                               kTotalLine,
                                               {line('\xcd', 32)},
                                               kPaymentBlock,
                                               kVehicleBlock,
                                               kNotesBlock});

// Model B, no logo, feed "3", no cut.
inline const Rows& modelBRows()
{
    static const Rows rows = concat({{"SPBU.54.631.08", kCrLf}, kReceiptNumberBody, kThreeFeeds});
    return rows;
}

// The first `count` rows joined.
inline std::string joined(const Rows& rows, std::size_t count = SIZE_MAX)
{
    std::string all;
    for (std::size_t i = 0; i < rows.size() && i < count; ++i)
        all += rows[i];
    return all;
}

} // namespace tanko::expected
