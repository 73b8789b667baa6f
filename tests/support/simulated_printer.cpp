#include "support/simulated_printer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tanko::testing {

namespace {

using Clock = std::chrono::steady_clock;
using State = SimulatedPrinter::State;

// The command bytes a printer must know to find where commands are.
constexpr unsigned char DLE = 0x10, EOT = 0x04, ESC = 0x1b, GS = 0x1d;

struct Request {
    bool realTime; // DLE EOT n, else GS r n
    unsigned char n;
};

// Reads a stream as a printer does, one byte at a time: which bytes are
// commands, which are their parameters and which are bit-image data.
class Scanner {
public:
    void feed(unsigned char b, bool realTimeInImages, std::vector<Request>& out)
    {
        switch (m_mode) {
        case Mode::Text:
            m_mode = b == DLE ? Mode::Dle : b == ESC ? Mode::Esc : b == GS ? Mode::Gs : Mode::Text;
            break;
        case Mode::Dle:
            m_mode = b == EOT ? Mode::DleEot : b == DLE ? Mode::Dle : Mode::Text;
            break;
        case Mode::DleEot:
            out.push_back({true, b});
            m_mode = Mode::Text;
            break;
        case Mode::Esc:
            escape(b);
            break;
        case Mode::Gs:
            group(b);
            break;
        case Mode::Header:
            header(b);
            break;
        case Mode::GsR:
            out.push_back({false, b});
            m_mode = Mode::Text;
            break;
        case Mode::Skip:
            if (--m_left == 0)
                m_mode = Mode::Text;
            break;
        case Mode::Image:
            image(b, realTimeInImages, out);
            break;
        }
    }

private:
    enum class Mode { Text, Dle, DleEot, Esc, Gs, Header, GsR, Skip, Image };

    void skip(std::uint64_t count)
    {
        m_left = count;
        m_mode = count ? Mode::Skip : Mode::Text;
    }

    void escape(unsigned char b)
    {
        if (b == '*')
            startHeader('*', 3); // ESC * m nL nH
        else if (b == '@')
            m_mode = Mode::Text;
        else
            skip(1);
    }

    void group(unsigned char b)
    {
        if (b == 'v')
            startHeader('v', 6); // GS v 0 m xL xH yL yH
        else if (b == 'r')
            m_mode = Mode::GsR;
        else if (b == 'V')
            startHeader('V', 1); // GS V m [n]
        else
            skip(1);
    }

    void startHeader(unsigned char command, std::size_t size)
    {
        m_command = command;
        m_header.clear();
        m_headerSize = size;
        m_mode = Mode::Header;
    }

    void header(unsigned char b)
    {
        m_header.push_back(b);
        if (m_header.size() < m_headerSize)
            return;
        const auto& h = m_header;
        std::uint64_t data = 0;
        if (m_command == '*')
            data = (h[1] + 256u * h[2]) * (h[0] >= 32 ? 3u : 1u);
        else if (m_command == 'v')
            data = std::uint64_t(h[2] + 256u * h[3]) * (h[4] + 256u * h[5]);
        else
            return skip(h[0] >= 65 ? 1 : 0);
        m_left = data;
        m_window = 0;
        m_mode = data ? Mode::Image : Mode::Text;
    }

    void image(unsigned char b, bool realTimeInImages, std::vector<Request>& out)
    {
        if (realTimeInImages && (m_window & 0xffff) == 0x1004 && b >= 1 && b <= 4)
            out.push_back({true, b});
        m_window = (m_window << 8) | b;
        if (--m_left == 0)
            m_mode = Mode::Text;
    }

    Mode m_mode = Mode::Text;
    unsigned char m_command = 0;
    std::vector<unsigned char> m_header;
    std::size_t m_headerSize = 0;
    std::uint64_t m_left = 0;
    std::uint32_t m_window = 0;
};

bool isOffline(State s)
{
    return s == State::PaperEnd || s == State::CoverOpen || s == State::Offline || s == State::Error;
}

// The answer a printer in `state` gives, if any: real-time answers have
// bits 1 and 4 set; GS r is not answered while the printer is offline.
std::optional<unsigned char> answerTo(const Request& r, State state)
{
    if (state == State::Silent)
        return std::nullopt;
    if (!r.realTime) {
        if ((r.n != 1 && r.n != 49) || isOffline(state))
            return std::nullopt;
        return static_cast<unsigned char>(state == State::PaperNearEnd ? 0x03 : 0x00);
    }
    unsigned char a = 0x12;
    switch (r.n) {
    case 1:
        return static_cast<unsigned char>(a | (isOffline(state) ? 0x08 : 0));
    case 2:
        a |= state == State::CoverOpen ? 0x04 : 0;
        a |= state == State::PaperEnd ? 0x20 : 0;
        a |= state == State::Error ? 0x40 : 0;
        return a;
    case 3:
        return static_cast<unsigned char>(a | (state == State::Error ? 0x08 : 0));
    case 4:
        a |= state == State::PaperNearEnd || state == State::PaperEnd ? 0x0c : 0;
        a |= state == State::PaperEnd ? 0x60 : 0;
        return a;
    default:
        return std::nullopt;
    }
}

struct Peer {
    int fd;
    std::size_t index;
    bool stalled = false; // no longer read
    Scanner scanner;
    std::deque<std::pair<Clock::time_point, unsigned char>> answers;
};

} // namespace

struct SimulatedPrinter::Impl {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    State state;
    std::chrono::milliseconds delay{0};
    std::optional<std::size_t> dropAfter;
    std::optional<std::size_t> stopAfter;
    bool realTimeInImages = false;
    std::vector<Connection> records;

    bool ipv6 = false;
    int listener = -1;
    int wake[2] = {-1, -1};
    std::uint16_t port = 0;
    bool stop = false;
    std::vector<Peer> peers;
    std::thread thread;

    void listen();
    void run();
    void accept();
    // Reads what the peer sent; false once it is to be closed.
    bool read(Peer& p);
    void answer(Peer& p);
    int pollTimeout() const;
};

void SimulatedPrinter::Impl::listen()
{
    listener = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A printer's buffer is small: a sender that is not read from soon waits.
    const int buffer = 8192;
    setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_storage address{};
    socklen_t size = 0;
    if (ipv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&address);
        a->sin6_family = AF_INET6;
        a->sin6_addr = in6addr_loopback;
        size = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&address);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size = sizeof *a;
    }
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0
        || ::listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error(std::string("the simulated printer cannot listen: ") + std::strerror(errno));
    port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                      : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("the simulated printer has no pipe");
}

int SimulatedPrinter::Impl::pollTimeout() const
{
    std::optional<Clock::time_point> first;
    for (const auto& p : peers)
        if (!p.answers.empty() && (!first || p.answers.front().first < *first))
            first = p.answers.front().first;
    if (!first)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*first - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0) + 1);
}

void SimulatedPrinter::Impl::run()
{
    for (;;) {
        std::vector<pollfd> fds{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
        for (const auto& p : peers)
            fds.push_back({p.fd, static_cast<short>(p.stalled ? 0 : POLLIN), 0});
        ::poll(fds.data(), fds.size(), pollTimeout());
        {
            std::lock_guard lock(mutex);
            if (stop)
                return;
        }
        if (fds[1].revents & POLLIN)
            accept();
        for (std::size_t i = 0; i < peers.size(); ++i) {
            const bool readable = fds.size() > i + 2 && fds[i + 2].revents != 0;
            if (readable && !read(peers[i])) {
                ::close(peers[i].fd);
                std::lock_guard lock(mutex);
                records[peers[i].index].ended = true;
                changed.notify_all();
                peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(i));
                fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i + 2));
                --i;
                continue;
            }
            answer(peers[i]);
        }
    }
}

void SimulatedPrinter::Impl::accept()
{
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    std::lock_guard lock(mutex);
    records.emplace_back();
    peers.push_back({fd, records.size() - 1, false, {}, {}});
    changed.notify_all();
}

bool SimulatedPrinter::Impl::read(Peer& p)
{
    std::unique_lock lock(mutex);
    Connection& record = records[p.index];
    if (p.stalled)
        return false; // only an error or a hang-up wakes a stalled peer
    std::size_t room = 4096;
    if (dropAfter)
        room = std::min(room, *dropAfter - std::min(*dropAfter, record.bytes.size()));
    if (stopAfter)
        room = std::min(room, *stopAfter - std::min(*stopAfter, record.bytes.size()));
    if (room == 0) {
        // Stalled, it stays open; dropped, it is closed with the rest unread.
        p.stalled = stopAfter && record.bytes.size() >= *stopAfter;
        return p.stalled;
    }
    lock.unlock();
    unsigned char buffer[4096];
    const ssize_t n = ::recv(p.fd, buffer, room, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    if (n < 0)
        return true;
    lock.lock();
    std::vector<Request> requests;
    for (ssize_t i = 0; i < n; ++i) {
        record.bytes += static_cast<char>(buffer[i]);
        p.scanner.feed(buffer[i], realTimeInImages, requests);
    }
    for (const Request& r : requests) {
        (r.realTime ? record.realTime : record.processed) += 1;
        if (const auto a = answerTo(r, state))
            p.answers.emplace_back(Clock::now() + delay, *a);
    }
    changed.notify_all();
    p.stalled = stopAfter && record.bytes.size() >= *stopAfter;
    return !dropAfter || record.bytes.size() < *dropAfter;
}

void SimulatedPrinter::Impl::answer(Peer& p)
{
    while (!p.answers.empty() && p.answers.front().first <= Clock::now()) {
        const auto byte = static_cast<char>(p.answers.front().second);
        ::send(p.fd, &byte, 1, MSG_NOSIGNAL);
        p.answers.pop_front();
    }
}

SimulatedPrinter::SimulatedPrinter(State state, bool ipv6)
    : d(std::make_unique<Impl>())
{
    d->state = state;
    d->ipv6 = ipv6;
    d->listen();
    d->thread = std::thread([this] { d->run(); });
}

SimulatedPrinter::~SimulatedPrinter()
{
    {
        std::lock_guard lock(d->mutex);
        d->stop = true;
    }
    const char byte = 0;
    [[maybe_unused]] const auto n = ::write(d->wake[1], &byte, 1);
    d->thread.join();
    for (const auto& p : d->peers)
        ::close(p.fd);
    ::close(d->listener);
    ::close(d->wake[0]);
    ::close(d->wake[1]);
}

std::uint16_t SimulatedPrinter::port() const
{
    return d->port;
}

std::string SimulatedPrinter::name() const
{
    return std::string("tcp://") + (d->ipv6 ? "[::1]" : "127.0.0.1") + ":" + std::to_string(d->port);
}

void SimulatedPrinter::setState(State state)
{
    std::lock_guard lock(d->mutex);
    d->state = state;
}

void SimulatedPrinter::setAnswerDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(d->mutex);
    d->delay = delay;
}

void SimulatedPrinter::dropAfter(std::optional<std::size_t> bytes)
{
    std::lock_guard lock(d->mutex);
    d->dropAfter = bytes;
}

void SimulatedPrinter::stopReadingAfter(std::optional<std::size_t> bytes)
{
    std::lock_guard lock(d->mutex);
    d->stopAfter = bytes;
}

void SimulatedPrinter::answerInsideImages(bool on)
{
    std::lock_guard lock(d->mutex);
    d->realTimeInImages = on;
}

std::size_t SimulatedPrinter::connectionCount() const
{
    std::lock_guard lock(d->mutex);
    return d->records.size();
}

std::vector<SimulatedPrinter::Connection> SimulatedPrinter::connections() const
{
    std::lock_guard lock(d->mutex);
    return d->records;
}

SimulatedPrinter::Connection SimulatedPrinter::waitForConnection(std::size_t index, std::size_t processed) const
{
    std::unique_lock lock(d->mutex);
    d->changed.wait_for(lock, std::chrono::seconds(15), [&] {
        return index < d->records.size() && (d->records[index].ended || d->records[index].processed >= processed);
    });
    return index < d->records.size() ? d->records[index] : Connection{};
}

void SimulatedPrinter::waitForAllEnded(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(d->mutex);
    d->changed.wait_for(lock, limit, [&] {
        return std::all_of(d->records.begin(), d->records.end(), [](const Connection& c) { return c.ended; });
    });
}

std::optional<SimulatedPrinter::State> simulatedStateNamed(const std::string& name)
{
    static const std::map<std::string, State> states{{"ready", State::Ready},        {"near-end", State::PaperNearEnd},
                                                     {"paper-end", State::PaperEnd}, {"cover-open", State::CoverOpen},
                                                     {"offline", State::Offline},    {"error", State::Error},
                                                     {"silent", State::Silent}};
    const auto it = states.find(name);
    return it == states.end() ? std::nullopt : std::optional<State>(it->second);
}

} // namespace tanko::testing
