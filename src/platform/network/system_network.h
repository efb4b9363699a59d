#pragma once
// The real network: reachability from the system's interfaces, real ICMP echoes.
//
// Reachability is judged for the configured ping target: with none set the network reads as
// not reachable (so nothing is ever contacted); a loopback target is reachable through the
// loopback interface; any other target needs an interface that is up, running and not loopback.

#include "platform/network/network.h"

namespace platform {

class SystemNetwork : public Network {
public:
    NetworkReachability internetReachability() override;
    std::unique_ptr<Ping> ping(std::string_view ip) override;
};

}  // namespace platform
