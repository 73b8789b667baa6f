// One complete model B receipt, without logo, into a memory printer.
#include "engine/memoryprinter.h"
#include "receipts/format1/format1.h"

#include <benchmark/benchmark.h>

namespace {

tanko::FormTable receiptData()
{
    tanko::FormTable t{
        {"edf1spbunomor", "SPBU.54.631.08"},    {"edf1alamat1", "JL.RAYA GLAMES NO.379"},
        {"edf1alamat2", "MADIUN-JATIM"},        {"edf1telepon", "TELP.0351-492457"},
        {"edf1haritanggal", "KAMIS, 10 Mei 2018 13:09:01"},
        {"edf1nomornota", "1962"},              {"edf1jenisbbm", "Pertamax"},
        {"edf1liter", "12,35"},                 {"edf1hargaperliter", "8.900"},
        {"edf1total", "110.000"},               {"edf1tunai", "150.000"},
        {"edf1kembali", "0"},                   {"edf1nopol", "W1234KK"},
        {"edf1KM", "12345"},                    {"edf1operator", "KATAK"},
        {"edf1keterangan1", "Terimakasih dan selamat jalan"},
        {"edsetingprinterfeed", "3"},           {"edSpasiTotal", "0"},
        {"edSpasiTotalNilai", "0"},
    };
    t.setChecked("cbxbariskosong_tanggaljam", true);
    t.setChecked("cbxAutoCut", true);
    return t;
}

void BM_ModelBReceiptToMemory(benchmark::State& st)
{
    const tanko::FormTable form = receiptData();
    tanko::PrintState state{32, 0};
    std::size_t bytes = 0;
    for (auto _ : st) {
        tanko::MemoryPrinter printer;
        tanko::ReceiptContext ctx{form, printer, state, nullptr};
        tanko::format1::CetakModelB(ctx);
        bytes = printer.documents().back().bytes().size();
        benchmark::DoNotOptimize(printer);
    }
    st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ModelBReceiptToMemory);

} // namespace
