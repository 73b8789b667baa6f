// What every spooler channel's contract fixture knows of the private test
// scheduler: its queues (listed sorted without regard to case, as the
// scheduler lists them), where documents arrive and the job titles. A
// spooler's fixture adds how to open its channel and how it refuses.
#pragma once

#include "support/rig.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

namespace tanko::channeltest {

inline bool caseInsensitiveLess(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

class RigChannel {
public:
    struct Mark {
        std::size_t captures;
        std::size_t jobs;
    };

    std::vector<std::string> listed() const
    {
        auto names = testrig::capturePrinters();
        names.push_back(testrig::rejectPrinter());
        std::sort(names.begin(), names.end(), caseInsensitiveLess);
        return names;
    }
    std::vector<std::string> delivering() const { return testrig::capturePrinters(); }
    std::string unknownPrinter() const { return "Kasir Depan"; }
    std::string rejectingPrinter() const { return testrig::rejectPrinter(); }

    Mark mark(const std::string& printer) const
    {
        return {testrig::captureCount(printer), testrig::jobTitles(printer).size()};
    }

    std::vector<std::string> received(const std::string& printer, const Mark& mark, std::size_t count) const
    {
        const auto all = testrig::waitForCaptures(printer, mark.captures + count);
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark.captures, all.size())), all.end()};
    }

    std::vector<std::string> titles(const std::string& printer, const Mark& mark) const
    {
        const auto all = testrig::jobTitles(printer);
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark.jobs, all.size())), all.end()};
    }
};

} // namespace tanko::channeltest
