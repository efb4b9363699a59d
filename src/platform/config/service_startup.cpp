#include "platform/config/service_startup.h"

#include "platform/ads/ad_panel.h"
#include "platform/ads/simulated_ads.h"
#include "platform/config/service_addresses.h"
#include "platform/device/system_device.h"
#include "platform/engine/log.h"
#include "platform/notifications/libnotify_presenter.h"
#include "platform/notifications/notifications.h"

namespace platform {
namespace {
// Lives as long as the program: the window wraps it, and each restart of the game uses it again.
SystemDevice& desktopDevice() {
    static SystemDevice device;
    return device;
}
}  // namespace

void startServices(engine::Runtime& runtime, const ServiceOptions& options) {
    ServiceAddresses::current() = ServiceAddresses::load(options.addressesFile);
    ads::AdsTuning tuning =
        options.adsTuningFile.empty() ? ads::AdsTuning{} : ads::AdsTuning::load(options.adsTuningFile);
    if (options.adsOff) {
        tuning.enabled = false;
        engine::log("[ads] switched off: no advertisement will load");
    }
    ads::SimulatedAds::of(runtime).configure(tuning);
    // The reminders scheduled on an earlier start fire at every start, with a window or without.
    Notifications& notifications = Notifications::of(runtime);
    if (!options.window) return;
    Device::setCurrent(&desktopDevice());
    ads::makeAdPanel(runtime);
    notifications.setPresenter(makeSystemNotificationPresenter(runtime.app().name, options.iconsFolder));
}

}  // namespace platform
