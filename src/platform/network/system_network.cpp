/*
 * Judges reachability from the local interfaces alone, without sending anything, and gives real
 * pings to IcmpPing. The configured ping target decides which kind of interface counts.
 */
#include "platform/network/system_network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/config/service_addresses.h"
#include "platform/network/icmp_ping.h"

namespace platform {
namespace {

// True for 127.x.x.x, whose top byte is 127 in host byte order; text that is not a numeric IPv4
// address gives false.
bool isLoopbackTarget(const std::string& ip) {
    in_addr address{};
    return inet_pton(AF_INET, ip.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

bool hasInterface(bool loopback) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family.
        if (!i->ifa_addr || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6)) continue;
        const unsigned up = IFF_UP | IFF_RUNNING;
        // Both flags must be set.
        found = (i->ifa_flags & up) == up && bool(i->ifa_flags & IFF_LOOPBACK) == loopback;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

NetworkReachability SystemNetwork::internetReachability() {
    const std::string& target = ServiceAddresses::current().pingTarget;
    if (target.empty()) return NetworkReachability::NotReachable;
    return hasInterface(isLoopbackTarget(target)) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : NetworkReachability::NotReachable;
}

std::unique_ptr<Ping> SystemNetwork::ping(std::string_view ip) { return std::make_unique<IcmpPing>(std::string(ip)); }

}  // namespace platform
