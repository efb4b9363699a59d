/*
 * Leaves the choice of network to CurrentService, which each network also tells of its destruction
 * so it can be forgotten.
 */
#include "platform/network/network.h"

#include "platform/current_service.h"
#include "platform/network/system_network.h"

namespace platform {
namespace {
using Current = CurrentService<Network, SystemNetwork>;
}

Network::~Network() { Current::forget(this); }

Network& Network::current() { return Current::get(); }

void Network::setCurrent(Network* network) { Current::set(network); }

}  // namespace platform
