/*
 * Counts starts in the stored settings and opens the rating popup on a schedule, until RateUs has
 * opened a store page and stored "AppRate" as 1. From then on Start returns early and the count
 * stands still.
 */
#include "services/popup_handler_zor.h"

#include "platform/config/service_addresses.h"
#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "services/assign_ad_ids_zor.h"

PopupHandler_ZOR::PopupHandler_ZOR() { method<&PopupHandler_ZOR::RateUs>("RateUs"); }

void PopupHandler_ZOR::Start() {
    showingRatePopup = false;
    auto& settings = platform::Settings::current();
    if (settings.getInt("AppRate", 0) == 1) return;
    ratePopupCount = settings.getInt("ratePopupCount", 1);
    // The count begins at 1, so the popup opens on starts 3, 6, 9 and so on.
    if (ratePopupCount % 3 == 0) {
        if (engine::GameObject* popup = rateUsPopUp.get())
            popup->setActive(true);
        else
            engine::log("PopupHandler_ZOR: no rating popup set");
        showingRatePopup = true;
    }
    // Stores the number for the next start; the member keeps the number of this one.
    settings.setInt("ratePopupCount", ratePopupCount + 1);
}

void PopupHandler_ZOR::RateUs() {
    const engine::AppInfo& app = runtime().app();
    std::string page;
    // Android and development builds form the page from the store prefix and the app identifier;
    // other builds use the configured address.
    if (app.platform == "android" || app.isDevelopment) {
        const std::string& prefix = platform::ServiceAddresses::current().storePagePrefix;
        // Without a prefix the page stays empty and is refused below, instead of becoming a bare
        // identifier.
        if (!prefix.empty()) page = prefix + app.identifier;
    } else if (AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance) {
        page = ids->rates_us;
    }
    // Only a page that can be opened counts as followed; otherwise the prompt stays.
    if (!platform::Device::isWebAddress(page)) {
        engine::log("PopupHandler_ZOR: no store page to open ('", page, "'); the prompt stays");
        return;
    }
    platform::Device::current().openUrl(page);
    platform::Settings::current().setInt("AppRate", 1);
}
