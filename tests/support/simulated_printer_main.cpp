// The simulated network printer as a program, so that scripts and command
// tests can print to it with tanko-struk --printer tcp://127.0.0.1:PORT.
// Listens on loopback on a port the system picks and prints that port on
// standard output; on SIGTERM or SIGINT (or when standard input ends, with
// --until-eof) it writes each connection's bytes to DIR/conn-NNNN.bin.
//
// Usage: tanko_simulated_printer_server [--state STATE] [--delay MS]
//            [--drop-after BYTES] [--answer-inside-images] [--ipv6]
//            [--capture DIR] [--until-eof]
// STATE: ready (default), near-end, paper-end, cover-open, offline, error, silent.
#include "support/simulated_printer.h"

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int usage(const std::string& why)
{
    std::cerr << "tanko_simulated_printer_server: " << why
              << "\nusage: tanko_simulated_printer_server [--state STATE] [--delay MS] [--drop-after BYTES]"
                 " [--answer-inside-images] [--ipv6] [--capture DIR] [--until-eof]\n";
    return 2;
}

struct Options {
    tanko::testing::SimulatedPrinter::State state = tanko::testing::SimulatedPrinter::State::Ready;
    long delay = 0;
    long long dropAfter = -1;
    bool insideImages = false;
    bool ipv6 = false;
    bool untilEof = false;
    std::string capture;
};

bool parse(int argc, char** argv, Options& o, std::string& why)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--state" && hasValue) {
            const auto s = tanko::testing::simulatedStateNamed(argv[++i]);
            if (!s) {
                why = std::string("unknown state ") + argv[i];
                return false;
            }
            o.state = *s;
        } else if (a == "--delay" && hasValue) {
            o.delay = std::stol(argv[++i]);
        } else if (a == "--drop-after" && hasValue) {
            o.dropAfter = std::stoll(argv[++i]);
        } else if (a == "--capture" && hasValue) {
            o.capture = argv[++i];
        } else if (a == "--answer-inside-images") {
            o.insideImages = true;
        } else if (a == "--ipv6") {
            o.ipv6 = true;
        } else if (a == "--until-eof") {
            o.untilEof = true;
        } else {
            why = "unexpected argument " + a;
            return false;
        }
    }
    return true;
}

void writeCaptures(const tanko::testing::SimulatedPrinter& printer, const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    const auto all = printer.connections();
    for (std::size_t i = 0; i < all.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "conn-%04zu.bin", i + 1);
        std::ofstream(dir / name, std::ios::binary) << all[i].bytes;
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    std::string why;
    try {
        if (!parse(argc, argv, o, why))
            return usage(why);
    } catch (const std::exception&) {
        return usage("a number was expected");
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr); // the printer's thread inherits the mask
    try {
        tanko::testing::SimulatedPrinter printer(o.state, o.ipv6);
        printer.setAnswerDelay(std::chrono::milliseconds(o.delay));
        if (o.dropAfter >= 0)
            printer.dropAfter(static_cast<std::size_t>(o.dropAfter));
        printer.answerInsideImages(o.insideImages);
        std::cout << printer.port() << std::endl;
        if (o.untilEof) {
            std::string line;
            while (std::getline(std::cin, line)) {
            }
        } else {
            int signal = 0;
            sigwait(&stop, &signal);
        }
        // The last bytes of a peer that has just closed may still be unread.
        printer.waitForAllEnded(std::chrono::milliseconds(500));
        if (!o.capture.empty())
            writeCaptures(printer, o.capture);
    } catch (const std::exception& e) {
        std::cerr << "tanko_simulated_printer_server: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
