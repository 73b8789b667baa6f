// Job lists for the Windows tests. wine's spooler keeps no record of a job
// once it has handed it to the scheduler, so the scheduler is asked by
// tanko_job_titles, a program of the host that wine starts like its own;
// scripts/test-windows names it in TANKO_JOB_TITLES.
#include "support/rig.h"

#include <windows.h>

#include <cstdlib>
#include <sstream>

namespace tanko::testrig {

namespace {

struct Handle {
    HANDLE h = nullptr;
    ~Handle()
    {
        if (h && h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

} // namespace

std::vector<std::string> jobTitles(const std::string& printer)
{
    const char* program = std::getenv("TANKO_JOB_TITLES");
    if (!program || !*program) {
        ADD_FAILURE() << "TANKO_JOB_TITLES is not set";
        return {};
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle readEnd, writeEnd;
    if (!CreatePipe(&readEnd.h, &writeEnd.h, &inherit, 0)) {
        ADD_FAILURE() << "CreatePipe failed: " << GetLastError();
        return {};
    }
    SetHandleInformation(readEnd.h, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = writeEnd.h;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string command = "\"" + std::string(program) + "\" \"" + printer + "\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
        ADD_FAILURE() << "cannot start " << program << ": " << GetLastError();
        return {};
    }
    CloseHandle(process.hThread);
    Handle child{process.hProcess};
    CloseHandle(writeEnd.h);
    writeEnd.h = nullptr;

    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd.h, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    WaitForSingleObject(child.h, 10000);

    std::vector<std::string> titles;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        titles.push_back(line);
    return titles;
}

} // namespace tanko::testrig
