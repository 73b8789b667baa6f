// Job lists straight from the scheduler, through libcups.
#include "support/rig.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace tanko::testrig {

std::string makeAndModel(const std::string& printer)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (!dest)
        return {};
    const char* value = cupsGetOption("printer-make-and-model", dest->num_options, dest->options);
    std::string result = value ? value : "";
    cupsFreeDests(1, dest);
    return result;
}

std::vector<std::string> jobTitles(const std::string& printer)
{
    // A connection of our own: the caller's thread may not be the one that
    // set up libcups' default connection.
    std::unique_ptr<http_t, void (*)(http_t*)> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 3000, nullptr), httpClose);
    if (!http)
        return {};
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http.get(), &jobs, printer.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::pair<int, std::string>> byId;
    for (int i = 0; i < count; ++i)
        byId.emplace_back(jobs[i].id, jobs[i].title ? jobs[i].title : "");
    cupsFreeJobs(count, jobs);
    std::sort(byId.begin(), byId.end());
    std::vector<std::string> titles;
    for (auto& job : byId)
        titles.push_back(std::move(job.second));
    return titles;
}

} // namespace tanko::testrig
