#pragma once
// What the game asks of the network: whether the device has a way out (reachability) and an
// ICMP echo ("ping") to an address with its round trip in milliseconds.
//
// Game code asks Network::current(). Until the program installs another one that is the system
// network (SystemNetwork): real interfaces, real echo requests.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// One echo request. It is polled (isDone) from the frame loop and never blocks.
class Ping {
public:
    explicit Ping(std::string ip) : ip_(std::move(ip)) {}
    virtual ~Ping() = default;
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    const std::string& ip() const { return ip_; }
    // True once the answer came or the request failed or gave up.
    virtual bool isDone() = 0;
    // The round trip in whole milliseconds; -1 until answered and for a failed request.
    virtual int time() const = 0;

private:
    std::string ip_;
};

class Network {
public:
    Network() = default;
    virtual ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // The network in use: the system network until another one is set.
    static Network& current();
    // Makes `network` the one in use (nullptr returns to the system network). The caller keeps
    // ownership; a network being destroyed stops being current by itself.
    static void setCurrent(Network* network);

    virtual NetworkReachability internetReachability() = 0;
    // Starts an echo request to a numeric IPv4 address. Anything else fails at once.
    virtual std::unique_ptr<Ping> ping(std::string_view ip) = 0;

    bool reachable() { return internetReachability() != NetworkReachability::NotReachable; }
};

}  // namespace platform
