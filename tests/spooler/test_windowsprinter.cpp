// The Windows channel, run under wine by scripts/test-windows: wine's spooler
// hands each RAW document to the private scheduler, whose queues print into
// capture servers, so what the printer got can be compared byte for byte.
#include "spooler/windows/windowsprinter.h"
#include "spooler/windows/widetext.h"

#include "engine/memoryprinter.h"
#include "engine/receiptcontext.h"
#include "engine/ssescposprintbitmap.h"
#include "receipts/format1/format1.h"
#include "receipts/receipt_support.h"
#include "support/rig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

using tanko::PrinterError;
using tanko::WindowsPrinter;
using testing::HasSubstr;
using namespace tanko::testrig;

namespace {

std::string allByteValues()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

void printDocument(tanko::IRawPrinter& printer, const std::vector<std::string>& chunks)
{
    printer.beginDoc(tanko::kReceiptTitle);
    for (const auto& chunk : chunks)
        printer.write(chunk);
    printer.endDoc();
}

int indexOf(const std::vector<std::string>& names, const std::string& name)
{
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::string nextCapture(const std::string& printer, std::size_t before)
{
    const auto captures = waitForCaptures(printer, before + 1);
    if (captures.size() <= before) {
        ADD_FAILURE() << "no job reached " << printer;
        return {};
    }
    return captures[before];
}

template <typename F>
std::string failureOf(F&& f)
{
    try {
        f();
    } catch (const PrinterError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no PrinterError";
    return {};
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class WindowsPrinterTest : public testing::Test {
protected:
    void SetUp() override
    {
        TANKO_REQUIRE_RIG();
        first = capturePrinters().at(0);
        second = capturePrinters().at(1);
    }

    std::string first, second;
};

TEST_F(WindowsPrinterTest, EveryByteValueArrivesUnchangedWhateverTheChunks)
{
    // Chunks of every size the receipts send, and one larger than a single
    // WritePrinter call takes.
    std::string large;
    while (large.size() < 200 * 1024)
        large += allByteValues();
    const std::string bytes = allByteValues() + "\r\n" + allByteValues() + large;
    std::vector<std::string> chunks;
    std::size_t at = 0;
    for (std::size_t size : {1u, 7u, 100u, 3u, 0u, 255u, 256u}) {
        chunks.push_back(bytes.substr(at, size));
        at += size;
    }
    chunks.push_back(bytes.substr(at));

    WindowsPrinter printer;
    printer.setPrinter(first);
    const std::size_t before = captureCount(first);
    printDocument(printer, chunks);

    const std::string got = nextCapture(first, before);
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_TRUE(got == bytes) << "first 600 bytes got:      " << escaped(got.substr(0, 600))
                              << "\nfirst 600 bytes expected: " << escaped(bytes.substr(0, 600));
}

TEST_F(WindowsPrinterTest, EachDocumentIsOneJobTitledStrukSpbu)
{
    WindowsPrinter printer;
    printer.setPrinter(second);
    const std::size_t before = captureCount(second);
    const std::size_t jobsBefore = jobTitles(second).size();

    printDocument(printer, {"satu\r\n"});
    printDocument(printer, {"dua", "\r\n"});

    const auto captures = waitForCaptures(second, before + 2);
    ASSERT_EQ(captures.size(), before + 2);
    EXPECT_EQ(captures[before], "satu\r\n");
    EXPECT_EQ(captures[before + 1], "dua\r\n");
    const auto titles = jobTitles(second);
    ASSERT_EQ(titles.size(), jobsBefore + 2);
    EXPECT_EQ(titles[jobsBefore], "Struk SPBU");
    EXPECT_EQ(titles[jobsBefore + 1], "Struk SPBU");
}

TEST_F(WindowsPrinterTest, ListsTheQueuesInTheSpoolersOrderAndStartsOnTheDefault)
{
    WindowsPrinter printer;
    const auto names = printer.printers();
    for (const auto& queue : {first, second, rejectPrinter()})
        EXPECT_NE(indexOf(names, queue), -1) << queue;
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                               [](const std::string& a, const std::string& b) { return lower(a) < lower(b); }))
        << "wine lists the scheduler's queues in its order, sorted without regard to case";
    // scripts/test-windows makes the first test queue the scheduler's default,
    // which wine makes the Windows default.
    EXPECT_EQ(printer.printerIndex(), indexOf(names, first));

    // Names match without regard to case, and the next document goes there.
    std::string upper = second;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    printer.setPrinter(upper);
    EXPECT_EQ(printer.printerIndex(), indexOf(names, second));
    const std::size_t before = captureCount(second);
    printDocument(printer, {"huruf besar"});
    EXPECT_EQ(nextCapture(second, before), "huruf besar");
}

TEST_F(WindowsPrinterTest, NonAsciiQueueNamesSurviveTheRoundTrip)
{
    // The environment in UTF-16: getenv would give it in the ANSI code page.
    const wchar_t* wide = _wgetenv(L"TANKO_UNICODE_PRINTER");
    if (!wide || !*wide)
        GTEST_SKIP() << "scripts/test-windows names a queue with a non-ASCII name in TANKO_UNICODE_PRINTER";
    const std::string name = tanko::windows::toUtf8(wide);
    WindowsPrinter printer;
    EXPECT_NE(indexOf(printer.printers(), name), -1) << name;
    printer.setPrinter(name);
    const std::size_t before = captureCount(name);
    printDocument(printer, {"nama printer bukan ASCII"});
    EXPECT_EQ(nextCapture(name, before), "nama printer bukan ASCII");
}

TEST_F(WindowsPrinterTest, UnknownOrRefusingPrintersGetNoBytes)
{
    WindowsPrinter printer;
    printer.setPrinter(first);
    const int current = printer.printerIndex();
    const std::size_t firstBefore = captureCount(first);

    // Unknown name: an error, the current printer stays, nothing is printed.
    EXPECT_THAT(failureOf([&] { printer.setPrinter("Kasir Depan"); }), HasSubstr("\"Kasir Depan\""));
    EXPECT_EQ(printer.printerIndex(), current);

    // A queue that does not accept jobs. Real Windows queues the job and
    // reports later; wine's spooler fails the end of the document. Either
    // way the printer gets nothing, and a failure names the printer.
    const std::string reject = rejectPrinter();
    printer.setPrinter(reject);
    try {
        printDocument(printer, {"ditolak"});
    } catch (const PrinterError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"" + reject + "\""));
        EXPECT_THAT(e.what(), HasSubstr("(kesalahan "));
    }
    EXPECT_EQ(captureCount(reject), 0u);

    // After all that the channel is idle and prints normally.
    printer.setPrinter(first);
    printDocument(printer, {"sesudah penolakan"});
    EXPECT_EQ(nextCapture(first, firstBefore), "sesudah penolakan");
}

// A decoder that hands the real encoder a fixed picture: a frame with a
// diagonal, 40 x 30 pixels (two stripes, the second one partial).
class PictureDecoder : public tanko::IImageDecoder {
public:
    tanko::DecodedImage decode(const std::string&) override
    {
        tanko::DecodedImage image{40, 30, {}};
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const bool dark = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1 || x == y;
                image.pixels.push_back(dark ? 0xFF000000u : 0xFFFFFFFFu);
            }
        return image;
    }
};

class PictureLogo : public tanko::ILogoSource {
public:
    std::string saveLogoBitmap() override { return "logo.bmp"; }
    tanko::ISsESCPOSPrintBitmapPtr createEncoder() override
    {
        return tanko::_ESCPOSPrintBitmap(std::make_shared<PictureDecoder>());
    }
};

TEST_F(WindowsPrinterTest, Format1ReceiptWithLogoArrivesAsTheMemoryPrinterHoldsIt)
{
    const auto form = tanko::testing::defaultReceiptData();
    PictureLogo logo;

    tanko::MemoryPrinter memory;
    tanko::PrintState memoryState{32, 0};
    tanko::ReceiptContext inMemory{form, memory, memoryState, &logo};
    tanko::format1::CetakModelA(inMemory);
    const std::string expected = memory.lastBytes();
    ASSERT_NE(expected.find("\x1b*\x21"), std::string::npos) << "the receipt carries its logo as a bit image";

    WindowsPrinter printer;
    printer.setPrinter(first);
    const std::size_t before = captureCount(first);
    tanko::PrintState state{32, 0};
    tanko::ReceiptContext onPaper{form, printer, state, &logo};
    tanko::format1::CetakModelA(onPaper);

    const std::string got = nextCapture(first, before);
    EXPECT_TRUE(got == expected) << "got:      " << escaped(got) << "\nexpected: " << escaped(expected);
}

TEST_F(WindowsPrinterTest, WritingOrClosingWithoutADocumentIsAnError)
{
    WindowsPrinter printer;
    printer.setPrinter(first);
    EXPECT_THROW(printer.write("x"), PrinterError);
    EXPECT_THROW(printer.endDoc(), PrinterError);
    const std::size_t before = captureCount(first);
    printer.beginDoc(tanko::kReceiptTitle);
    EXPECT_THROW(printer.beginDoc(tanko::kReceiptTitle), PrinterError);
    printer.write("satu dokumen");
    printer.endDoc();
    EXPECT_EQ(nextCapture(first, before), "satu dokumen");
}

bool underWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST_F(WindowsPrinterTest, ADocumentGivenUpHalfWayPrintsNothing)
{
    // wine's AbortPrinter leaves the job to be printed by ClosePrinter;
    // Windows deletes it. So this holds on Windows only.
    if (underWine())
        GTEST_SKIP() << "wine prints a document that was given up";
    const std::size_t before = captureCount(second);
    {
        WindowsPrinter printer;
        printer.setPrinter(second);
        printer.beginDoc(tanko::kReceiptTitle);
        printer.write("setengah struk");
    }
    WindowsPrinter printer;
    printer.setPrinter(second);
    printDocument(printer, {"struk utuh"});
    EXPECT_EQ(nextCapture(second, before), "struk utuh");
}

} // namespace
