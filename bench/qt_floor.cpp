// The floor under tanko-struk: the least a program built on Qt Core can do to
// print a file raw through CUPS. It makes its QCoreApplication, as every Qt
// program does, and hands the file to the queue in two requests (Create-Job,
// Send-Document); no data file, no receipt, no journal. What tanko-struk
// takes beyond it is its own; what it takes beyond lp, loading Qt Core and
// the libraries below it (ICU, GLib, the C++ library) and setting it up.
//
//   tanko_bench_qt_floor QUEUE FILE
#include <QCoreApplication>

#include <cups/cups.h>

#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    std::ifstream in(argv[2], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* queue = argv[1];
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue, "floor", 0, nullptr);
    if (job <= 0
        || cupsStartDocument(CUPS_HTTP_DEFAULT, queue, job, "floor", CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE
        || cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        return 1;
    return cupsFinishDocument(CUPS_HTTP_DEFAULT, queue) == IPP_STATUS_OK ? 0 : 1;
}
