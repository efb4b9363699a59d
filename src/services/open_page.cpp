/*
 * Checks a page address before handing it to the device's browser, and reports a refusal in both
 * the log and a toast.
 */
#include "services/open_page.h"

#include "platform/device/device.h"
#include "platform/engine/log.h"

bool OpenPage(std::string_view address, std::string_view what) {
    const bool unset = address.empty();
    if (unset || !platform::Device::isWebAddress(address)) {
        engine::log(unset ? "No address set for the " : "Not a web address for the ", what, ": nothing opened");
        // For "store page" with an empty address the toast reads "The store page has no address on
        // this device".
        std::string message = "The ";
        message.append(what).append(unset ? " has no address on this device" : " has no usable address");
        platform::Device::current().toast(message);
        return false;
    }
    platform::Device::current().openUrl(address);
    return true;
}
