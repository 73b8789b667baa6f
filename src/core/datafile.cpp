#include "core/datafile.h"

#include "core/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tanko {

namespace {

using K = DataLineKind;

constexpr std::string_view kDashes34 = "----------------------------------";
constexpr std::string_view kEquals34 = "==================================";

constexpr std::array<DataLine, kDataLineCount> kTable{{
    {1, K::Marker, "FORMAT1", "FORMAT1"},
    {2, K::Text, "edf1spbunomor", "SPBU.54.631.08"},
    {3, K::Text, "edf1alamat1", "JL.RAYA GLAMES NO.379"},
    {4, K::Text, "edf1alamat2", "MADIUN-JATIM"},
    {5, K::Text, "edf1telepon", "TELP.0351-492457"},
    {6, K::Text, "edf1haritanggal", "KAMIS, 10 Mei 2018 13:09:01"},
    {7, K::Marker, kDashes34, kDashes34},
    {8, K::Text, "edf1nomorpompa", "5"},
    {9, K::Text, "edf1nomorselang", "3"},
    {10, K::Text, "edf1nomornota", "1962"},
    {11, K::Text, "edf1jenisbbm", "Pertamax"},
    {12, K::Text, "edf1liter", "12,35"},
    {13, K::Text, "edf1hargaperliter", "8.900"},
    {14, K::Text, "edf1total", "110.000"},
    {15, K::Marker, kEquals34, kEquals34},
    {16, K::Text, "edf1tunai", "150.000"},
    {17, K::Text, "edf1kembali", "0"},
    {18, K::Text, "edf1nopol", "W1234KK"},
    {19, K::Text, "edf1operator", "KATAK"},
    {20, K::Text, "edf1keterangan1", "Terimakasih dan selamat jalan"},
    {21, K::Text, "edf1keterangan2", ""},
    {22, K::Text, "edf1keterangan3", ""},
    {23, K::Marker, "FORMAT2", "FORMAT2"},
    {24, K::Text, "edf2spbunomor", "SPBU.54.631.08"},
    {25, K::Text, "edf2alamat1", "JL.RAYA GLAMES NO.379"},
    {26, K::Text, "edf2alamat2", "MADIUN-JATIM"},
    // Written as eight dashes, but the first-start file has it empty.
    {27, K::Marker, "--------", ""},
    {28, K::Text, "edf2tanggal", "10/05/2018"},
    {29, K::Text, "edf2jam", "22:37"},
    {30, K::Text, "edf2nomornota", "3530"},
    {31, K::Text, "edf2nomorpompa", "000"},
    {32, K::Text, "edf2jenisbbm", "PERTAMAX TURBO"},
    {33, K::Text, "edf2liter", "11,8"},
    {34, K::Text, "edf2hargaperliter", "9400"},
    {35, K::Text, "edf2total", "105092"},
    {36, K::Text, "edf2nomorkendaraan", "Not Entered"},
    {37, K::Text, "edf2keterangan", "TERIMAKASIH DAN SELAMAT JALAN"},
    {38, K::Text, "edf1KM", ""},
    {39, K::Text, "edf1Perusahaan", ""},
    {40, K::Text, "edf1Pengemudi", ""},
    {41, K::Marker, "SETING", "SETING"},
    {42, K::Text, "edsetingprinterfeed", "3"},
    {43, K::Text, "edJmlGaris", "32"},
    {44, K::Check, "cbxbariskosong_tanggaljam", "1"},
    {45, K::Text, "edf1alamat1b", ""},
    {46, K::Text, "edSpasiTotal", "0"},
    {47, K::Text, "edSpasiTotalNilai", "0"},
    {48, K::Check, "cbxCetakTebalAlamat1", "0"},
    {49, K::Check, "cbxtanggaljamotom", "0"},
    // From here on the first-start values are chosen so that a new operator
    // can print straight away.
    {50, K::Text, "edf2title", "SELAMAT DATANG"},
    {51, K::Text, "edImgLogo", ""},
    {52, K::Check, "cbxBoldTitleF2", "0"},
    {53, K::Text, "edf2alamat3", ""},
    {54, K::Check, "cbxCetakKosong", "0"},
    {55, K::Text, "cbxPrinter", ""},
    {56, K::Text, "edSpasiFormat2", "0"},
    {57, K::Text, "edf2keterangan2", ""},
    {58, K::Text, "edf2keterangan3", ""},
    {59, K::Check, "cbxAutoCut", "0"},
    {60, K::Check, "cbxGarisMinus", "0"},
    {61, K::Check, "cbxGarisSamaDengan", "0"},
}};

constexpr std::string_view kPrinterControl = "cbxPrinter";

} // namespace

const std::array<DataLine, kDataLineCount>& dataFileTable()
{
    return kTable;
}

int designMaxLength(std::string_view control)
{
    if (control == "edJmlGaris")
        return 2;
    if (control == "edsetingprinterfeed" || control == "edSpasiFormat2" || control == "edSpasiTotal"
        || control == "edSpasiTotalNilai")
        return 1;
    return 0;
}

std::vector<std::string> defaultDataLines(const std::string& firstPrinter)
{
    std::vector<std::string> lines;
    lines.reserve(kTable.size());
    for (const DataLine& line : kTable)
        lines.emplace_back(line.name == kPrinterControl ? std::string_view(firstPrinter) : line.defaultValue);
    return lines;
}

std::vector<std::string> serializeForm(const IFormValues& form)
{
    std::vector<std::string> lines;
    lines.reserve(kTable.size());
    for (const DataLine& line : kTable) {
        switch (line.kind) {
        case K::Marker:
            lines.emplace_back(line.name);
            break;
        case K::Text:
            lines.push_back(form.text(line.name));
            break;
        case K::Check:
            lines.emplace_back(form.checked(line.name) ? "1" : "0");
            break;
        }
    }
    return lines;
}

QByteArray encodeDataLines(const std::vector<std::string>& lines)
{
    QByteArray bytes;
    for (const std::string& line : lines) {
        bytes.append(line.data(), qsizetype(line.size()));
        bytes.append("\r\n");
    }
    return bytes;
}

std::vector<std::string> splitDataLines(const QByteArray& bytes, std::size_t maxLines)
{
    std::vector<std::string> lines;
    std::string current;
    bool lineOpen = false;
    for (qsizetype i = 0; i < bytes.size() && lines.size() < maxLines; ++i) {
        const char ch = bytes[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.push_back(std::move(current));
            current.clear();
            lineOpen = false;
        } else {
            current += ch;
            lineOpen = true;
        }
    }
    // At least one line is read, so an empty file counts as one empty line.
    if ((lineOpen || lines.empty()) && lines.size() < maxLines)
        lines.push_back(std::move(current));
    return lines;
}

void applyDataLines(const std::vector<std::string>& lines, IFormEditor& form)
{
    const std::size_t count = std::min(lines.size(), kTable.size());
    for (std::size_t i = 0; i < count; ++i) {
        const DataLine& line = kTable[i];
        switch (line.kind) {
        case K::Marker:
            break;
        case K::Text:
            form.setText(line.name, lines[i]);
            break;
        case K::Check:
            form.setChecked(line.name, lines[i] == "1");
            break;
        }
    }
}

void applyStartupState(IFormEditor& form, const std::vector<std::string>& printers)
{
    for (const DataLine& line : kTable) {
        if (line.kind == K::Check) {
            form.setChecked(line.name, false);
        } else if (line.kind == K::Text) {
            std::string text(line.name);
            if (const int max = designMaxLength(line.name); max > 0)
                text.resize(std::size_t(max));
            if (line.name == "edImgLogo" || line.name == "edf1alamat1b" || line.name == "edf2alamat3")
                text.clear();
            else if (line.name == kPrinterControl && !printers.empty())
                text = printers.front();
            form.setText(line.name, text);
        }
    }
}

bool loadDataFile(const QString& path, IFormEditor& form, QString* error)
{
    QByteArray bytes;
    if (!readWholeFile(path, bytes, error))
        return false;
    // Lines past the table would only be thrown away.
    applyDataLines(splitDataLines(bytes, kTable.size()), form);
    return true;
}

QString dataFilePath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QString::fromLatin1(kDataFileName));
}


bool writeDataFile(const QString& path, const std::vector<std::string>& lines, QString* error)
{
    return writeFileAtomically(path, encodeDataLines(lines), error);
}

bool copyReplacing(const QString& from, const QString& to, QString* error)
{
    QByteArray bytes;
    if (!readWholeFile(from, bytes, error))
        return false;
    const QDateTime modified = QFileInfo(from).lastModified();
    if (!writeFileAtomically(to, bytes, error))
        return false;
    // The copy is complete at this point; a time that cannot be set is not
    // worth failing the command for.
    QFile copy(to);
    if (copy.open(QIODevice::ReadOnly))
        copy.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

bool saveReceiptData(const QString& dataFolder, const IFormValues& form, QString* error)
{
    return writeDataFile(dataFilePath(dataFolder), serializeForm(form), error);
}

LoadResult loadReceiptData(const QString& dataFolder, IFormEditor& form, const std::string& firstPrinter,
                           QString* error)
{
    const QString path = dataFilePath(dataFolder);
    if (!QFileInfo::exists(path) && !writeDataFile(path, defaultDataLines(firstPrinter), error))
        return LoadResult::CreateFailed;
    if (!checkReadableFile(path, kMaxDataFileBytes, error))
        return LoadResult::Refused;
    return loadDataFile(path, form, error) ? LoadResult::Loaded : LoadResult::ReadFailed;
}

} // namespace tanko
