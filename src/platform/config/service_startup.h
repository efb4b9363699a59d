#pragma once
// Sets up the services of a runtime for the program: the configured addresses, the simulated ad
// networks' tuning (or no ads at all), and for a window the desktop's device (pages open in the
// desktop's browser through its opener), the ad panel and the desktop's notifications.

#include <string>

namespace engine {
class Runtime;
}

namespace platform {

struct ServiceOptions {
    std::string addressesFile;  // addresses.json; missing: every address empty, no traffic
    std::string adsTuningFile;  // assets/ads.json
    bool adsOff = false;        // --ads off: no network ever fills
    bool window = false;        // a window uses the desktop's device, ad panel and notifications
    std::string iconsFolder;    // assets/icons: the icons desktop notifications carry
};

void startServices(engine::Runtime& runtime, const ServiceOptions& options);

}  // namespace platform
