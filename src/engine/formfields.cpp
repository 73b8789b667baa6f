#include "engine/formfields.h"

#include <algorithm>

namespace tanko {

namespace {

using K = FieldKind;

constexpr std::string_view kDashes34 = "----------------------------------";
constexpr std::string_view kEquals34 = "==================================";

constexpr std::array<FormField, kFormFieldCount> kFields{{
    {1, K::Marker, "FORMAT1", "FORMAT1"},
    {2, K::Edit, ctl::edf1spbunomor, "SPBU.54.631.08"},
    {3, K::Edit, ctl::edf1alamat1, "JL.RAYA GLAMES NO.379"},
    {4, K::Edit, ctl::edf1alamat2, "MADIUN-JATIM"},
    {5, K::Edit, ctl::edf1telepon, "TELP.0351-492457"},
    {6, K::Edit, ctl::edf1haritanggal, "KAMIS, 10 Mei 2018 13:09:01"},
    {7, K::Marker, kDashes34, kDashes34},
    {8, K::Edit, ctl::edf1nomorpompa, "5"},
    {9, K::Edit, ctl::edf1nomorselang, "3"},
    {10, K::Edit, ctl::edf1nomornota, "1962"},
    {11, K::Edit, ctl::edf1jenisbbm, "Pertamax"},
    {12, K::Edit, ctl::edf1liter, "12,35"},
    {13, K::Edit, ctl::edf1hargaperliter, "8.900"},
    {14, K::Edit, ctl::edf1total, "110.000"},
    {15, K::Marker, kEquals34, kEquals34},
    {16, K::Edit, ctl::edf1tunai, "150.000"},
    {17, K::Edit, ctl::edf1kembali, "0"},
    {18, K::Edit, ctl::edf1nopol, "W1234KK"},
    {19, K::Edit, ctl::edf1operator, "KATAK"},
    {20, K::Edit, ctl::edf1keterangan1, "Terimakasih dan selamat jalan"},
    {21, K::Edit, ctl::edf1keterangan2, ""},
    {22, K::Edit, ctl::edf1keterangan3, ""},
    {23, K::Marker, "FORMAT2", "FORMAT2"},
    {24, K::Edit, ctl::edf2spbunomor, "SPBU.54.631.08"},
    {25, K::Edit, ctl::edf2alamat1, "JL.RAYA GLAMES NO.379"},
    {26, K::Edit, ctl::edf2alamat2, "MADIUN-JATIM"},
    // Written as eight dashes, but the first-start file has it empty.
    {27, K::Marker, "--------", ""},
    {28, K::Edit, ctl::edf2tanggal, "10/05/2018"},
    {29, K::Edit, ctl::edf2jam, "22:37"},
    {30, K::Edit, ctl::edf2nomornota, "3530"},
    {31, K::Edit, ctl::edf2nomorpompa, "000"},
    {32, K::Edit, ctl::edf2jenisbbm, "PERTAMAX TURBO"},
    {33, K::Edit, ctl::edf2liter, "11,8"},
    {34, K::Edit, ctl::edf2hargaperliter, "9400"},
    {35, K::Edit, ctl::edf2total, "105092"},
    {36, K::Edit, ctl::edf2nomorkendaraan, "Not Entered"},
    {37, K::Edit, ctl::edf2keterangan, "TERIMAKASIH DAN SELAMAT JALAN"},
    {38, K::Edit, ctl::edf1KM, ""},
    {39, K::Edit, ctl::edf1Perusahaan, ""},
    {40, K::Edit, ctl::edf1Pengemudi, ""},
    {41, K::Marker, "SETING", "SETING"},
    {42, K::Edit, ctl::edsetingprinterfeed, "3", 1, true},
    {43, K::Edit, ctl::edJmlGaris, "32", 2, true},
    {44, K::CheckBox, ctl::cbxbariskosong_tanggaljam, "1"},
    {45, K::Edit, ctl::edf1alamat1b, "", 0, false, kStartsEmpty},
    {46, K::Edit, ctl::edSpasiTotal, "0", 1, true},
    {47, K::Edit, ctl::edSpasiTotalNilai, "0", 1, true},
    {48, K::CheckBox, ctl::cbxCetakTebalAlamat1, "0"},
    {49, K::CheckBox, ctl::cbxtanggaljamotom, "0"},
    // From here on the first-start values are chosen so that a new operator
    // can print straight away.
    {50, K::Edit, ctl::edf2title, "SELAMAT DATANG"},
    {51, K::Edit, ctl::edImgLogo, "", 0, false, kStartsEmpty},
    {52, K::CheckBox, ctl::cbxBoldTitleF2, "0"},
    {53, K::Edit, ctl::edf2alamat3, "", 0, false, kStartsEmpty},
    {54, K::CheckBox, ctl::cbxCetakKosong, "0"},
    {55, K::PrinterBox, ctl::cbxPrinter, ""},
    {56, K::Edit, ctl::edSpasiFormat2, "0", 1, true},
    {57, K::Edit, ctl::edf2keterangan2, ""},
    {58, K::Edit, ctl::edf2keterangan3, ""},
    {59, K::CheckBox, ctl::cbxAutoCut, "0"},
    {60, K::CheckBox, ctl::cbxGarisMinus, "0"},
    {61, K::CheckBox, ctl::cbxGarisSamaDengan, "0"},
}};

// The data file is read by position, so the table must be in line order.
static_assert(std::ranges::all_of(kFields, [](const FormField& f) { return &f - kFields.data() == f.line - 1; }));

} // namespace

const std::array<FormField, kFormFieldCount>& formFields()
{
    return kFields;
}

const FormField* findField(std::string_view control)
{
    const auto it = std::ranges::find_if(
        kFields, [control](const FormField& f) { return f.kind != K::Marker && f.name == control; });
    return it == kFields.end() ? nullptr : &*it;
}

} // namespace tanko
