// Start-up of the program's main window against a bare window with as many
// line edits, each in a fresh process: the time from making the application
// to the window painted on screen, and the memory the process then holds.
// The bare window is measured twice, its edits empty and showing the texts
// the main window's edits show (texts_*).
// Run under a real X server (xvfb-run) or with QT_QPA_PLATFORM=offscreen.
// With CUPS_SERVER set (a private scheduler, as bench/window_vs_bare.sh
// starts) the window lists that scheduler's queues as the program does, and
// starts on a data file of its own, as every start but the first does;
// otherwise on a printer in memory. TANKO_BENCH_LIST_BEFORE_SHOW=1 has the
// window list the printers before it is shown, to see what filling the
// printer box after the first paint saves.
#include "core/datafile.h"
#include "engine/formfields.h"
#include "engine/memoryprinter.h"
#include "gui/tankowindows.h"
#include "spooler/printers.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Sample {
    double ms = 0;       // application made to window painted
    double windowMs = 0; // window made to window painted
    double rssMb = 0;    // resident memory of the process once painted
    double growthMb = 0; // of which taken by the window
    int edits = 0;
    int width = 0, height = 0; // of the window
};

double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Makes the application, then the window, shows it and waits until it is
// painted, in a child process of its own so that neither run inherits the
// other's caches or freed memory.
Sample inFreshProcess(const std::function<QWidget*(Sample&)>& makeWindow)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        Sample s;
        const auto t0 = std::chrono::steady_clock::now();
        static int argc = 1;
        static char name[] = "tanko_bench_startup";
        static char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        const double rss0 = residentMb();
        const auto t1 = std::chrono::steady_clock::now();
        QWidget* window = makeWindow(s);
        window->show();
        (void)QTest::qWaitForWindowExposed(window);
        window->repaint();
        // Painted and on screen: what the window does next (filling its
        // printer box) is no longer in the way of the first paint.
        s.ms = msSince(t0);
        s.windowMs = msSince(t1);
        QCoreApplication::processEvents();
        s.rssMb = residentMb();
        s.growthMb = s.rssMb - rss0;
        (void)!::write(fds[1], &s, sizeof s);
        ::_exit(0);
    }
    ::close(fds[1]);
    Sample s;
    if (::read(fds[0], &s, sizeof s) != sizeof s)
        s = {};
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return s;
}

// The program's printers on the scheduler CUPS_SERVER names, else one in
// memory.
tanko::IRawPrinter& benchPrinter()
{
    static const bool spooler = !qEnvironmentVariableIsEmpty("CUPS_SERVER");
    static tanko::MemoryPrinter memory({"Kasir"});
    static const std::unique_ptr<tanko::Printers> printers = spooler ? tanko::reachablePrinters() : nullptr;
    return printers ? static_cast<tanko::IRawPrinter&>(*printers) : memory;
}

Sample mainWindow(const QString& dataFolder)
{
    return inFreshProcess([&dataFolder](Sample& s) -> QWidget* {
        static tanko::TankoWindows windows(benchPrinter(), dataFolder, tanko::RegionalSettings{},
                                           [] { return QDateTime::currentDateTime(); });
        if (qEnvironmentVariableIntValue("TANKO_BENCH_LIST_BEFORE_SHOW") == 1)
            windows.FormMain.listPrinters();
        s.edits = int(windows.FormMain.findChildren<QLineEdit*>().size());
        s.width = windows.FormMain.width();
        s.height = windows.FormMain.height();
        return &windows.FormMain;
    });
}

// As many edits on a window as large as the main window, so that both
// have the same area to paint: empty, or showing the texts given (the data
// file's values, which the main window shows in its edits, though only
// those of its first page are on screen).
Sample bareWindow(const Sample& main, const QStringList& texts = {})
{
    return inFreshProcess([&main, &texts](Sample& s) -> QWidget* {
        auto* window = new QWidget;
        auto* grid = new QGridLayout(window);
        for (int i = 0; i < main.edits; ++i)
            grid->addWidget(new QLineEdit(i < texts.size() ? texts[i] : QString(), window), i / 4, i % 4);
        window->setFixedSize(main.width, main.height);
        s.edits = main.edits;
        return window;
    });
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The values the main window's edits show, in the order of the form's table.
QStringList editTexts(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const tanko::FormField& field : tanko::kFormFields)
        if (field.kind == tanko::FieldKind::Edit)
            texts.push_back(QString::fromStdString(lines[std::size_t(field.line - 1)]));
    return texts;
}

void StartUpAgainstBareWindow(benchmark::State& state)
{
    std::vector<double> mainMs, bareMs, mainWinMs, bareWinMs, mainRss, bareRss, mainGrowth, bareGrowth, pairRatios;
    std::vector<double> textsMs, textsPairRatios;
    int edits = 0;
    // Not a first start: that one writes the data file, and waits for the
    // printer list to name its first printer there.
    QTemporaryDir data;
    const char* queues = std::getenv("TANKO_TEST_PRINTERS");
    const std::string printer = queues ? std::string(queues).substr(0, std::string(queues).find(' ')) : "Kasir";
    const std::vector<std::string> lines = tanko::defaultDataLines(printer);
    const QStringList texts = editTexts(lines);
    if (!tanko::writeDataFile(tanko::dataFilePath(data.path()), lines, nullptr)) {
        state.SkipWithError("the data file cannot be written");
        return;
    }
    for (auto _ : state) {
        const Sample m = mainWindow(data.path());
        const Sample b = bareWindow(m);
        const Sample t = bareWindow(m, texts);
        if (m.ms <= 0 || b.ms <= 0 || t.ms <= 0) {
            state.SkipWithError("a measuring process failed");
            return;
        }
        edits = m.edits;
        mainMs.push_back(m.ms), bareMs.push_back(b.ms);
        pairRatios.push_back(m.ms / b.ms);
        textsMs.push_back(t.ms);
        textsPairRatios.push_back(m.ms / t.ms);
        mainWinMs.push_back(m.windowMs), bareWinMs.push_back(b.windowMs);
        mainRss.push_back(m.rssMb), bareRss.push_back(b.rssMb);
        mainGrowth.push_back(m.growthMb), bareGrowth.push_back(b.growthMb);
        state.SetIterationTime(m.ms / 1000.0);
    }
    state.counters["edits"] = edits;
    state.counters["main_ms"] = median(mainMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["time_ratio"] = median(mainMs) / median(bareMs);
    // Each main window against the bare one made right after it: what the
    // machine's load does to both cancels out of each pair.
    state.counters["pair_ratio"] = median(pairRatios);
    // The same against the bare window whose edits show the same texts: what
    // is left is the main window's own (its pages, captions and buttons).
    state.counters["texts_ms"] = median(textsMs);
    state.counters["texts_pair_ratio"] = median(textsPairRatios);
    state.counters["window_ms_ratio"] = median(mainWinMs) / median(bareWinMs);
    state.counters["main_MB"] = median(mainRss);
    state.counters["bare_MB"] = median(bareRss);
    state.counters["rss_ratio"] = median(mainRss) / median(bareRss);
    state.counters["growth_MB_main"] = median(mainGrowth);
    state.counters["growth_MB_bare"] = median(bareGrowth);
}
BENCHMARK(StartUpAgainstBareWindow)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
