// A receipt printer set up in the desktop's printer settings gets a driver;
// the receipts are raw documents, which CUPS hands to the printer untouched
// whatever the driver. Checked on the rig's generic PostScript queue.
#include "spooler/cups/cupsprinter.h"
#include "support/rig.h"

#include <gtest/gtest.h>

using namespace tanko::testrig;

TEST(DriverQueue, RawDocumentPassesTheDriverUnchanged)
{
    TANKO_REQUIRE_RIG();
    const std::string queue = driverPrinter();
    // A raw queue would pass this test without showing anything.
    EXPECT_NE(makeAndModel(queue), "Local Raw Printer");
    EXPECT_NE(makeAndModel(queue), "");

    // A PostScript header that would tempt a filter, what a receipt starts
    // with (ESC @, a bit-image header, CR LF), and every byte value.
    std::string bytes = std::string("%!PS-Adobe-3.0\n\x1b@\x1b*\x21\x01\x00\x80\r\n", 25);
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);

    tanko::CupsPrinter printer;
    printer.setPrinter(queue);
    const std::size_t before = captureCount(queue);
    printer.beginDoc(tanko::kReceiptTitle);
    printer.write(bytes.substr(0, 100));
    printer.write(bytes.substr(100));
    printer.endDoc();

    const auto captures = waitForCaptures(queue, before + 1);
    ASSERT_EQ(captures.size(), before + 1) << "no job reached " << queue;
    EXPECT_EQ(captures[before], bytes) << "got:      " << escaped(captures[before]) << "\nexpected: " << escaped(bytes);
}
