// Models A and B, byte for byte against their layout tables.
#include "receipt_support.h"
#include "receipts/format1/format1.h"

#include "engine/layout.h"

using namespace tanko;
using namespace tanko::testing;
using tanko::format1::CetakModelA;
using tanko::format1::CetakModelB;

namespace {

const std::string C4x32(32, '\xc4');
const std::string CDx32(32, '\xcd');

// Default data, as the tables give it row by row.
const std::vector<std::string> kModelADefault = {
    "SPBU.54.631.08\r\n",
    "JL.RAYA GLAMES NO.379\r\n",
    "MADIUN-JATIM\r\n",
    "TELP.0351-492457\r\n",
    "\r\n",
    "KAMIS, 10 Mei 2018 13:09:01\r\n",
    C4x32 + "\r\n",
    "Nomor Printer: 5\r\n",
    "Nomor Selang : 3\r\n",
    "Jenis BBM    : Pertamax\r\n",
    "Liter        :          12,35\r\n",
    "Harga/liter  : Rp.      8.900\r\n",
    "\x1b\x21\x10",
    "Total        : Rp.    110.000",
    std::string("\x1b\x21\x00", 3),
    "\r\n",
    CDx32 + "\r\n",
    "Nopol        : W1234KK\r\n",
    "Terimakasih dan selamat jalan\r\n",
    "\r\n\r\n\r\n", // feed "3", one write
};

const std::vector<std::string> kModelBDefault = {
    "SPBU.54.631.08",
    "\r\n",
    "JL.RAYA GLAMES NO.379\r\n",
    "MADIUN-JATIM\r\n",
    "TELP.0351-492457\r\n",
    "\r\n",
    "KAMIS, 10 Mei 2018 13:09:01\r\n",
    C4x32 + "\r\n",
    "No. Nota     : 1962\r\n",
    "Jenis BBM    : Pertamax\r\n",
    "Harga/liter  : Rp.      8.900\r\n",
    "Liter        :          12,35\r\n",
    "\x1b\x21\x10",
    "Total        : Rp.    110.000",
    std::string("\x1b\x21\x00", 3),
    "\r\n",
    CDx32 + "\r\n",
    "Tunai        : Rp.    150.000\r\n",
    "Kembali      : Rp.       0000\r\n",
    "\r\n",
    "Nopol        : W1234KK\r\n",
    "Operator     : KATAK\r\n",
    "Terimakasih dan selamat jalan\r\n",
    "\r\n\r\n\r\n",
};

} // namespace

TEST(Format1ModelsAB, DefaultDataRowByRow)
{
    const FormTable form = defaultReceiptData();
    ReceiptRun a;
    a.print(&CetakModelA, form);
    EXPECT_TRUE(sameChunks(a.chunks, kModelADefault));
    EXPECT_EQ(a.error, "");

    ReceiptRun b;
    b.print(&CetakModelB, form);
    EXPECT_TRUE(sameChunks(b.chunks, kModelBDefault));
    EXPECT_EQ(b.error, "");
}

TEST(Format1ModelsAB, ValueColumnsEndTogether)
{
    for (const auto& row : {kModelADefault[10], kModelADefault[11]})
        EXPECT_EQ(row.size(), 29u + 2u) << escaped(row);
    EXPECT_EQ(kModelADefault[13].size(), 29u);
}

TEST(Format1ModelsAB, EveryOptionalRowEmpty)
{
    FormTable form = defaultReceiptData();
    for (const char* name : {"edf1alamat1b", "edf1alamat2", "edf1telepon", "edf1haritanggal", "edf1tunai", "edf1kembali",
                             "edf1nopol", "edf1KM", "edf1operator", "edf1keterangan1", "edf1keterangan2",
                             "edf1keterangan3", "edsetingprinterfeed", "edf1alamat1", "edf1spbunomor"})
        form.setText(name, "");
    form.setChecked("cbxbariskosong_tanggaljam", false);

    ReceiptRun a;
    a.print(&CetakModelA, form);
    EXPECT_TRUE(sameChunks(a.chunks, {
        "\r\n", "\r\n", // empty station number and address line 1 still print
        C4x32 + "\r\n",
        "Nomor Printer: 5\r\n",
        "Nomor Selang : 3\r\n",
        "Jenis BBM    : Pertamax\r\n",
        "Liter        :          12,35\r\n",
        "Harga/liter  : Rp.      8.900\r\n",
        "\x1b\x21\x10",
        "Total        : Rp.    110.000",
        std::string("\x1b\x21\x00", 3),
        "\r\n",
        CDx32 + "\r\n",
        "Nopol        : \r\n", // always sent
    }));

    ReceiptRun b;
    b.print(&CetakModelB, form);
    EXPECT_TRUE(sameChunks(b.chunks, {
        "\r\n", // the empty station number sends nothing, its line end does
        "\r\n",
        C4x32 + "\r\n",
        "No. Nota     : 1962\r\n",
        "Jenis BBM    : Pertamax\r\n",
        "Harga/liter  : Rp.      8.900\r\n",
        "Liter        :          12,35\r\n",
        "\x1b\x21\x10",
        "Total        : Rp.    110.000",
        std::string("\x1b\x21\x00", 3),
        "\r\n",
        CDx32 + "\r\n",
    }));
}

// One changed setting or value and the chunks it must produce in model B.
struct BCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> texts;
    std::vector<std::pair<const char*, bool>> checks;
    std::int32_t jmlGaris;
    std::vector<std::pair<std::size_t, std::string>> expectedRows; // index into the default rows
};

TEST(Format1ModelsAB, ModelBVariations)
{
    const std::vector<BCase> cases = {
        {"blank address line printed", {{"edf1alamat1b", "   "}}, {}, 32, {}},
        {"change 10.000", {{"edf1kembali", "10.000"}}, {}, 32, {{18, "Kembali      : Rp.     10.000\r\n"}}},
        {"change 00 prints as typed", {{"edf1kembali", "00"}}, {}, 32, {{18, "Kembali      : Rp.         00\r\n"}}},
        {"long total sent whole", {{"edf1total", "123.456.789.012"}}, {}, 32, {{13, "Total        : Rp.123.456.789.012"}}},
        {"long litres sent whole", {{"edf1liter", "12345678901234"}}, {}, 32, {{11, "Liter        : 12345678901234\r\n"}}},
        {"spacing 2 and 3", {{"edSpasiTotal", "2"}, {"edSpasiTotalNilai", "3"}}, {}, 32,
         {{13, "Total          : Rp.       110.000"}}},
        {"spacing 1 and 0", {{"edSpasiTotal", "1"}}, {}, 32, {{13, "Total         : Rp.    110.000"}}},
        {"spacing 300 wraps to 44", {{"edSpasiTotal", "300"}}, {}, 32,
         {{13, "Total        " + std::string(44, ' ') + ": Rp.    110.000"}}},
        {"minus and equals", {}, {{"cbxGarisMinus", true}, {"cbxGarisSamaDengan", true}}, 32,
         {{7, std::string(32, '-') + "\r\n"}, {16, std::string(32, '=') + "\r\n"}}},
        {"jml_garis 35", {}, {}, 35, {{7, std::string(35, '\xc4') + "\r\n"}, {16, std::string(35, '\xcd') + "\r\n"}}},
        {"jml_garis 0", {}, {}, 0, {{7, "\xc4\r\n"}, {16, "\xcd\r\n"}}},
        {"jml_garis 1", {}, {}, 1, {{7, "\xc4\r\n"}, {16, "\xcd\r\n"}}},
        {"jml_garis 257", {}, {}, 257, {{7, "\xc4\r\n"}, {16, "\xcd\r\n"}}},
    };
    for (const auto& c : cases) {
        FormTable form = defaultReceiptData();
        for (const auto& [name, value] : c.texts)
            form.setText(name, value);
        for (const auto& [name, value] : c.checks)
            form.setChecked(name, value);
        std::vector<std::string> expected = kModelBDefault;
        for (const auto& [index, row] : c.expectedRows)
            expected[index] = row;
        if (std::string(c.name) == "blank address line printed")
            expected.insert(expected.begin() + 3, "   \r\n");
        ReceiptRun b;
        b.state.jml_garis = c.jmlGaris;
        b.print(&CetakModelB, form);
        EXPECT_TRUE(sameChunks(b.chunks, expected)) << c.name;
    }
}

TEST(Format1ModelsAB, FeedAndCut)
{
    struct Case {
        const char* feed;
        bool cut;
        std::vector<std::string> tail;
    };
    const std::string cut("\x1d\x56\x42\x00", 4);
    const Case cases[] = {
        {"3", true, {"\r\n\r\n\r\n", cut}},
        {"0", true, {cut}},
        {"", true, {cut}},
        {"x", false, {}},
        {"-2", false, {}},
        {"1", false, {"\r\n"}},
    };
    for (const auto& c : cases) {
        FormTable form = defaultReceiptData();
        form.setText("edsetingprinterfeed", c.feed);
        form.setChecked("cbxAutoCut", c.cut);
        ReceiptRun a;
        a.print(&CetakModelA, form);
        std::vector<std::string> expected(kModelADefault.begin(), kModelADefault.end() - 1);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_TRUE(sameChunks(a.chunks, expected)) << "feed \"" << c.feed << "\" cut " << c.cut;
        // counted down to 0, or left at a value of 0 or less
        EXPECT_EQ(a.state.printfeed, std::min(0, TryStrToInt(c.feed)));
    }
}

TEST(Format1ModelsAB, LogoBlockComesFirst)
{
    const FormTable form = defaultReceiptData();
    FakeLogo logo("<logo bytes>");
    ReceiptRun b;
    b.print(&CetakModelB, form, &logo);
    std::vector<std::string> expected = {"\x1b\x40", "<logo bytes>"};
    expected.insert(expected.end(), kModelBDefault.begin(), kModelBDefault.end());
    EXPECT_TRUE(sameChunks(b.chunks, expected));
    EXPECT_EQ(logo.saves, 1);
    EXPECT_EQ(logo.renderedName, "/tmp/logo-test.bmp");
    EXPECT_TRUE(logo.lastEncoder.expired()) << "the encoder is released when the receipt ends";
}

TEST(Format1ModelsAB, LogoFailuresCloseTheDocument)
{
    const FormTable form = defaultReceiptData();
    {
        FakeLogo logo("x");
        logo.failSave = true;
        ReceiptRun a;
        a.print(&CetakModelA, form, &logo);
        EXPECT_TRUE(a.chunks.empty()) << "nothing before the bitmap is written";
        EXPECT_EQ(a.error, "cannot write the logo bitmap");
    }
    {
        FakeLogo logo("x");
        logo.failRender = true;
        ReceiptRun a;
        a.print(&CetakModelA, form, &logo);
        EXPECT_TRUE(sameChunks(a.chunks, {"\x1b\x40"}));
        EXPECT_EQ(a.error, "cannot read the picture");
        EXPECT_TRUE(logo.lastEncoder.expired());
    }
}

TEST(Format1ModelsAB, FailingTotalLineStopsAfterDoubleHeight)
{
    struct Case {
        const char* spasiTotal;
        const char* spasiNilai;
        const char* message;
    };
    const Case cases[] = {
        {"", "0", "\"\" is an invalid integer"},
        {"0", "", "\"\" is an invalid integer"},
        {"x", "", "\"x\" is an invalid integer"}, // the label spacing is converted first
        {"0", "1a", "\"1a\" is an invalid integer"},
    };
    for (const auto& c : cases) {
        FormTable form = defaultReceiptData();
        form.setText("edSpasiTotal", c.spasiTotal);
        form.setText("edSpasiTotalNilai", c.spasiNilai);
        form.setChecked("cbxAutoCut", true);
        ReceiptRun a;
        a.print(&CetakModelA, form);
        EXPECT_TRUE(sameChunks(a.chunks, {kModelADefault.begin(), kModelADefault.begin() + 13})) << c.message;
        EXPECT_EQ(a.error, c.message);
        ReceiptRun b;
        b.print(&CetakModelB, form);
        EXPECT_TRUE(sameChunks(b.chunks, {kModelBDefault.begin(), kModelBDefault.begin() + 13})) << c.message;
        EXPECT_EQ(b.error, c.message);
    }
}

TEST(Format1ModelsAB, RefusedWriteEndsTheReceiptAndCloses)
{
    const FormTable form = defaultReceiptData();
    ReceiptRun b;
    b.printer.failWriteAt(4);
    b.print(&CetakModelB, form);
    EXPECT_TRUE(sameChunks(b.chunks, {kModelBDefault.begin(), kModelBDefault.begin() + 4}));
    EXPECT_FALSE(b.error.empty());

    MemoryPrinter printer;
    printer.failBeginDoc(true);
    PrintState state{32, 0};
    ReceiptContext ctx{form, printer, state, nullptr};
    EXPECT_THROW(CetakModelA(ctx), PrinterError);
    EXPECT_TRUE(printer.documents().empty());
}
