// The main window's fields: the control names that receipts, the data file,
// the windows and the print command share, and one table of what each field
// is. A name is written out only here; everything else uses the constants.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tanko {

namespace ctl {

// Page "Format 1"
inline constexpr std::string_view edf1spbunomor = "edf1spbunomor";
inline constexpr std::string_view edf1alamat1 = "edf1alamat1";
inline constexpr std::string_view edf1alamat1b = "edf1alamat1b";
inline constexpr std::string_view edf1alamat2 = "edf1alamat2";
inline constexpr std::string_view edf1telepon = "edf1telepon";
inline constexpr std::string_view edf1haritanggal = "edf1haritanggal";
inline constexpr std::string_view edf1nomorpompa = "edf1nomorpompa";
inline constexpr std::string_view edf1nomorselang = "edf1nomorselang";
inline constexpr std::string_view edf1nomornota = "edf1nomornota";
inline constexpr std::string_view edf1jenisbbm = "edf1jenisbbm";
inline constexpr std::string_view edf1liter = "edf1liter";
inline constexpr std::string_view edf1hargaperliter = "edf1hargaperliter";
inline constexpr std::string_view edf1total = "edf1total";
inline constexpr std::string_view edf1tunai = "edf1tunai";
inline constexpr std::string_view edf1kembali = "edf1kembali";
inline constexpr std::string_view edf1nopol = "edf1nopol";
inline constexpr std::string_view edf1KM = "edf1KM";
inline constexpr std::string_view edf1operator = "edf1operator";
inline constexpr std::string_view edf1Perusahaan = "edf1Perusahaan";
inline constexpr std::string_view edf1Pengemudi = "edf1Pengemudi";
inline constexpr std::string_view edf1keterangan1 = "edf1keterangan1";
inline constexpr std::string_view edf1keterangan2 = "edf1keterangan2";
inline constexpr std::string_view edf1keterangan3 = "edf1keterangan3";

// Page "Format 2"
inline constexpr std::string_view edf2title = "edf2title";
inline constexpr std::string_view edf2spbunomor = "edf2spbunomor";
inline constexpr std::string_view edf2alamat1 = "edf2alamat1";
inline constexpr std::string_view edf2alamat2 = "edf2alamat2";
inline constexpr std::string_view edf2alamat3 = "edf2alamat3";
inline constexpr std::string_view edf2tanggal = "edf2tanggal";
inline constexpr std::string_view edf2jam = "edf2jam";
inline constexpr std::string_view edf2nomornota = "edf2nomornota";
inline constexpr std::string_view edf2nomorpompa = "edf2nomorpompa";
inline constexpr std::string_view edf2jenisbbm = "edf2jenisbbm";
inline constexpr std::string_view edf2liter = "edf2liter";
inline constexpr std::string_view edf2hargaperliter = "edf2hargaperliter";
inline constexpr std::string_view edf2total = "edf2total";
inline constexpr std::string_view edf2nomorkendaraan = "edf2nomorkendaraan";
inline constexpr std::string_view cbxCetakKosong = "cbxCetakKosong";
inline constexpr std::string_view edf2keterangan = "edf2keterangan";
inline constexpr std::string_view edf2keterangan2 = "edf2keterangan2";
inline constexpr std::string_view edf2keterangan3 = "edf2keterangan3";

// Page "Seting"
inline constexpr std::string_view edsetingprinterfeed = "edsetingprinterfeed";
inline constexpr std::string_view edJmlGaris = "edJmlGaris";
inline constexpr std::string_view edSpasiFormat2 = "edSpasiFormat2";
inline constexpr std::string_view edSpasiTotal = "edSpasiTotal";
inline constexpr std::string_view edSpasiTotalNilai = "edSpasiTotalNilai";
inline constexpr std::string_view edImgLogo = "edImgLogo";
inline constexpr std::string_view cbxPrinter = "cbxPrinter";
inline constexpr std::string_view cbxbariskosong_tanggaljam = "cbxbariskosong_tanggaljam";
inline constexpr std::string_view cbxtanggaljamotom = "cbxtanggaljamotom";
inline constexpr std::string_view cbxBoldTitleF2 = "cbxBoldTitleF2";
inline constexpr std::string_view cbxAutoCut = "cbxAutoCut";
inline constexpr std::string_view cbxGarisMinus = "cbxGarisMinus";
inline constexpr std::string_view cbxGarisSamaDengan = "cbxGarisSamaDengan";
inline constexpr std::string_view cbxCetakTebalAlamat1 = "cbxCetakTebalAlamat1";

} // namespace ctl

enum class FieldKind {
    Marker,     // a data-file line of fixed text, not a control
    Edit,       // a line edit, read and written as text
    PrinterBox, // the printer box, read and written as text
    CheckBox,   // read and written as checked; "1" / "0" in the data file
};

struct FormField {
    int line; // in the data file "defdata.str", counted from 1
    FieldKind kind;
    // The control's name; for a marker, the text it is written as.
    std::string_view name;
    // The value in the data file written on the first start. For the printer
    // box the first installed printer takes its place.
    std::string_view firstStart;
    // Characters that typing may reach; 0: no limit of its own.
    int typingLimit = 0;
    // A numeric setting: only digits may be typed.
    bool numericSetting = false;
    // The window starts with this field empty, not showing its own name.
    bool startsEmpty = false;
};

inline constexpr bool kStartsEmpty = true;

namespace detail {
inline constexpr std::string_view kDashes34 = "----------------------------------";
inline constexpr std::string_view kEquals34 = "==================================";
} // namespace detail

// Every line of the data file in order, the markers included: the line
// count of the file is this table's size, said nowhere else.
inline constexpr std::array kFormFieldTable = std::to_array<FormField>({
    {1, FieldKind::Marker, "FORMAT1", "FORMAT1"},
    {2, FieldKind::Edit, ctl::edf1spbunomor, "SPBU.54.631.08"},
    {3, FieldKind::Edit, ctl::edf1alamat1, "JL.RAYA GLAMES NO.379"},
    {4, FieldKind::Edit, ctl::edf1alamat2, "MADIUN-JATIM"},
    {5, FieldKind::Edit, ctl::edf1telepon, "TELP.0351-492457"},
    {6, FieldKind::Edit, ctl::edf1haritanggal, "KAMIS, 10 Mei 2018 13:09:01"},
    {7, FieldKind::Marker, detail::kDashes34, detail::kDashes34},
    {8, FieldKind::Edit, ctl::edf1nomorpompa, "5"},
    {9, FieldKind::Edit, ctl::edf1nomorselang, "3"},
    {10, FieldKind::Edit, ctl::edf1nomornota, "1962"},
    {11, FieldKind::Edit, ctl::edf1jenisbbm, "Pertamax"},
    {12, FieldKind::Edit, ctl::edf1liter, "12,35"},
    {13, FieldKind::Edit, ctl::edf1hargaperliter, "8.900"},
    {14, FieldKind::Edit, ctl::edf1total, "110.000"},
    {15, FieldKind::Marker, detail::kEquals34, detail::kEquals34},
    {16, FieldKind::Edit, ctl::edf1tunai, "150.000"},
    {17, FieldKind::Edit, ctl::edf1kembali, "0"},
    {18, FieldKind::Edit, ctl::edf1nopol, "W1234KK"},
    {19, FieldKind::Edit, ctl::edf1operator, "KATAK"},
    {20, FieldKind::Edit, ctl::edf1keterangan1, "Terimakasih dan selamat jalan"},
    {21, FieldKind::Edit, ctl::edf1keterangan2, ""},
    {22, FieldKind::Edit, ctl::edf1keterangan3, ""},
    {23, FieldKind::Marker, "FORMAT2", "FORMAT2"},
    {24, FieldKind::Edit, ctl::edf2spbunomor, "SPBU.54.631.08"},
    {25, FieldKind::Edit, ctl::edf2alamat1, "JL.RAYA GLAMES NO.379"},
    {26, FieldKind::Edit, ctl::edf2alamat2, "MADIUN-JATIM"},
    // Written as eight dashes, but the first-start file has it empty.
    {27, FieldKind::Marker, "--------", ""},
    {28, FieldKind::Edit, ctl::edf2tanggal, "10/05/2018"},
    {29, FieldKind::Edit, ctl::edf2jam, "22:37"},
    {30, FieldKind::Edit, ctl::edf2nomornota, "3530"},
    {31, FieldKind::Edit, ctl::edf2nomorpompa, "000"},
    {32, FieldKind::Edit, ctl::edf2jenisbbm, "PERTAMAX TURBO"},
    {33, FieldKind::Edit, ctl::edf2liter, "11,8"},
    {34, FieldKind::Edit, ctl::edf2hargaperliter, "9400"},
    {35, FieldKind::Edit, ctl::edf2total, "105092"},
    {36, FieldKind::Edit, ctl::edf2nomorkendaraan, "Not Entered"},
    {37, FieldKind::Edit, ctl::edf2keterangan, "TERIMAKASIH DAN SELAMAT JALAN"},
    {38, FieldKind::Edit, ctl::edf1KM, ""},
    {39, FieldKind::Edit, ctl::edf1Perusahaan, ""},
    {40, FieldKind::Edit, ctl::edf1Pengemudi, ""},
    {41, FieldKind::Marker, "SETING", "SETING"},
    {42, FieldKind::Edit, ctl::edsetingprinterfeed, "3", 1, true},
    {43, FieldKind::Edit, ctl::edJmlGaris, "32", 2, true},
    {44, FieldKind::CheckBox, ctl::cbxbariskosong_tanggaljam, "1"},
    {45, FieldKind::Edit, ctl::edf1alamat1b, "", 0, false, kStartsEmpty},
    {46, FieldKind::Edit, ctl::edSpasiTotal, "0", 1, true},
    {47, FieldKind::Edit, ctl::edSpasiTotalNilai, "0", 1, true},
    {48, FieldKind::CheckBox, ctl::cbxCetakTebalAlamat1, "0"},
    {49, FieldKind::CheckBox, ctl::cbxtanggaljamotom, "0"},
    // From here on the first-start values are chosen so that a new operator
    // can print straight away.
    {50, FieldKind::Edit, ctl::edf2title, "SELAMAT DATANG"},
    {51, FieldKind::Edit, ctl::edImgLogo, "", 0, false, kStartsEmpty},
    {52, FieldKind::CheckBox, ctl::cbxBoldTitleF2, "0"},
    {53, FieldKind::Edit, ctl::edf2alamat3, "", 0, false, kStartsEmpty},
    {54, FieldKind::CheckBox, ctl::cbxCetakKosong, "0"},
    {55, FieldKind::PrinterBox, ctl::cbxPrinter, ""},
    {56, FieldKind::Edit, ctl::edSpasiFormat2, "0", 1, true},
    {57, FieldKind::Edit, ctl::edf2keterangan2, ""},
    {58, FieldKind::Edit, ctl::edf2keterangan3, ""},
    {59, FieldKind::CheckBox, ctl::cbxAutoCut, "0"},
    {60, FieldKind::CheckBox, ctl::cbxGarisMinus, "0"},
    {61, FieldKind::CheckBox, ctl::cbxGarisSamaDengan, "0"},
});

inline constexpr std::size_t kFormFieldCount = kFormFieldTable.size();

// The table above.
const std::array<FormField, kFormFieldCount>& formFields();

// The field of a control; nullptr for a marker's text or an unknown name.
const FormField* findField(std::string_view control);

// Whether the field's value is text (an edit or the printer box).
constexpr bool holdsText(FieldKind kind)
{
    return kind == FieldKind::Edit || kind == FieldKind::PrinterBox;
}

} // namespace tanko
