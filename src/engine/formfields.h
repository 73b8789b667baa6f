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

inline constexpr std::size_t kFormFieldCount = 61;

// Every line of the data file in order, the markers included.
const std::array<FormField, kFormFieldCount>& formFields();

// The field of a control; nullptr for a marker's text or an unknown name.
const FormField* findField(std::string_view control);

// Whether the field's value is text (an edit or the printer box).
constexpr bool holdsText(FieldKind kind)
{
    return kind == FieldKind::Edit || kind == FieldKind::PrinterBox;
}

} // namespace tanko
