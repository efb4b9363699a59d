#pragma once
// Sets up the services of a runtime for the program: the configured addresses, the simulated ad
// networks' tuning (or no ads at all), the ad panel and the desktop's notifications.

#include <string>

namespace engine {
class Runtime;
}

namespace platform {

struct ServiceOptions {
    std::string addressesFile;  // addresses.json; missing: every address empty, no traffic
    std::string adsTuningFile;  // assets/ads.json
    bool adsOff = false;        // --ads off: no network ever fills
    bool window = false;        // a window shows the ad panel and desktop notifications
};

void startServices(engine::Runtime& runtime, const ServiceOptions& options);

}  // namespace platform
