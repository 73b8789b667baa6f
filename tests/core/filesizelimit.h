// Makes writes beyond a size fail for the whole process while in scope. Works
// for root too, unlike read-only files or folders. Windows has no such limit:
// there active() is false and the tests that need it are skipped.
#pragma once

#ifdef _WIN32
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long) {}
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return false; }
};
#else
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};
#endif

// Skips the rest of a test where the limit cannot be set.
#define TANKO_REQUIRE_FILE_SIZE_LIMIT(limit)                                                                           \
    if (!(limit).active())                                                                                             \
    GTEST_SKIP() << "no limit on file sizes here"
