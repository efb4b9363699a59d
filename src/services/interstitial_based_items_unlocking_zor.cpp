/*
 * Picks an ad network for one interstitial request and tries to show an ad. CallAdToUnockItem
 * checks the connection first; the answer arrives in InternetResponce, which either tries Admob
 * alone or lets CallingToAds choose which network goes first. A Unity show reports back to
 * AdCallbackhanler here, while the Admob and AppLovin adapters send their own "AdWatched" to the
 * same callBackObjectForInter, so that target has to be set before an ad is requested.
 */
#include "services/interstitial_based_items_unlocking_zor.h"

#include "platform/ads/applovin.h"
#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/remote_config/remote_config.h"
#include "services/admob_calls.h"
#include "services/assign_ad_ids_zor.h"
#include "services/check_internet_connectivity_zor.h"

InterstitialBasedItemsUnlocking_ZOR::~InterstitialBasedItemsUnlocking_ZOR() {
    // A duplicate destroyed by Awake must not clear the pointer to the surviving object, hence the
    // comparison.
    if (instance == this) instance = nullptr;
}

void InterstitialBasedItemsUnlocking_ZOR::Awake() {
    if (instance && instance != this) {
        runtime().destroy(*this);
        return;
    }
    instance = this;
}

void InterstitialBasedItemsUnlocking_ZOR::CallAdToUnockItem() {
    if (!platform::Network::current().reachable()) {
        platform::Device::current().toast("Sorry,No Internet Connection", platform::ToastLength::Long);
        return;
    }
    CheckInternetConnectivity_ZOR* check = CheckInternetConnectivity_ZOR::_instance;
    if (!check) {
        engine::log("InterstitialBasedItemsUnlocking_ZOR: no connectivity check in the scene");
        return;
    }
    // The callback holds a Ref rather than a bare pointer, so an answer that comes after this
    // object is gone is dropped.
    check->CheckInternetConnection(
        [self = engine::Ref<InterstitialBasedItemsUnlocking_ZOR>(this)](bool resp, platform::Ping& ping) {
            if (self) self->InternetResponce(resp, ping);
        });
}

void InterstitialBasedItemsUnlocking_ZOR::InternetResponce(bool resp, platform::Ping&) {
    if (!resp) {
        AdmobAdStatic();
        return;
    }
    // The flag falls back to false, and then only an Admob interstitial that is already loaded can
    // show.
    if (platform::RemoteConfig::of(runtime()).getBool("showAds", false))
        CallingToAds();
    else
        AdmobAdStatic();
}

void InterstitialBasedItemsUnlocking_ZOR::CallingToAds() {
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    // Rotation needs oneToOne, the ad settings and an even interAdsCounter; otherwise Admob goes
    // first and the rotation counter stays where it is.
    if (!oneToOne || !ids || ids->interAdsCounter % 2 != 0) {
        AdmobAd();
        return;
    }
    // Rotated requests alternate: counter 0 tries AppLovin first, 1 tries Unity, 2 AppLovin again.
    // The counter advances even when no network had an ad to show.
    if (videoInterstitialCounter % 2 != 0)
        UnityAds();
    else
        Applovin();
    ++videoInterstitialCounter;
}

void InterstitialBasedItemsUnlocking_ZOR::AdmobAdStatic() {
    if (AdmobInterstitialLoaded()) ShowAdmobInterstitial();
}

void InterstitialBasedItemsUnlocking_ZOR::ShowUnity() {
    platform::ads::UnityAds::current().show(
        [self = engine::Ref<InterstitialBasedItemsUnlocking_ZOR>(this)](platform::ads::ShowResult r) {
            if (self) self->AdCallbackhanler(r);
        });
}

// Shows the first ready ad in the order Admob, Unity, AppLovin. With none ready it shows nothing
// and only starts an AppLovin preload for a later request.
void InterstitialBasedItemsUnlocking_ZOR::AdmobAd() {
    auto& unity = platform::ads::UnityAds::current();
    auto& lovin = platform::ads::AppLovin::current();
    if (AdmobInterstitialLoaded())
        ShowAdmobInterstitial();
    else if (unity.isReady())
        ShowUnity();
    else if (lovin.hasPreloadedInterstitial())
        lovin.showInterstitial();
    else
        lovin.preloadInterstitial();
}

void InterstitialBasedItemsUnlocking_ZOR::UnityAds() {
    auto& unity = platform::ads::UnityAds::current();
    auto& lovin = platform::ads::AppLovin::current();
    if (unity.isReady()) {
        ShowUnity();
    } else if (lovin.hasPreloadedInterstitial()) {
        lovin.showInterstitial();
    } else {
        // The preload is for a later request; this one is served by Admob if it has an ad loaded.
        lovin.preloadInterstitial();
        if (AdmobInterstitialLoaded()) ShowAdmobInterstitial();
    }
}

void InterstitialBasedItemsUnlocking_ZOR::Applovin() {
    auto& unity = platform::ads::UnityAds::current();
    auto& lovin = platform::ads::AppLovin::current();
    if (lovin.hasPreloadedInterstitial()) {
        lovin.showInterstitial();
        return;
    }
    // Refills AppLovin for a later turn, then falls back to Unity and last to Admob for this one.
    lovin.preloadInterstitial();
    if (unity.isReady())
        ShowUnity();
    else if (AdmobInterstitialLoaded())
        ShowAdmobInterstitial();
}

void InterstitialBasedItemsUnlocking_ZOR::AdCallbackhanler(platform::ads::ShowResult result) {
    platform::Device::current().toast("In Unity Ad Interstial Call Back", platform::ToastLength::Long);
    // Every result except Failed counts as watched and earns the message.
    if (result == platform::ads::ShowResult::Failed) return;
    engine::log("Ad Finished. inter player...");
    if (engine::GameObject* target = callBackObjectForInter.get()) runtime().sendMessage(*target, "AdWatched");
}
