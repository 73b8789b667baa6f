// Helpers for receipt byte tests: readable escapes, the default receipt data
// as a plain table, and a logo source with fixed bytes.
#pragma once

#include "engine/formvalues.h"
#include "engine/memoryprinter.h"
#include "engine/receiptcontext.h"
#include "support/escaped.h"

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
    return ::testing::AssertionFailure()
           << "first differing chunk: " << i << "\nexpected:\n"
           << escapedChunks(expected) << "actual:\n"
           << escapedChunks(actual);
}

// The receipt data a first start writes (pages "Format 1", "Format 2", "Seting").
inline FormTable defaultReceiptData()
{
    FormTable t{
        {"edf1spbunomor", "SPBU.54.631.08"},
        {"edf1alamat1", "JL.RAYA GLAMES NO.379"},
        {"edf1alamat2", "MADIUN-JATIM"},
        {"edf1telepon", "TELP.0351-492457"},
        {"edf1haritanggal", "KAMIS, 10 Mei 2018 13:09:01"},
        {"edf1nomorpompa", "5"},
        {"edf1nomorselang", "3"},
        {"edf1nomornota", "1962"},
        {"edf1jenisbbm", "Pertamax"},
        {"edf1liter", "12,35"},
        {"edf1hargaperliter", "8.900"},
        {"edf1total", "110.000"},
        {"edf1tunai", "150.000"},
        {"edf1kembali", "0"},
        {"edf1nopol", "W1234KK"},
        {"edf1operator", "KATAK"},
        {"edf1keterangan1", "Terimakasih dan selamat jalan"},
        {"edf2spbunomor", "SPBU.54.631.08"},
        {"edf2alamat1", "JL.RAYA GLAMES NO.379"},
        {"edf2alamat2", "MADIUN-JATIM"},
        {"edf2tanggal", "10/05/2018"},
        {"edf2jam", "22:37"},
        {"edf2nomornota", "3530"},
        {"edf2nomorpompa", "000"},
        {"edf2jenisbbm", "PERTAMAX TURBO"},
        {"edf2liter", "11,8"},
        {"edf2hargaperliter", "9400"},
        {"edf2total", "105092"},
        {"edf2nomorkendaraan", "Not Entered"},
        {"edf2keterangan", "TERIMAKASIH DAN SELAMAT JALAN"},
        {"edsetingprinterfeed", "3"},
        {"edJmlGaris", "32"},
        {"edSpasiTotal", "0"},
        {"edSpasiTotalNilai", "0"},
        {"edf2title", "SELAMAT DATANG"},
        {"edSpasiFormat2", "0"},
    };
    t.setChecked("cbxbariskosong_tanggaljam", true);
    return t;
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

// A logo whose encoder returns fixed bytes, recording what it was asked.
class FakeLogo : public ILogoSource {
public:
    explicit FakeLogo(std::string bytes) : m_bytes(std::move(bytes)) {}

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
        explicit Encoder(FakeLogo& owner) : owner(owner) {}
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
