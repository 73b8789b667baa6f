// The CUPS channel against the private scheduler of scripts/test: what a
// document's bytes look like at the printer, which printer gets them, and what
// the operator is told when the spooler says no.
#include "spooler/cups/cupsprinter.h"
#include "support/rig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <strings.h>
#include <unistd.h>

using tanko::CupsPrinter;
using tanko::PrinterError;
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

void printDocument(CupsPrinter& printer, const std::vector<std::string>& chunks)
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

// The capture that follows the `before` ones already there.
std::string nextCapture(const std::string& printer, std::size_t before)
{
    const auto captures = waitForCaptures(printer, before + 1);
    if (captures.size() <= before) {
        ADD_FAILURE() << "no job reached " << printer;
        return {};
    }
    return captures[before];
}

// A message the operator can act on: it names the printer (or scheduler) and
// carries the spooler's own words.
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

class CupsPrinterTest : public testing::Test {
protected:
    void SetUp() override
    {
        TANKO_REQUIRE_RIG();
        first = capturePrinters().at(0);
        second = capturePrinters().at(1);
    }

    std::string first, second;
};

TEST_F(CupsPrinterTest, EveryByteValueArrivesUnchangedWhateverTheChunks)
{
    const std::string bytes = allByteValues() + "\r\n" + allByteValues();
    std::vector<std::string> chunks;
    std::size_t at = 0;
    for (std::size_t size : {1u, 7u, 100u, 3u, 0u, 255u}) {
        chunks.push_back(bytes.substr(at, size));
        at += size;
    }
    chunks.push_back(bytes.substr(at));

    CupsPrinter printer;
    printer.setPrinter(first);
    const std::size_t before = captureCount(first);
    printDocument(printer, chunks);

    const std::string got = nextCapture(first, before);
    EXPECT_EQ(got, bytes) << "got:      " << escaped(got) << "\nexpected: " << escaped(bytes);
}

TEST_F(CupsPrinterTest, EachDocumentIsOneJobTitledStrukSpbu)
{
    CupsPrinter printer;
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

TEST_F(CupsPrinterTest, ChoosingAnotherPrinterSendsTheNextDocumentThere)
{
    CupsPrinter printer;
    const std::size_t firstBefore = captureCount(first);
    const std::size_t secondBefore = captureCount(second);

    printer.setPrinter(first);
    printDocument(printer, {"ke printer 1 (a)"});
    printer.setPrinter(second);
    printDocument(printer, {"ke printer 2"});
    printer.setPrinter(first);
    printDocument(printer, {"ke printer 1 (b)"});

    const auto atFirst = waitForCaptures(first, firstBefore + 2);
    ASSERT_EQ(atFirst.size(), firstBefore + 2);
    EXPECT_EQ(atFirst[firstBefore], "ke printer 1 (a)");
    EXPECT_EQ(atFirst[firstBefore + 1], "ke printer 1 (b)");
    const auto atSecond = waitForCaptures(second, secondBefore + 1);
    ASSERT_EQ(atSecond.size(), secondBefore + 1);
    EXPECT_EQ(atSecond[secondBefore], "ke printer 2");
}

TEST_F(CupsPrinterTest, ListsTheQueuesInTheSpoolersOrderAndStartsOnTheDefault)
{
    CupsPrinter printer;
    const auto names = printer.printers();
    for (const auto& queue : {first, second, rejectPrinter()})
        EXPECT_NE(indexOf(names, queue), -1) << queue;
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    })) << "the scheduler lists its queues sorted without regard to case";
    // scripts/test makes the first test queue the scheduler's default.
    EXPECT_EQ(printer.printerIndex(), indexOf(names, first));

    // The user's own default (LPDEST) wins over the scheduler's.
    setenv("LPDEST", second.c_str(), 1);
    CupsPrinter userDefault;
    unsetenv("LPDEST");
    EXPECT_EQ(userDefault.printerIndex(), indexOf(names, second));

    // Names match without regard to case, as the spooler's do.
    std::string upper = second;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    printer.setPrinter(upper);
    EXPECT_EQ(printer.printerIndex(), indexOf(names, second));
}

TEST_F(CupsPrinterTest, RefusalsAreReportedAndPrintNothing)
{
    CupsPrinter printer;
    printer.setPrinter(first);
    const int current = printer.printerIndex();

    // Unknown name: the current printer stays as it was.
    EXPECT_THAT(failureOf([&] { printer.setPrinter("Kasir Depan"); }), HasSubstr("\"Kasir Depan\""));
    EXPECT_EQ(printer.printerIndex(), current);

    // A queue that does not accept jobs: no job is created.
    const std::string reject = rejectPrinter();
    const std::size_t rejectJobs = jobTitles(reject).size();
    printer.setPrinter(reject);
    const std::string refused = failureOf([&] { printer.beginDoc(tanko::kReceiptTitle); });
    EXPECT_THAT(refused, HasSubstr("\"" + reject + "\""));
    EXPECT_THAT(refused, HasSubstr("server-error-not-accepting-jobs"));
    EXPECT_EQ(jobTitles(reject).size(), rejectJobs);
    EXPECT_EQ(captureCount(reject), 0u);

    // A queue deleted after the list was read.
    const std::string gone = "tanko-test-gone";
    ASSERT_EQ(std::system(("lpadmin -p " + gone + " -v 'socket://127.0.0.1:9/?contimeout=1' -E").c_str()), 0);
    printer.setPrinter(gone);
    ASSERT_EQ(std::system(("lpadmin -x " + gone).c_str()), 0);
    const std::string unknown = failureOf([&] { printer.beginDoc(tanko::kReceiptTitle); });
    EXPECT_THAT(unknown, HasSubstr("\"" + gone + "\" tidak dikenal"));
    EXPECT_THAT(unknown, HasSubstr("client-error-not-found"));

    // After all that the channel is idle and prints normally.
    printer.setPrinter(first);
    const std::size_t before = captureCount(first);
    printDocument(printer, {"sesudah penolakan"});
    EXPECT_EQ(nextCapture(first, before), "sesudah penolakan");
}

TEST_F(CupsPrinterTest, SchedulerThatIsNotRunningIsReportedAndOneThatCameBackIsUsed)
{
    // No scheduler behind the socket at all.
    CupsPrinter nowhere("/nonexistent/tanko/cups.sock");
    EXPECT_TRUE(nowhere.printers().empty());
    EXPECT_EQ(nowhere.printerIndex(), -1);
    EXPECT_THAT(failureOf([&] { nowhere.beginDoc(tanko::kReceiptTitle); }),
                HasSubstr("(/nonexistent/tanko/cups.sock) tidak dapat dihubungi"));

    // The scheduler goes away after the list was read, and comes back: the
    // socket is reached through a link that the test removes and restores.
    const auto dir = std::filesystem::temp_directory_path() / ("tanko-spooler-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto link = dir / "cups.sock";
    std::filesystem::create_symlink(std::getenv("CUPS_SERVER"), link);
    CupsPrinter printer(link.string());
    printer.setPrinter(first);

    std::filesystem::remove(link);
    const std::size_t before = captureCount(first);
    EXPECT_THAT(failureOf([&] { printer.beginDoc(tanko::kReceiptTitle); }), HasSubstr("tidak dapat dihubungi"));

    std::filesystem::create_symlink(std::getenv("CUPS_SERVER"), link);
    printDocument(printer, {"spooler kembali"});
    EXPECT_EQ(nextCapture(first, before), "spooler kembali");
    std::filesystem::remove_all(dir);
}

TEST_F(CupsPrinterTest, RefusedWriteCancelsTheDocumentAndLeavesTheChannelUsable)
{
    CupsPrinter printer;
    printer.setPrinter(first);
    const std::size_t before = captureCount(first);

    // The test scheduler takes at most 4 MB per request.
    const std::string chunk(256 * 1024, '\x1b');
    printer.beginDoc(tanko::kReceiptTitle);
    std::string refused;
    for (int i = 0; i < 128 && refused.empty(); ++i) {
        try {
            printer.write(chunk);
        } catch (const PrinterError& e) {
            refused = e.what();
        }
    }
    EXPECT_THAT(refused, HasSubstr("menolak data untuk printer \"" + first + "\""));
    EXPECT_THROW(printer.write("lagi"), PrinterError);
    EXPECT_THAT(failureOf([&] { printer.endDoc(); }), HasSubstr("dibatalkan"));

    // Nothing of the refused document reaches the printer; the next one does.
    printDocument(printer, {"dokumen berikutnya"});
    EXPECT_EQ(nextCapture(first, before), "dokumen berikutnya");
}

TEST_F(CupsPrinterTest, WritingOrClosingWithoutADocumentIsAnError)
{
    CupsPrinter printer;
    printer.setPrinter(first);
    EXPECT_THROW(printer.write("x"), PrinterError);
    EXPECT_THROW(printer.endDoc(), PrinterError);
    const std::size_t before = captureCount(first);
    printer.beginDoc(tanko::kReceiptTitle);
    EXPECT_THROW(printer.beginDoc(tanko::kReceiptTitle), PrinterError);
    printer.write("satu dokumen");
    printer.endDoc();
    // Waited for, so that it cannot turn up in the next test's captures.
    EXPECT_EQ(nextCapture(first, before), "satu dokumen");
}

} // namespace
