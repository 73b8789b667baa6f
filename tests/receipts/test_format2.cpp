// The four Format 2 receipts, chunk by chunk against their layout tables.
#include "receipt_support.h"
#include "receipts/format2/format2.h"

#include "engine/layout.h"

#include <optional>

using namespace tanko;
using namespace tanko::testing;
using namespace tanko::format2;

namespace {

using Chunks = std::vector<std::string>;

std::string sp(std::size_t n) { return std::string(n, ' '); }

// Command bytes spelled out here, not taken from the program's table.
const std::string CRLF = "\r\n";
const std::string NORMAL("\x1b\x21\x00", 3);
const std::string BOLD = "\x1b\x21\x08";
const std::string DOUBLE_HEIGHT = "\x1b\x21\x10";
const std::string FONTB_DOUBLE_HEIGHT = "\x1b\x21\x11";
const std::string BOLD_DOUBLE_HEIGHT = "\x1b\x21\x18";
const std::string CUT("\x1d\x56\x42\x00", 4);

FormTable format2Form()
{
    return FormTable{
        {"edSpasiFormat2", "0"},
        {"edf2title", "SELAMAT DATANG"},
        {"edf2spbunomor", "SPBU.54.631.08"},
        {"edf2alamat1", "JL.RAYA GLAMES NO.379"},
        {"edf2alamat2", "MADIUN-JATIM"},
        {"edf2alamat3", "KODE POS 63133"},
        {"edf2tanggal", "16/09/2018"},
        {"edf2jam", "12:06"},
        {"edf2nomornota", "3530"},
        {"edf2nomorpompa", "000"},
        {"edf2jenisbbm", "DIESEL"},
        {"edf2liter", "10,5"},
        {"edf2hargaperliter", "9.500"},
        {"edf2total", "99.750"},
        {"edf2nomorkendaraan", "W1234KK"},
        {"edf2keterangan", "TERIMAKASIH"},
        {"edf2keterangan3", "SELAMAT JALAN"},
        {"edsetingprinterfeed", "0"},
    };
}

// Station header H1..H9 for the fixture.
Chunks stationHeader(bool withAddress3 = true)
{
    Chunks c = {FONTB_DOUBLE_HEIGHT, "SPBU.54.631.08", NORMAL, CRLF, "JL.RAYA GLAMES NO.379\r\n", CRLF,
                "MADIUN-JATIM\r\n"};
    if (withAddress3)
        c.push_back("KODE POS 63133\r\n");
    c.push_back(CRLF);
    return c;
}

// Title header T1..T11 for the fixture.
Chunks titleHeader(const std::string& mode, bool withAddress3 = true)
{
    Chunks c = {mode, "SELAMAT DATANG", NORMAL, CRLF, CRLF, "SPBU.54.631.08\r\n", "JL.RAYA GLAMES NO.379\r\n",
                "MADIUN-JATIM\r\n"};
    if (withAddress3)
        c.push_back("KODE POS 63133\r\n");
    c.push_back(CRLF);
    return c;
}

// The lower-body rows that vary, each written out as it prints (no CR LF).
struct Body {
    std::string date;
    std::string pump;
    std::string grade;
    std::string volume;
    std::string price;
    std::string amount;
    std::optional<std::string> vehicle;
    Chunks notes = {"TERIMAKASIH\r\n", "SELAMAT JALAN\r\n"};
};

Chunks lowerBody(const Body& b)
{
    Chunks c = {b.date + CRLF, "Receipt No. 3530\r\n", CRLF,  b.pump + CRLF, b.grade + CRLF, b.volume + CRLF,
                b.price + CRLF, BOLD,                   b.amount, NORMAL,       CRLF,           CRLF};
    if (b.vehicle) {
        c.push_back(*b.vehicle + CRLF);
        c.push_back(CRLF);
    }
    c.insert(c.end(), b.notes.begin(), b.notes.end());
    return c;
}

// Fixture values with plain labels ("Volume", "Unit Price", "Amount").
Body plainBody(std::size_t s)
{
    return {"16/09/2018" + sp(9 + s) + "12:06",      "Pump No.      " + sp(7 + s) + "000",
            "Grade     " + sp(8 + s) + "DIESEL",     "Volume        " + sp(6 + s) + "10,5",
            "Unit Price    " + sp(5 + s) + "9.500",  "Amount        " + sp(4 + s) + "99.750",
            "Vehicle No. " + sp(5 + s) + "W1234KK"};
}

struct Case {
    const char* name;
    ReceiptRoutine routine;
    std::vector<std::pair<std::string, std::string>> texts; // changes to the fixture
    std::vector<std::pair<std::string, bool>> checks;
    Chunks header;
    Body body;
    Chunks trailer = {};
};

struct PrintRun {
    MemoryPrinter printer;
    PrintState state{32, 0};
    std::string error;

    void print(ReceiptRoutine routine, const IFormValues& form, ILogoSource* logo = nullptr)
    {
        ReceiptContext ctx{form, printer, state, logo};
        try {
            routine(ctx);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    const MemoryPrinter::Document& onlyDocument() const
    {
        EXPECT_EQ(printer.documents().size(), 1u);
        return printer.documents().back();
    }
};

Chunks concat(std::initializer_list<Chunks> parts)
{
    Chunks all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

void runCases(const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormTable form = format2Form();
        for (const auto& [name, value] : c.texts)
            form.setText(name, value);
        for (const auto& [name, value] : c.checks)
            form.setChecked(name, value);
        PrintRun run;
        run.print(c.routine, form);
        EXPECT_EQ(run.error, "");
        if (run.printer.documents().size() != 1u) {
            ADD_FAILURE() << "expected one document, got " << run.printer.documents().size();
            continue;
        }
        const auto& doc = run.onlyDocument();
        EXPECT_TRUE(doc.closed);
        EXPECT_EQ(doc.title, "Struk SPBU");
        EXPECT_TRUE(sameChunks(doc.chunks, concat({c.header, lowerBody(c.body), c.trailer})));
    }
}

} // namespace

// Every value row ends in column 24 + s, whatever the routine's labels.
TEST(Format2, LayoutsAndSpacing)
{
    const Body literRupiah0{"16/09/2018" + sp(9) + "12:06",
                            "Pump No.      " + sp(7) + "000",
                            "Grade     " + sp(8) + "DIESEL",
                            "Volume(LITER) " + sp(6) + "10,5",
                            "Unit Price(RUPIAH)" + sp(1) + "9.500",
                            "Amount        " + sp(4) + "99.750",
                            "Vehicle No. " + sp(5) + "W1234KK"};
    const Body literRupiah3{"16/09/2018" + sp(12) + "12:06",
                            "Pump No.      " + sp(10) + "000",
                            "Grade     " + sp(11) + "DIESEL",
                            "Volume(LITER) " + sp(9) + "10,5",
                            "Unit Price(RUPIAH)" + sp(4) + "9.500",
                            "Amount        " + sp(7) + "99.750",
                            "Vehicle No. " + sp(8) + "W1234KK"};
    const Body rp0{"16/09/2018" + sp(9) + "12:06",
                   "Pump No.      " + sp(7) + "000",
                   "Grade     " + sp(8) + "DIESEL",
                   "Volume(L)     " + sp(6) + "10,5",
                   "Unit Price(Rp./L)" + sp(2) + "9.500",
                   "Amount(Rp.)   " + sp(4) + "99.750",
                   "Vehicle No. " + sp(5) + "W1234KK"};
    const Body rp9{"16/09/2018" + sp(18) + "12:06",
                   "Pump No.      " + sp(16) + "000",
                   "Grade     " + sp(17) + "DIESEL",
                   "Volume(L)     " + sp(15) + "10,5",
                   "Unit Price(Rp./L)" + sp(11) + "9.500",
                   "Amount(Rp.)   " + sp(13) + "99.750",
                   "Vehicle No. " + sp(14) + "W1234KK"};

    // Guard against miscounted blanks in the expectations themselves.
    const std::vector<std::pair<Body, std::size_t>> widths = {
        {plainBody(0), 24}, {plainBody(3), 27}, {plainBody(9), 33}, {literRupiah0, 24},
        {literRupiah3, 27}, {rp0, 24},          {rp9, 33},
    };
    for (const auto& [b, width] : widths)
        for (const auto* row : {&b.date, &b.pump, &b.grade, &b.volume, &b.price, &b.amount, &*b.vehicle})
            ASSERT_EQ(row->size(), width) << *row;

    runCases({
        {"station header s=0", &CetakFormat2, {}, {}, stationHeader(), plainBody(0)},
        {"station header s=3", &CetakFormat2, {{"edSpasiFormat2", "3"}}, {}, stationHeader(), plainBody(3)},
        {"station header s=9", &CetakFormat2, {{"edSpasiFormat2", "9"}}, {}, stationHeader(), plainBody(9)},
        {"litre/rupiah labels s=0", &CetakFormat2D, {}, {}, stationHeader(), literRupiah0},
        {"litre/rupiah labels s=3", &CetakFormat2D, {{"edSpasiFormat2", "3"}}, {}, stationHeader(), literRupiah3},
        {"Rp labels s=0", &CetakFormat2B, {}, {}, titleHeader(DOUBLE_HEIGHT), rp0},
        {"Rp labels s=9", &CetakFormat2B, {{"edSpasiFormat2", "9"}}, {}, titleHeader(DOUBLE_HEIGHT), rp9},
        {"title header plain labels s=0", &CetakFormat2C, {}, {}, titleHeader(DOUBLE_HEIGHT), plainBody(0)},
        {"title header plain labels s=3", &CetakFormat2C, {{"edSpasiFormat2", "3"}}, {},
         titleHeader(DOUBLE_HEIGHT), plainBody(3)},
    });
}

TEST(Format2, ValuesAgainstTheirFields)
{
    const Body exact{"16/09/2018 Sun12:06:59am",   "Pump No.      0000000001", "Grade     PERTAMAX TURBO",
                     "Volume        1234567,89",   "Unit Price    99.999.999", "Amount        99.999.999",
                     "Vehicle No. B-1234-KZX-1"};
    const Body longer{"Minggu, 16/09/201812:06:59 WIB",
                      "Pump No.      12345678901",
                      "Grade     PERTAMAX TURBO 98",
                      "Volume        12345678,901",
                      "Unit Price    100.000.000",
                      "Amount        1.000.000.000",
                      "Vehicle No. B 1234 KZX JAKARTA"};
    // Empty values become blank fields.
    Body empty{sp(24), "Pump No.      " + sp(10), "Grade     " + sp(14), "Volume        " + sp(10),
               "Unit Price    " + sp(10), "Amount        " + sp(10), std::nullopt, {}};
    Chunks emptyStation = {FONTB_DOUBLE_HEIGHT, NORMAL, CRLF, CRLF, CRLF, CRLF, CRLF};
    Chunks emptyTitle = {DOUBLE_HEIGHT, NORMAL, CRLF, CRLF, CRLF, CRLF, CRLF, CRLF};
    const std::vector<std::pair<std::string, std::string>> allEmpty = {
        {"edf2title", ""},          {"edf2spbunomor", ""},     {"edf2alamat1", ""},
        {"edf2alamat2", ""},        {"edf2alamat3", ""},       {"edf2tanggal", ""},
        {"edf2jam", ""},            {"edf2nomorpompa", ""},    {"edf2jenisbbm", ""},
        {"edf2liter", ""},          {"edf2hargaperliter", ""}, {"edf2total", ""},
        {"edf2nomorkendaraan", ""}, {"edf2keterangan", ""},    {"edf2keterangan3", ""},
    };
    runCases({
        {"values filling their fields",
         &CetakFormat2,
         {{"edf2tanggal", "16/09/2018 Sun"},
          {"edf2jam", "12:06:59am"},
          {"edf2nomorpompa", "0000000001"},
          {"edf2jenisbbm", "PERTAMAX TURBO"},
          {"edf2liter", "1234567,89"},
          {"edf2hargaperliter", "99.999.999"},
          {"edf2total", "99.999.999"},
          {"edf2nomorkendaraan", "B-1234-KZX-1"}},
         {},
         stationHeader(),
         exact},
        {"values longer than their fields are sent whole",
         &CetakFormat2,
         {{"edf2tanggal", "Minggu, 16/09/2018"},
          {"edf2jam", "12:06:59 WIB"},
          {"edf2nomorpompa", "12345678901"},
          {"edf2jenisbbm", "PERTAMAX TURBO 98"},
          {"edf2liter", "12345678,901"},
          {"edf2hargaperliter", "100.000.000"},
          {"edf2total", "1.000.000.000"},
          {"edf2nomorkendaraan", "B 1234 KZX JAKARTA"}},
         {},
         stationHeader(),
         longer},
        {"everything empty, station header", &CetakFormat2, allEmpty, {}, emptyStation, empty},
        {"everything empty, title header", &CetakFormat2C, allEmpty, {}, emptyTitle, empty},
    });
}

TEST(Format2, OptionalRows)
{
    Body noVehicle = plainBody(0);
    noVehicle.vehicle.reset();
    Body blankVehicle0 = plainBody(0);
    blankVehicle0.vehicle = "Vehicle No. " + sp(12);
    Body blankVehicle3 = plainBody(3);
    blankVehicle3.vehicle = "Vehicle No. " + sp(15);
    Body oneBlankVehicle = plainBody(0);
    oneBlankVehicle.vehicle = "Vehicle No. " + sp(12); // 11 blanks of padding + the blank typed
    Body allNotes = plainBody(0);
    allNotes.notes = {"TERIMAKASIH\r\n", " \r\n", "SELAMAT JALAN\r\n"};
    Body noNotes = plainBody(0);
    noNotes.notes = {};

    runCases({
        {"empty vehicle, not kept", &CetakFormat2, {{"edf2nomorkendaraan", ""}}, {}, stationHeader(), noVehicle},
        {"empty vehicle, kept", &CetakFormat2, {{"edf2nomorkendaraan", ""}}, {{"cbxCetakKosong", true}},
         stationHeader(), blankVehicle0},
        {"empty vehicle, kept, s=3", &CetakFormat2, {{"edf2nomorkendaraan", ""}, {"edSpasiFormat2", "3"}},
         {{"cbxCetakKosong", true}}, stationHeader(), blankVehicle3},
        {"a blank is a vehicle number", &CetakFormat2, {{"edf2nomorkendaraan", " "}}, {}, stationHeader(),
         oneBlankVehicle},
        {"kept flag with a vehicle number changes nothing", &CetakFormat2, {}, {{"cbxCetakKosong", true}},
         stationHeader(), plainBody(0)},
        {"a blank note is printed", &CetakFormat2, {{"edf2keterangan2", " "}}, {}, stationHeader(), allNotes},
        {"no notes", &CetakFormat2D, {{"edf2keterangan", ""}, {"edf2keterangan3", ""}}, {}, stationHeader(),
         [&] {
             Body b = noNotes;
             b.volume = "Volume(LITER) " + sp(6) + "10,5";
             b.price = "Unit Price(RUPIAH)" + sp(1) + "9.500";
             return b;
         }()},
        {"station header without address 3", &CetakFormat2, {{"edf2alamat3", ""}}, {}, stationHeader(false),
         plainBody(0)},
        {"title header without address 3", &CetakFormat2C, {{"edf2alamat3", ""}}, {},
         titleHeader(DOUBLE_HEIGHT, false), plainBody(0)},
        {"bold title", &CetakFormat2C, {}, {{"cbxBoldTitleF2", true}}, titleHeader(BOLD_DOUBLE_HEIGHT),
         plainBody(0)},
        {"bold title flag leaves the station header alone", &CetakFormat2, {}, {{"cbxBoldTitleF2", true}},
         stationHeader(), plainBody(0)},
    });
}

TEST(Format2, Trailer)
{
    const Chunks threeFeeds = {CRLF + CRLF + CRLF}; // one write
    runCases({
        {"feed 3", &CetakFormat2, {{"edsetingprinterfeed", "3"}}, {}, stationHeader(), plainBody(0), threeFeeds},
        {"feed 0", &CetakFormat2, {{"edsetingprinterfeed", "0"}}, {}, stationHeader(), plainBody(0)},
        {"feed empty", &CetakFormat2, {{"edsetingprinterfeed", ""}}, {}, stationHeader(), plainBody(0)},
        {"feed not a number", &CetakFormat2, {{"edsetingprinterfeed", "x"}}, {}, stationHeader(), plainBody(0)},
        {"feed 3 and cut", &CetakFormat2B, {{"edsetingprinterfeed", "3"}}, {{"cbxAutoCut", true}},
         titleHeader(DOUBLE_HEIGHT),
         [] {
             Body b = plainBody(0);
             b.volume = "Volume(L)     " + sp(6) + "10,5";
             b.price = "Unit Price(Rp./L)" + sp(2) + "9.500";
             b.amount = "Amount(Rp.)   " + sp(4) + "99.750";
             return b;
         }(),
         {CRLF + CRLF + CRLF, CUT}},
        {"cut without feed", &CetakFormat2, {{"edsetingprinterfeed", ""}}, {{"cbxAutoCut", true}},
         stationHeader(), plainBody(0), {CUT}},
    });
}

TEST(Format2, LogoComesFirst)
{
    const std::string logoBytes("\x1b\x33\x18LOGO\x00\xff\x1b\x33\x1e", 12);
    for (const auto& layout : format2Layouts()) {
        SCOPED_TRACE(layout.id);
        const FormTable form = format2Form();
        PrintRun plain;
        plain.print(layout.print, form);
        FakeLogo logo(logoBytes);
        PrintRun withLogo;
        withLogo.print(layout.print, form, &logo);

        ASSERT_EQ(withLogo.error, "");
        const Chunks expected = concat({{"\x1b\x40", logoBytes}, plain.onlyDocument().chunks});
        EXPECT_TRUE(sameChunks(withLogo.onlyDocument().chunks, expected));
        EXPECT_EQ(logo.saves, 1);
        EXPECT_EQ(logo.renderedName, "/tmp/logo-test.bmp");
        EXPECT_TRUE(logo.lastEncoder.expired());
        // Without the logo the receipt starts straight with its header.
        EXPECT_NE(plain.onlyDocument().chunks.front(), "\x1b\x40");
    }
}

TEST(Format2, BadSpacingPrintsNothing)
{
    for (const auto& layout : format2Layouts()) {
        for (const char* text : {"", "x", "3 ", "1.5"}) {
            SCOPED_TRACE(std::string(layout.id) + " with \"" + text + "\"");
            FormTable form = format2Form();
            form.setText("edSpasiFormat2", text);
            MemoryPrinter printer;
            PrintState state{32, 7};
            FakeLogo logo("LOGO");
            ReceiptContext ctx{form, printer, state, &logo};
            try {
                layout.print(ctx);
                ADD_FAILURE() << "no error";
            } catch (const ConversionError& e) {
                EXPECT_EQ(std::string(e.what()), "\"" + std::string(text) + "\" is an invalid integer");
            }
            EXPECT_TRUE(printer.documents().empty());
            EXPECT_EQ(logo.saves, 0);
            EXPECT_EQ(state.printfeed, 7);
        }
    }
}

TEST(Format2, FailedWriteClosesTheDocument)
{
    for (const auto& layout : format2Layouts()) {
        SCOPED_TRACE(layout.id);
        FormTable form = format2Form();
        form.setText("edsetingprinterfeed", "3");
        form.setChecked("cbxAutoCut", true);
        PrintRun full;
        full.print(layout.print, form);

        PrintRun failing;
        failing.printer.failWriteAt(12);
        failing.print(layout.print, form);
        EXPECT_EQ(failing.error, "Spooler menolak data.");
        const auto& doc = failing.onlyDocument();
        EXPECT_TRUE(doc.closed);
        const Chunks& all = full.onlyDocument().chunks;
        EXPECT_TRUE(sameChunks(doc.chunks, Chunks(all.begin(), all.begin() + 12)));
    }
}

TEST(Format2, ChooserOrder)
{
    const auto& layouts = format2Layouts();
    ASSERT_EQ(layouts.size(), 4u);
    const std::tuple<std::string, std::string, ReceiptRoutine> expected[] = {
        {"F2-A", "Struk Model A", &CetakFormat2B},
        {"F2-B", "Struk Model B", &CetakFormat2C},
        {"F2-C", "Struk Model C", &CetakFormat2},
        {"F2-D", "Struk Model D", &CetakFormat2D},
    };
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        EXPECT_EQ(layouts[i].id, std::get<0>(expected[i]));
        EXPECT_EQ(layouts[i].caption, std::get<1>(expected[i]));
        EXPECT_EQ(layouts[i].print, std::get<2>(expected[i]));
    }
}
