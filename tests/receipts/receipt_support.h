// Helpers for receipt byte tests: readable escapes, one receipt printed into
// memory, and a logo source with fixed bytes.
#pragma once

#include "engine/formvalues.h"
#include "engine/memoryprinter.h"
#include "engine/receiptcontext.h"
#include "support/escaped.h"
#include "support/expected_receipts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tanko::testing {

inline std::string escapedChunks(const std::vector<std::string>& chunks)
{
    std::string out;
    for (const auto& c : chunks)
        out += "[" + escaped(c) + "]\n";
    return out;
}

// Compares chunk by chunk; on mismatch shows both streams escaped.
inline ::testing::AssertionResult sameChunks(const std::vector<std::string>& actual,
                                             const std::vector<std::string>& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return ::testing::AssertionFailure() << "first differing chunk: " << i << "\nexpected:\n"
                                         << escapedChunks(expected) << "actual:\n"
                                         << escapedChunks(actual);
}

// Prints one receipt into memory, keeping its chunks and the error that
// ended it, and checks that it was exactly one closed "Struk SPBU" document.
struct ReceiptRun {
    MemoryPrinter printer;
    PrintState state{32, 0};
    std::vector<std::string> chunks;
    std::string error;

    void print(ReceiptRoutine routine, const IFormValues& form, ILogoSource* logo = nullptr)
    {
        ReceiptContext ctx{form, printer, state, logo};
        try {
            routine(ctx);
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_EQ(printer.documents().size(), 1u);
        if (!printer.documents().empty()) {
            EXPECT_TRUE(printer.documents().back().closed);
            EXPECT_EQ(printer.documents().back().title, "Struk SPBU");
            chunks = printer.documents().back().chunks;
        }
    }
};

// Prints one receipt of `form` and expects exactly these chunks, and no error.
inline void expectReceipt(ReceiptRoutine model, const IFormValues& form, const expected::Rows& rows,
                          std::int32_t jmlGaris = 32)
{
    ReceiptRun run;
    run.state.jml_garis = jmlGaris;
    run.print(model, form);
    EXPECT_TRUE(sameChunks(run.chunks, rows));
    EXPECT_EQ(run.error, "");
}

// `form` with some texts and check boxes changed, as a case of a table lists them.
template <typename Texts, typename Checks>
FormTable changed(FormTable form, const Texts& texts, const Checks& checks)
{
    for (const auto& [name, value] : texts)
        form.setText(name, value);
    for (const auto& [name, value] : checks)
        form.setChecked(name, value);
    return form;
}

// Spacing texts that the strict conversion refuses in Format 1's Total line,
// with the message each gives; the label spacing is converted first.
struct BadTotalSpacing {
    const char* spasiTotal;
    const char* spasiNilai;
    const char* message;
};
inline const BadTotalSpacing kBadTotalSpacings[] = {
    {"", "0", "\"\" is an invalid integer"},     {"0", "", "\"\" is an invalid integer"},
    {"x", "", "\"x\" is an invalid integer"},    {"x", "y", "\"x\" is an invalid integer"},
    {"0", "1a", "\"1a\" is an invalid integer"}, {"2", "3a", "\"3a\" is an invalid integer"},
    {"0", "-", "\"-\" is an invalid integer"},
};

// A model whose Total line refuses each spacing keeps its first `rowsKept`
// default rows, the last being the double-height command, and is closed with
// no Total text, no feed and no cut.
inline void expectBadSpacingStopsAtTheTotal(ReceiptRoutine model, const expected::Rows& defaults, std::size_t rowsKept)
{
    for (const auto& c : kBadTotalSpacings) {
        SCOPED_TRACE(::testing::Message() << "spacing \"" << c.spasiTotal << "\" and \"" << c.spasiNilai << '"');
        ReceiptRun run;
        run.print(model, changed(defaultReceiptData(),
                                 std::initializer_list<std::pair<const char*, const char*>>{
                                     {"edSpasiTotal", c.spasiTotal}, {"edSpasiTotalNilai", c.spasiNilai}},
                                 std::initializer_list<std::pair<const char*, bool>>{{"cbxAutoCut", true}}));
        EXPECT_TRUE(sameChunks(run.chunks, {defaults.begin(), defaults.begin() + rowsKept}));
        EXPECT_EQ(run.chunks.back(), "\x1b\x21\x10");
        EXPECT_EQ(run.error, c.message);
    }
}

// A logo whose encoder returns fixed bytes, recording what it was asked.
class FakeLogo : public ILogoSource {
public:
    explicit FakeLogo(std::string bytes)
        : m_bytes(std::move(bytes))
    {
    }

    std::string saveLogoBitmap() override
    {
        ++saves;
        if (failSave)
            throw std::runtime_error("cannot write the logo bitmap");
        return "/tmp/logo-test.bmp";
    }
    ISsESCPOSPrintBitmapPtr createEncoder() override
    {
        auto encoder = std::make_shared<Encoder>(*this);
        lastEncoder = encoder;
        return encoder;
    }

    int saves = 0;
    bool failSave = false;
    bool failRender = false;
    std::string renderedName;
    std::weak_ptr<ISsESCPOSPrintBitmap> lastEncoder;

private:
    struct Encoder : ISsESCPOSPrintBitmap {
        explicit Encoder(FakeLogo& owner)
            : owner(owner)
        {
        }
        std::string RenderBitmap(const std::string& name) override
        {
            owner.renderedName = name;
            if (owner.failRender)
                throw ImageError("cannot read the picture");
            return owner.m_bytes;
        }
        FakeLogo& owner;
    };
    std::string m_bytes;
};

} // namespace tanko::testing
