// The Windows channel, run under wine by scripts/test-windows: wine's spooler
// hands each RAW document to the private scheduler, whose queues print into
// capture servers, so what the printer got can be compared byte for byte.
// The contract every channel keeps, then what is the Windows layer's own.
#include "channel/contract.h"
#include "channel/rig_channel.h"
#include "spooler/windows/windowsprinter.h"
#include "spooler/windows/widetext.h"

#include "engine/memoryprinter.h"
#include "engine/receiptcontext.h"
#include "engine/ssescposprintbitmap.h"
#include "receipts/format1/format1.h"
#include "receipts/receipt_support.h"
#include "support/rig.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

using tanko::PrinterError;
using tanko::WindowsPrinter;
using tanko::channeltest::allByteValues;
using tanko::channeltest::indexOf;
using tanko::channeltest::printDocument;
using namespace tanko::testrig;

namespace {

std::string nextCapture(const std::string& printer, std::size_t before)
{
    const auto captures = waitForCaptures(printer, before + 1);
    if (captures.size() <= before) {
        ADD_FAILURE() << "no job reached " << printer;
        return {};
    }
    return captures[before];
}

class WindowsChannel : public tanko::channeltest::RigChannel {
public:
    static std::string unavailable()
    {
        return available() ? std::string() : "needs the private CUPS scheduler and wine of scripts/test-windows";
    }

    std::unique_ptr<tanko::RawPrinterChannel> open() const { return std::make_unique<WindowsPrinter>(); }

    // Windows queues a document and tells of a printer's refusal only in the
    // queue; wine fails EndDocPrinter for it or not, depending on timing.
    static constexpr bool kRejectsLater = true;

    // wine's WritePrinter only fills a spool file of its own, and a Windows
    // spooler cannot be told to refuse here.
    bool arrangeRefusedWrite(tanko::RawPrinterChannel&) const { return false; }
    std::string refusalChunk() const { return {}; }
    void checkRefusedWrite(const std::string&, const std::string&) const {}
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Windows, RawPrinterChannelContract, WindowsChannel);

namespace {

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

TEST_F(WindowsPrinterTest, DocumentsLargerThanOneWriteArriveWhole)
{
    // Larger than the layer hands WritePrinter at once.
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
    EXPECT_EQ(printDocument(printer, chunks), "");

    const std::string got = nextCapture(first, before);
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_TRUE(got == bytes) << "first 600 bytes got:      " << escaped(got.substr(0, 600))
                              << "\nfirst 600 bytes expected: " << escaped(bytes.substr(0, 600));
}

TEST_F(WindowsPrinterTest, StartsOnTheDefaultAndFindsNamesWhateverTheCase)
{
    WindowsPrinter printer;
    const auto names = printer.printers();
    for (const auto& queue : {first, second, rejectPrinter()})
        EXPECT_NE(indexOf(names, queue), -1) << queue;
    // scripts/test-windows makes the first test queue the scheduler's default,
    // which wine makes the Windows default.
    EXPECT_EQ(printer.printerIndex(), indexOf(names, first));

    // Names match without regard to case, and the next document goes there.
    std::string upper = second;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    printer.setPrinter(upper);
    EXPECT_EQ(printer.printerIndex(), indexOf(names, second));
    const std::size_t before = captureCount(second);
    EXPECT_EQ(printDocument(printer, {"huruf besar"}), "");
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
    EXPECT_EQ(printDocument(printer, {"nama printer bukan ASCII"}), "");
    EXPECT_EQ(nextCapture(name, before), "nama printer bukan ASCII");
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
    const auto form = tanko::defaultReceiptData();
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
    EXPECT_EQ(printDocument(printer, {"struk utuh"}), "");
    EXPECT_EQ(nextCapture(second, before), "struk utuh");
}

} // namespace

// A Windows machine without a receipt printer is told Windows' way to add
// one, never a CUPS command.
TEST(WindowsPrinterHint, AddingAPrinterIsSaidTheWindowsWay)
{
    const std::string hint = WindowsPrinter().addPrinterHint();
    EXPECT_NE(hint.find("Pengaturan Windows"), std::string::npos) << hint;
    EXPECT_NE(hint.find("Generic / Text Only"), std::string::npos) << hint;
    EXPECT_EQ(hint.find("lpadmin"), std::string::npos) << hint;
}
