#include "services/open_page.h"

#include "platform/device/device.h"
#include "platform/engine/log.h"

void OpenPage(const std::string& address, const char* what) {
    if (address.empty()) {
        engine::log("No ", what, " address set; nothing opened");
        return;
    }
    platform::Device::current().openUrl(address);
}
