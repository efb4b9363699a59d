/*
 * Sends one echo request on construction and looks for its answer each time isDone is called. The
 * socket stays open only while an answer is awaited. Failure, answer and giving up all go through
 * finish, which records the time (-1 for no answer), marks the request done and closes the socket.
 */
#include "platform/network/icmp_ping.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/engine/log.h"

namespace platform {
namespace {

constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kEchoReply = 0;

// The Internet checksum: 16-bit big-endian words are added, carries are folded back in and the
// result is inverted. A sum of 0x12345 folds to 0x2346 and gives 0xdcb9.
uint16_t checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += uint32_t(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word padded with zero.
    if (size % 2) sum += uint32_t(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return uint16_t(~sum);
}

uint16_t nextSequence() {
    static uint16_t sequence = 0;
    return ++sequence;
}

}  // namespace

IcmpPing::IcmpPing(std::string ip) : Ping(std::move(ip)) {
    in_addr address{};
    if (this->ip().empty() || inet_pton(AF_INET, this->ip().c_str(), &address) != 1) {
        if (!this->ip().empty()) engine::log("ping: '", this->ip(), "' is not a numeric IPv4 address");
        finish(-1);
        return;
    }
    // Non-blocking, so that recv in isDone returns at once when nothing has arrived.
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    kind_ = "datagram";
    if (fd_ < 0) {
        fd_ = socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        kind_ = "raw";
    }
    if (fd_ < 0) {
        kind_ = "";
        engine::log("ping: no ICMP socket may be opened here (", std::strerror(errno), ")");
        finish(-1);
        return;
    }
    send(address.s_addr);
}

IcmpPing::~IcmpPing() {
    if (fd_ >= 0) close(fd_);
}

void IcmpPing::send(uint32_t address) {
    // On a raw socket, this sets the process's replies apart from those meant for other processes.
    id_ = uint16_t(getpid() ^ 0x5a5a);
    sequence_ = nextSequence();
    uint8_t packet[16] = {kEchoRequest,      0, 0, 0, uint8_t(id_ >> 8), uint8_t(id_), uint8_t(sequence_ >> 8),
                          uint8_t(sequence_)};
    std::memcpy(packet + 8, "unicorn!", 8);
    // The sum is taken while bytes 2 and 3 are still zero, then stored there high byte first.
    const uint16_t sum = checksum(packet, sizeof packet);
    packet[2] = uint8_t(sum >> 8);
    packet[3] = uint8_t(sum);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    sent_ = std::chrono::steady_clock::now();
    if (sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
        engine::log("ping: sending to ", ip(), " failed (", std::strerror(errno), ")");
        finish(-1);
    }
}

bool IcmpPing::matches(const uint8_t* data, long size) const {
    if (std::strcmp(kind_, "raw") == 0) {  // raw sockets see the IP header and every echo reply
        if (size < 20) return false;
        // The low four bits hold the IP header length in 32-bit words: 0x45 gives 5 * 4 = 20
        // bytes.
        const long header = (data[0] & 0x0f) * 4;
        data += header;
        size -= header;
        // A header length larger than the packet makes `size` negative, which this test also turns
        // away.
        if (size < 8 || data[0] != kEchoReply) return false;
        if ((uint16_t(data[4] << 8 | data[5])) != id_) return false;
    } else if (size < 8 || data[0] != kEchoReply) {  // the kernel matches the identifier itself
        return false;
    }
    // The sequence number tells this request's answer from those to the process's other pings.
    return uint16_t(data[6] << 8 | data[7]) == sequence_;
}

bool IcmpPing::isDone() {
    if (done_) return true;
    uint8_t buffer[512];
    // Reads on past packets that do not match, so unrelated replies cannot hold up the right one
    // until a later poll.
    for (;;) {
        const long n = recv(fd_, buffer, sizeof buffer, 0);
        // Nothing waiting and a receive error both end the loop; the time limit below then
        // decides.
        if (n < 0) break;
        if (matches(buffer, n)) {
            // Measured when the answer is read, so an answer after 5 ms that is first polled at 16
            // ms counts as 16.
            const auto elapsed = std::chrono::steady_clock::now() - sent_;
            finish(int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
            return true;
        }
    }
    if (std::chrono::steady_clock::now() - sent_ > kGiveUpAfter) finish(-1);
    return done_;
}

void IcmpPing::finish(int time) {
    time_ = time;
    done_ = true;
    if (fd_ >= 0) close(fd_);
    // Keeps the destructor from closing the same descriptor again.
    fd_ = -1;
}

}  // namespace platform
