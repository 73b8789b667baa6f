// A receipt printer on the network as the tests need one: a TCP server on
// loopback only (127.0.0.1 or ::1, a port the system picks) that keeps every
// byte each connection brings and answers the status requests a real
// printer answers, from a state the test sets. It reads the stream as a
// printer does, command by command, so a status request is answered only
// where it is one: the data of a bit image (ESC * and GS v 0, skipped by
// their headers) is no command, unless answerInsideImages() makes it answer
// real-time requests there too, as many real printers do.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanko::testing {

class SimulatedPrinter {
public:
    enum class State {
        Ready,
        PaperNearEnd, // prints, and says the paper is near its end
        PaperEnd,     // offline: paper end
        CoverOpen,    // offline: cover open
        Offline,      // offline, no cause given
        Error,        // offline: autocutter error
        Silent,       // a plain port or a print server: takes bytes, answers nothing
    };

    struct Connection {
        std::string bytes;         // everything it brought, in order
        std::size_t processed = 0; // GS r requests it reached (in order with the data)
        std::size_t realTime = 0;  // DLE EOT requests it recognised
        bool ended = false;        // the channel closed it, or it was dropped
    };

    // Throws std::runtime_error when it cannot listen (no IPv6 loopback).
    explicit SimulatedPrinter(State state = State::Ready, bool ipv6 = false);
    ~SimulatedPrinter();
    SimulatedPrinter(const SimulatedPrinter&) = delete;
    SimulatedPrinter& operator=(const SimulatedPrinter&) = delete;

    std::uint16_t port() const;
    // tcp://127.0.0.1:PORT or tcp://[::1]:PORT
    std::string name() const;

    void setState(State state);
    // Every answer comes this late (a slow printer).
    void setAnswerDelay(std::chrono::milliseconds delay);
    // Each later connection is closed once it has brought this many bytes,
    // with the rest unread (the system then resets it).
    void dropAfter(std::optional<std::size_t> bytes);
    // Each later connection is no longer read once it has brought this
    // many bytes, and stays open (a printer whose buffer stays full).
    void stopReadingAfter(std::optional<std::size_t> bytes);
    void answerInsideImages(bool on);

    std::size_t connectionCount() const;
    std::vector<Connection> connections() const;
    // Waits until connection `index` has reached `processed` GS r requests
    // or has ended (at most 15 s), and returns it.
    Connection waitForConnection(std::size_t index, std::size_t processed = 1) const;
    // Waits until every connection so far has ended, at most `limit`: a
    // peer that has sent its last bytes and closed may still have them
    // unread here. A stalled connection keeps it waiting the whole limit.
    void waitForAllEnded(std::chrono::milliseconds limit) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The name of a state as the simulator's command line spells it
// (ready, near-end, paper-end, cover-open, offline, error, silent).
std::optional<SimulatedPrinter::State> simulatedStateNamed(const std::string& name);

} // namespace tanko::testing
