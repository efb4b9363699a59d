/*
 * Sets up the shared ad configuration at start and offers it to the other ad code through the
 * static instance. Awake runs StartUp, which fills fields from stored settings, reports retention,
 * initialises Unity Ads, schedules reminders and asks for the remote configuration. Three seconds
 * later UpdateAdIds copies newer remote values into stored settings. The ad identifiers written
 * there are read back by the next StartUp, so they take effect one start later, while
 * AdsCaller_ZOR reads the screen sequences from settings at each request.
 */
#include "services/assign_ad_ids_zor.h"

#include <charconv>
#include <cstdio>

#include "platform/ads/unity_ads.h"
#include "platform/analytics/analytics.h"
#include "platform/clock/clock.h"
#include "platform/clock/time_stamp.h"
#include "platform/config/service_addresses.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/notifications/notifications.h"
#include "platform/remote_config/remote_config.h"
#include "platform/settings/settings.h"
#include "services/intitialize_admob_ads_zor.h"

namespace {

// Zero-padded, so 9 May 2024 08:05:07 becomes 2024-05-09 08:05:07. The text goes only to the log.
std::string dateText(const platform::DateTime& moment) {
    const platform::CivilTime c = moment.civil();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return text;
}

// The shortest decimal text that reads back as the same number (2.5, 0.0001234, 3).
std::string shortestText(double value) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the string is built from the start and the returned
    // end.
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

platform::ads::BannerView* banner() { return IntitializeAdmobAds_ZOR::bannerView.get(); }

}  // namespace

AssignAdIds_ZOR::~AssignAdIds_ZOR() {
    // A newer holder may already have taken instance; the test keeps an older one from clearing
    // it.
    if (instance == this) instance = nullptr;
}

// The latest holder to wake takes over instance. The activation count starts again, which makes
// the first-ad skip available once more.
void AssignAdIds_ZOR::Awake() {
    instance = this;
    adsCounter = 0;
    StartUp();
}

// Steps 2 to 8 of the start-up; a step that cannot run ends it there, keeping what was done.
void AssignAdIds_ZOR::StartUp() {
    runtime().dontDestroyOnLoad(gameObject());
    TakeConfiguredAddresses();

    // The reads below pass the scene value as the default, so it stays in effect until a mirrored
    // value has been stored.
    auto& settings = platform::Settings::current();
    admobBanner = settings.getString("admobBanner", admobBanner);
    admobInterstial = settings.getString("admobInterstial", admobInterstial);
    admobRewarded = settings.getString("admobRewarded", admobRewarded);
    showBanner = ShowBannerEnum(settings.getInt("show_banner", int(showBanner)));
    bannerType = BannerType(settings.getInt("banner_type", int(bannerType)));
    // Goes to the static _lovinid and leaves LovinID unchanged, which UpdateAdIds later uses as
    // its fallback.
    _lovinid = settings.getString("LovinID", LovinID);

    SendRetentionAnalytics();
    platform::ads::UnityAds::current().initialize(settings.getString("unityId", unityId), false);

    const std::string& prefix = platform::ServiceAddresses::current().storePagePrefix;
    // An empty prefix gives an empty rates_us rather than a bare application identifier.
    rates_us = prefix.empty() ? std::string() : prefix + runtime().app().identifier;

    SetupNotificationForAMonth();

    // Asked for before the coroutine starts, so the fetch has those three seconds to finish before
    // UpdateAdIds reads the result.
    platform::RemoteConfig::of(runtime()).fetch();
    startCoroutine(CallForUpdateAdIds());
}

// Page and download addresses the scene leaves empty come from the address configuration.
void AssignAdIds_ZOR::TakeConfiguredAddresses() {
    const auto& addresses = platform::ServiceAddresses::current();
    const std::pair<std::string*, const std::string*> pairs[] = {
        {&moreGames, &addresses.moreGames},
        {&privacypolicy, &addresses.privacyPolicy},
        {&gifAdsDropboxLink, &addresses.promoDescriptor},
        {&loadingScreenLink, &addresses.promoSelf},
    };
    // field points at the member itself, so the assignment changes the holder. An address set in
    // the scene is kept.
    for (auto& [field, configured] : pairs)
        if (field->empty()) *field = *configured;
}

engine::Routine<> AssignAdIds_ZOR::CallForUpdateAdIds() {
    co_await engine::WaitForSeconds(3);
    UpdateAdIds();
}

void AssignAdIds_ZOR::UpdateAdIds() {
    const auto& remote = platform::RemoteConfig::of(runtime());
    auto& settings = platform::Settings::current();
    const int counter = remote.getInt("updateCounter", 0);
    // The remote counter has to exceed the stored one: stored 4 and remote 4 returns here, remote
    // 5 copies everything once. With the key absent on both sides 0 >= 0 also returns, so changed
    // remote values are picked up only with a raised counter.
    if (settings.getInt("updateCounter", 0) >= counter) return;
    settings.setInt("updateCounter", counter);

    const std::pair<const char*, int> ints[] = {
        {"pause_ads_sequence", pause_ads_sequence},
        {"menu_ads_sequence", menu_ads_sequence},
        {"selection_ads_sequence", selection_ads_sequence},
        {"gameEnd_ads_sequence", gameEnd_ads_sequence},
        {"rewarded_ads_sequence", rewarded_ads_sequence},
        {"show_banner", int(showBanner)},
        {"banner_type", int(bannerType)},
        {"Show_CB", 0},
    };
    // A key absent from the remote configuration is stored with the holder's field. StartUp does
    // not load the sequence fields from settings, so an earlier mirrored sequence can be replaced
    // by the scene value.
    for (auto& [key, fallback] : ints) settings.setInt(key, remote.getInt(key, fallback));
    const std::pair<const char*, const std::string*> strings[] = {
        {"admobBanner", &admobBanner},
        {"admobInterstial", &admobInterstial},
        {"admobRewarded", &admobRewarded},
        {"unityId", &unityId},
        {"LovinID", &LovinID},
    };
    for (auto& [key, fallback] : strings) settings.setString(key, remote.getString(key, *fallback));
    CB_Promotion = settings.getInt("Show_CB", 0) != 0;
}

// Any setting other than showBanner destroys the view instead of showing it. Without a view
// nothing happens; asking for a new one is left to RequestBanner.
void AssignAdIds_ZOR::ShowBanner() {
    auto* view = banner();
    if (!view) return;
    if (showBanner == ShowBannerEnum::showBanner)
        view->show();
    else
        view->destroy();
}

void AssignAdIds_ZOR::HideBanner() {
    auto* view = banner();
    if (!view) return;
    if (showBanner == ShowBannerEnum::showBanner)
        view->hide();
    else
        view->destroy();
}

void AssignAdIds_ZOR::DestoryBanner() {
    if (auto* view = banner()) view->destroy();
}

void AssignAdIds_ZOR::RequestBanner() {
    if (showBanner != ShowBannerEnum::showBanner) return;
    // A view already held is shown again; the adapter is asked for a new one only when there is
    // none.
    if (auto* view = banner()) {
        view->show();
    } else if (IntitializeAdmobAds_ZOR::_instance) {
        IntitializeAdmobAds_ZOR::_instance->RequestBanner();
    } else {
        engine::log("AssignAdIds_ZOR: no Admob adapter, no banner requested");
    }
}

void AssignAdIds_ZOR::CallInterstitialAd(Adspref adspref, bool oneToOne) {
    if (AdsCaller_ZOR* caller = adCaller.get())
        caller->CallingAdsThroughAssignIds(adspref, oneToOne);
    else
        engine::log("AssignAdIds_ZOR: no adCaller set, interstitial request dropped");
}

void AssignAdIds_ZOR::SendAnalytics(const std::string& eventName, const std::string& callingFrom,
                                    const std::string& anyValue) {
    // callingFrom becomes the name of the event's single parameter and anyValue its value.
    platform::Analytics::of(runtime()).customEvent(eventName, {{callingFrom, anyValue}});
}

void AssignAdIds_ZOR::SendAnalytics(const std::string& eventName) {
    platform::Analytics::of(runtime()).customEvent(eventName);
}

void AssignAdIds_ZOR::SetupNotificationForAMonth() {
    auto& settings = platform::Settings::current();
    // The stored flag limits the scheduling to the first start; later starts return here.
    if (settings.getInt("AlreadyStarted", 0) != 0) return;
    settings.setInt("AlreadyStarted", 1);
    auto& notifications = platform::Notifications::of(runtime());
    const platform::DateTime now = platform::Clock::current().localNow();
    for (int days : {1, 3, 5, 7, 11, 15, 19, 23, 28, 31}) {
        const std::string channel = "day" + std::to_string(days);
        notifications.registerChannel({channel, "Reminder, day " + std::to_string(days)});
        // Days are counted as 86400 seconds from now, so the day 3 reminder falls 259200 seconds
        // after this start. Each reminder uses the channel registered just above.
        notifications.schedule({pushNotificationTitle, pushNotificationDescription, "icon_0", "icon_1",
                                now.addSeconds(int64_t(days) * 86400), channel});
    }
}

void AssignAdIds_ZOR::SendRetentionAnalytics() {
    auto& settings = platform::Settings::current();
    // StartDate is written once and then kept, so later starts measure from the first one.
    if (!settings.hasKey("StartDate")) settings.setString("StartDate", platform::nowTimeStampText());
    oldDate = platform::parseTimeStamp(settings.getString("StartDate"));
    currentDate = platform::Clock::current().localNow();
    engine::log("oldDate: ", dateText(oldDate));
    engine::log("Date : ", dateText(currentDate));
    // Dividing as double keeps part days: a difference of 60 hours is sent as 2.5.
    const double days = double(platform::ticksBetween(oldDate, currentDate)) / double(platform::kTicksPerDay);
    engine::log("Difference: ", shortestText(days), " : Days : ");
    SendAnalytics("Self Retention", "AssignAdIds", shortestText(days));
}
