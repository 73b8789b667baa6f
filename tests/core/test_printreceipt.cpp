#include "core/printreceipt.h"

#include "core/datafile.h"
#include "core/logofolder.h"
#include "engine/layout.h"
#include "engine/memoryprinter.h"
#include "engine/receiptframe.h"
#include "engine/ssescposprintbitmap.h"
#include "pictures/logo.h"
#include "pictures/receiptpreview.h"
#include "receipts/format1/format1.h"
#include "receipts/format2/format2.h"
#include "receipts/models.h"
#include "support/escaped.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tanko;
using tanko::testing::escaped;

namespace {

// A receipt as a chooser prints it: rendered, the counters written back, sent.
Receipt printed(ReceiptRenderer layout, const FormTable& form, IRawPrinter& printer, PrintState& state,
                const Logo* logo = nullptr, const std::function<void(const std::string&)>& logoWritten = {})
{
    const Receipt receipt = layout(receiptInput(form, state, bitImageOf(logo)));
    state = receipt.state;
    printReceipt(receipt, printer, bitmapWriterOf(logo), logoWritten);
    return receipt;
}

Logo blackDot()
{
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::black);
    return logoOf(dot);
}

} // namespace

TEST(PrintReceipt, FindsEveryOfferedLayoutById)
{
    const std::pair<const char*, ReceiptRenderer> expected[] = {
        {"F1-A", &format1::CetakModelA},   {"F1-B", &format1::CetakModelB},  {"F1-C", &format1::CetakModelC},
        {"F1-D", &format1::CetakModelD},   {"F1-E", &format1::CetakModelE},  {"F1-F", &format1::CetakModelF},
        {"F1-G", &format1::CetakModelG},   {"F1-H", &format1::CetakModelH},  {"F2-A", &format2::CetakFormat2B},
        {"F2-B", &format2::CetakFormat2C}, {"F2-C", &format2::CetakFormat2}, {"F2-D", &format2::CetakFormat2D},
    };
    ASSERT_EQ(receiptModels().size(), std::size(expected));
    for (const auto& [id, routine] : expected) {
        const ReceiptModel* model = findReceiptModel(id);
        ASSERT_NE(model, nullptr) << id;
        EXPECT_EQ(model->render, routine) << id;
    }
    for (const char* unknown : {"", "F1-Z", "F2-E", "f1-a", "F1-A "})
        EXPECT_EQ(findReceiptModel(unknown), nullptr) << '"' << unknown << '"';
}

TEST(PrintReceipt, SeparatorLengthComesFromTheForm)
{
    for (const auto& [text, length] : {std::pair{"35", 35}, {"32", 32}, {"x", 0}}) {
        FormTable form = defaultReceiptData();
        form.setText(Field::edJmlGaris, text);
        MemoryPrinter printer;
        PrintState state{99, 0}; // left from an earlier job
        printed(&format1::CetakModelB, form, printer, state);
        EXPECT_EQ(state.jml_garis, length);
        ASSERT_EQ(printer.documents().size(), 1u);
        const std::string bytes = printer.lastBytes();
        const std::string line = separatorLine('\xc4', length);
        EXPECT_NE(bytes.find("\r\n" + line), std::string::npos) << text << ": " << escaped(bytes);
    }
}

TEST(PrintReceipt, LogoGoesThroughTheBitmapAndTheDecoder)
{
    const Logo dot = blackDot();
    const FormTable form = defaultReceiptData();
    MemoryPrinter plain;
    PrintState state;
    printed(&format1::CetakModelB, form, plain, state);

    MemoryPrinter printer;
    std::string written;
    printed(&format1::CetakModelB, form, printer, state, &dot, [&](const std::string& name) { written = name; });
    ASSERT_EQ(printer.documents().size(), 1u);
    const auto& chunks = printer.documents().back().chunks;
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], "\x1b\x40");
    EXPECT_EQ(escaped(chunks[1]),
              escaped(std::string("\x1b\x33\x18\x1b\x2a\x21\x01\x00\x80\x00\x00\r\n\x1b\x33\x1e", 16)));
    EXPECT_EQ(printer.lastBytes(), chunks[0] + chunks[1] + plain.lastBytes());
    EXPECT_EQ(QFileInfo(QString::fromStdString(written)).fileName(), QStringLiteral("tmpimg.bmp"));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(written)));
}

TEST(PrintReceipt, FailureClosesTheDocumentAndPropagates)
{
    FormTable form = defaultReceiptData();
    MemoryPrinter printer;
    printer.failWriteAt(3);
    PrintState state;
    EXPECT_THROW(printed(&format1::CetakModelB, form, printer, state), PrinterError);
    ASSERT_EQ(printer.documents().size(), 1u);
    EXPECT_TRUE(printer.documents().back().closed);

    // A spacing no receipt can be printed with begins no document at all.
    form.setText(Field::edSpasiTotal, "");
    MemoryPrinter untouched;
    EXPECT_THROW(printed(&format1::CetakModelB, form, untouched, state), SettingError);
    EXPECT_TRUE(untouched.documents().empty());
}

TEST(PrintReceipt, AMegabyteOfTextIsRefusedBeforeTheDocument)
{
    // The data file as a command reads it: line 20 holds 1,048,000 letters.
    QTemporaryDir dir;
    std::vector<std::string> lines = defaultDataLines("Kasir");
    lines[19] = std::string(1048000, 'A');
    const QString path = dir.filePath(QStringLiteral("long.str"));
    QString error;
    ASSERT_TRUE(writeDataFile(path, lines, &error)) << error.toStdString();
    FormTable form;
    applyStartupState(form);
    ASSERT_TRUE(loadDataFile(path, form, &error)) << error.toStdString();
    ASSERT_EQ(form.text(Field::edf1keterangan1).size(), 1048000u);

    for (const char* id : {"F1-A", "F2-A"}) {
        MemoryPrinter printer;
        PrintState state;
        try {
            printed(findReceiptModel(id)->render, form, printer, state);
            ADD_FAILURE() << id << " printed";
        } catch (const SettingError& e) {
            EXPECT_NE(std::string(e.what()).find("edf1keterangan1 (baris 20 file data), 1048000 byte"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(printer.documents().empty()) << id << ": the document was never begun";
    }
}

// Rendering gives exactly the bytes printing sends, for every layout, and
// writes no file: the preview and the command's --output stop there.
TEST(PrintReceipt, RenderingIsWhatPrintingSendsAndWritesNoBitmap)
{
    const Logo dot = blackDot();
    const QString bitmap = QDir(logoTemporaryFolder()).filePath(QStringLiteral("tmpimg.bmp"));
    FormTable form = defaultReceiptData();
    form.setChecked(Field::cbxAutoCut, true);
    for (const ReceiptModel& model : receiptModels()) {
        SCOPED_TRACE(model.id);
        QFile::remove(bitmap);
        const Receipt receipt = model.render(receiptInput(form, PrintState{}, &dot.bitImage));
        EXPECT_FALSE(QFileInfo::exists(bitmap)) << "a rendered receipt writes no file";
        ASSERT_EQ(receipt.error(), "");

        MemoryPrinter printer;
        PrintState printing;
        printed(model.render, form, printer, printing, &dot);
        ASSERT_EQ(printer.documents().size(), 1u);
        EXPECT_EQ(printer.documents().back().chunks, receipt.chunks);
        EXPECT_TRUE(QFileInfo::exists(bitmap)) << "a printed one writes its bitmap";
        EXPECT_EQ(printing.jml_garis, receipt.state.jml_garis);
    }
    const ReceiptPreview preview = previewReceipt(receiptModels()[0].render, form, PrintState{}, &dot);
    QFile::remove(bitmap);
    (void)previewReceipt(receiptModels()[0].render, form, PrintState{}, &dot);
    EXPECT_FALSE(QFileInfo::exists(bitmap)) << "no preview writes a file";
    EXPECT_EQ(preview.bytes.substr(0, 2), "\x1b\x40");
}

// The bitmap is written once the document is begun: when it cannot be, the
// document is closed with no byte in it and the reason reaches the caller.
TEST(PrintReceipt, ABitmapThatCannotBeWrittenFailsBeforeTheFirstByte)
{
    const Logo dot = blackDot();
    const QString bitmap = QDir(logoTemporaryFolder()).filePath(QStringLiteral("tmpimg.bmp"));
    QFile::remove(bitmap);
    ASSERT_TRUE(QDir().mkdir(bitmap)) << "a folder where the file goes";
    const FormTable form = defaultReceiptData();
    const Receipt receipt = format1::CetakModelB(receiptInput(form, PrintState{}, &dot.bitImage));
    MemoryPrinter printer;
    Sent sent;
    try {
        printReceipt(receipt, printer, bitmapWriterOf(&dot), {}, &sent);
        ADD_FAILURE() << "printed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("tmpimg.bmp"), std::string::npos) << e.what();
    }
    QDir().rmdir(bitmap);
    ASSERT_EQ(printer.documents().size(), 1u);
    EXPECT_TRUE(printer.documents().back().closed);
    EXPECT_TRUE(printer.documents().back().chunks.empty());
    EXPECT_TRUE(sent.begun);
    EXPECT_EQ(sent.chunks, 0u);
}

// What must be done before any byte reaches the printer (tanko-struk's
// journal record) runs once the document is begun, before the logo's bitmap
// and the first byte, with or without a logo; a document that cannot be
// begun never runs it.
TEST(PrintReceipt, WhatPrecedesTheFirstByteRunsOnceTheDocumentIsBegun)
{
    const Logo dot = blackDot();
    const FormTable form = defaultReceiptData();
    for (const bool withLogo : {false, true}) {
        SCOPED_TRACE(withLogo ? "with a logo" : "without a logo");
        const Receipt receipt =
            format1::CetakModelB(receiptInput(form, PrintState{}, withLogo ? &dot.bitImage : nullptr));
        MemoryPrinter printer;
        std::vector<std::string> steps;
        const auto whenBegun = [&] {
            ASSERT_EQ(printer.documents().size(), 1u);
            EXPECT_TRUE(printer.documents().back().chunks.empty());
            steps.emplace_back("begun");
        };
        printReceipt(
            receipt, printer, withLogo ? bitmapWriterOf(&dot) : LogoBitmapWriter{},
            [&](const std::string&) {
                EXPECT_TRUE(printer.documents().back().chunks.empty());
                steps.emplace_back("bitmap");
            },
            nullptr, whenBegun);
        const std::vector<std::string> expected =
            withLogo ? std::vector<std::string>{"begun", "bitmap"} : std::vector<std::string>{"begun"};
        EXPECT_EQ(steps, expected);
        EXPECT_EQ(printer.documents().back().bytes(), receipt.bytes());
    }
    MemoryPrinter refusing;
    refusing.failBeginDoc(true);
    bool ran = false;
    const Receipt receipt = format1::CetakModelB(receiptInput(form, PrintState{}, nullptr));
    EXPECT_THROW(printReceipt(receipt, refusing, {}, {}, nullptr, [&] { ran = true; }), std::exception);
    EXPECT_FALSE(ran);
}

// A receipt refused before its document never reaches a printer; one that
// stopped part-way sends what it has and then its stop.
TEST(PrintReceipt, SendStopsWhereTheReceiptStopped)
{
    FormTable refused = defaultReceiptData();
    refused.setText(Field::edSpasiFormat2, "x");
    const FormTable partWay = defaultReceiptData();
    const Receipt notOpened = findReceiptModel("F2-A")->render(receiptInput(refused, PrintState{}, nullptr));
    // A logo with no bit image stops the receipt after its Initialize.
    const Receipt stopped = findReceiptModel("F1-A")->render(
        ReceiptInput{partWay, PrintState{}, LogoBitImage{{}, ReceiptStop{ReceiptStop::Kind::Picture, "logo gagal"}}});
    ASSERT_FALSE(notOpened.opensDocument);
    ASSERT_TRUE(stopped.opensDocument);
    ASSERT_FALSE(stopped.chunks.empty());

    MemoryPrinter printer;
    EXPECT_THROW(send(notOpened, printer), SettingError);
    EXPECT_TRUE(printer.documents().empty());
    Sent sent;
    EXPECT_THROW(send(stopped, printer, {}, &sent), ImageError);
    ASSERT_EQ(printer.documents().size(), 1u);
    EXPECT_TRUE(printer.documents().back().closed);
    EXPECT_EQ(printer.documents().back().chunks, stopped.chunks);
    EXPECT_EQ(sent.chunks, stopped.chunks.size());
    EXPECT_EQ(stopped.error(), "logo gagal");
}
