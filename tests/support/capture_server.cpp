// Stand-in for a LAN receipt printer (raw TCP, like port 9100): accepts
// connections on 127.0.0.1 and stores each one's bytes in DIR/conn-NNNN.part,
// renamed to conn-NNNN.bin when the peer closes, so a .bin file is always a
// whole job. Prints the port it listens on, then runs until SIGTERM or SIGINT.
//
// Usage: tanko_capture_server DIR [PORT]   (PORT 0 or none: any free port)

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t g_stop = 0;

void onStopSignal(int)
{
    g_stop = 1;
}

struct Connection {
    std::filesystem::path part;
    std::filesystem::path bin;
    std::ofstream out;
};

[[noreturn]] void fail(const std::string& what)
{
    std::cerr << "tanko_capture_server: " << what << ": " << std::strerror(errno) << '\n';
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: tanko_capture_server DIR [PORT]\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int wantedPort = argc == 3 ? std::atoi(argv[2]) : 0;
    std::filesystem::create_directories(dir);

    // The stop signals stay blocked except inside ppoll, so one that arrives
    // between two polls is not lost.
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals, waitMask;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGINT);

    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        fail("socket");
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(wantedPort));
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0)
        fail("bind");
    if (listen(listener, 16) < 0)
        fail("listen");
    socklen_t len = sizeof addr;
    if (getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) < 0)
        fail("getsockname");
    std::cout << ntohs(addr.sin_port) << std::endl;

    // Several connections can be open at once (two queues, or a backend retry),
    // so they are served from one poll loop.
    std::map<int, Connection> open;
    unsigned counter = 0;
    std::vector<char> buffer(64 * 1024);
    while (!g_stop) {
        std::vector<pollfd> fds{{listener, POLLIN, 0}};
        for (const auto& [fd, conn] : open)
            fds.push_back({fd, POLLIN, 0});
        if (ppoll(fds.data(), fds.size(), nullptr, &waitMask) < 0) {
            if (errno == EINTR)
                continue;
            fail("poll");
        }
        if (fds[0].revents & POLLIN) {
            const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                char name[32];
                std::snprintf(name, sizeof name, "conn-%04u", ++counter);
                Connection conn{dir / (std::string(name) + ".part"), dir / (std::string(name) + ".bin"), {}};
                conn.out.open(conn.part, std::ios::binary);
                open.emplace(fd, std::move(conn));
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            const int fd = fds[i].fd;
            const ssize_t n = read(fd, buffer.data(), buffer.size());
            if (n > 0) {
                open.at(fd).out.write(buffer.data(), n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            Connection& conn = open.at(fd);
            conn.out.close();
            if (n == 0) {
                // End of the job: the file is complete before anyone can see
                // it as .bin; then our side closes (the backend waits for it).
                std::error_code ec;
                std::filesystem::rename(conn.part, conn.bin, ec);
                if (ec)
                    std::cerr << "tanko_capture_server: rename " << conn.part << ": " << ec.message() << '\n';
            } else {
                // A reset connection is not a whole job: it stays .part.
                std::cerr << "tanko_capture_server: " << conn.part << ": " << std::strerror(errno) << '\n';
            }
            close(fd);
            open.erase(fd);
        }
    }
    // Unfinished connections stay .part: they were not whole jobs.
    for (auto& [fd, conn] : open)
        close(fd);
    close(listener);
    return 0;
}
