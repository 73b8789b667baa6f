#include "support/rig.h"

#include "support/escaped.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace tanko::testrig {

namespace {

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path captureDir(const std::string& printer)
{
    // Queue names are UTF-8 on every system; on Windows a plain string
    // would be read in the ANSI code page.
    return std::filesystem::path(env("TANKO_CAPTURE_ROOT")) / std::u8string(printer.begin(), printer.end());
}

// Complete captures (conn-NNNN.bin) in arrival order.
std::vector<std::filesystem::path> captureFiles(const std::string& printer)
{
    std::vector<std::pair<unsigned long, std::filesystem::path>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(captureDir(printer), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("conn-", 0) == 0 && entry.path().extension() == ".bin")
            found.emplace_back(std::strtoul(name.c_str() + 5, nullptr, 10), entry.path());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> files;
    for (auto& item : found)
        files.push_back(std::move(item.second));
    return files;
}

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

bool available()
{
    for (const char* name :
         {"CUPS_SERVER", "TANKO_TEST_PRINTERS", "TANKO_REJECT_PRINTER", "TANKO_DRIVER_PRINTER", "TANKO_CAPTURE_ROOT"})
        if (env(name).empty())
            return false;
    return true;
}

std::vector<std::string> capturePrinters()
{
    std::istringstream in(env("TANKO_TEST_PRINTERS"));
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

std::string rejectPrinter()
{
    return env("TANKO_REJECT_PRINTER");
}

std::string driverPrinter()
{
    return env("TANKO_DRIVER_PRINTER");
}

std::size_t captureCount(const std::string& printer)
{
    return captureFiles(printer).size();
}

std::vector<std::string> waitForCaptures(const std::string& printer, std::size_t count,
                                         std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto files = captureFiles(printer);
    while (files.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        files = captureFiles(printer);
    }
    std::vector<std::string> captures;
    for (const auto& file : files)
        captures.push_back(readAll(file));
    return captures;
}

std::string escaped(const std::string& bytes)
{
    return testing::escaped(bytes);
}

} // namespace tanko::testrig
