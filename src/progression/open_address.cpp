/*
 * Hands an address to the device only when it is set and passes isWebAddress; otherwise it logs
 * the reason, naming the page with `what`, and opens nothing.
 */
#include "progression/open_address.h"

#include "platform/device/device.h"
#include "platform/engine/log.h"

void OpenAddress(std::string_view address, std::string_view what) {
    if (address.empty()) {
        engine::log("No address set for the ", what, ": nothing opened");
        return;
    }
    if (!platform::Device::isWebAddress(address)) {
        engine::log("The ", what, " address is not a web address: nothing opened");
        return;
    }
    platform::Device::current().openUrl(address);
}
