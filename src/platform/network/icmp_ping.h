#pragma once
// A real ICMP echo to an IPv4 address. It uses an unprivileged datagram ICMP socket where the
// system allows one and a raw socket otherwise (root); when neither can be opened the request
// fails at once with a log line. Polling never blocks; with no answer after a few seconds the
// request gives up.

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/network/network.h"

namespace platform {

class IcmpPing : public Ping {
public:
    static constexpr std::chrono::milliseconds kGiveUpAfter{3000};

    explicit IcmpPing(std::string ip);
    ~IcmpPing() override;

    bool isDone() override;
    int time() const override { return time_; }

    // Which socket the request went out on ("datagram", "raw"), or "" when none could be opened.
    const char* socketKind() const { return kind_; }

private:
    void send(uint32_t address);
    bool matches(const uint8_t* data, long size) const;
    void finish(int time);

    int fd_ = -1;
    const char* kind_ = "";
    uint16_t id_ = 0;
    uint16_t sequence_ = 0;
    std::chrono::steady_clock::time_point sent_;
    int time_ = -1;
    bool done_ = false;
};

}  // namespace platform
