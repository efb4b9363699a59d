#include "platform/network/network.h"

#include "platform/network/system_network.h"

namespace platform {
namespace {
Network* g_current = nullptr;
}

Network::~Network() {
    if (g_current == this) g_current = nullptr;
}

Network& Network::current() {
    static SystemNetwork system;
    return g_current ? *g_current : system;
}

void Network::setCurrent(Network* network) { g_current = network; }

}  // namespace platform
