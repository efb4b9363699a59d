/*
 * Turns a request for an interstitial into a call on an ad network. A request comes from OnEnable
 * or through CallingAdsThroughAssignIds, and StartCheck hands it to the connectivity check, whose
 * answer arrives later in InternetResponce. From there control passes through CallingToAds and
 * CallAds to the routine of one network. The turn counters live on the AssignAdIds_ZOR holder, so
 * callers that use the same holder share the same turns.
 */
#include "services/ads_caller_zor.h"

#include "platform/ads/applovin.h"
#include "platform/ads/unity_ads.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/remote_config/remote_config.h"
#include "platform/settings/settings.h"
#include "services/admob_calls.h"
#include "services/assign_ad_ids_zor.h"
#include "services/check_internet_connectivity_zor.h"

namespace {
bool showAds(engine::Runtime& runtime) { return platform::RemoteConfig::of(runtime).getBool("showAds", false); }
}  // namespace

// Counts each activation that finds a holder, even one that is skipped or offline, so
// wantToSkipFirstAd affects only the activation that sees adsCounter at 0. A splash caller leaves
// before the count and does not use up that skip.
void AdsCaller_ZOR::OnEnable() {
    if (isSplash) return;
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    if (!ids) {
        engine::log("AdsCaller_ZOR: no AssignAdIds_ZOR in the scene");
        return;
    }
    const bool skipThisOne = AssignAdIds_ZOR::adsCounter == 0 && ids->wantToSkipFirstAd;
    if (!skipThisOne && platform::Network::current().reachable()) StartCheck(AdsType);
    ++AssignAdIds_ZOR::adsCounter;
}

// With the showAds flag off, the static ad is tried at once, without a connectivity check and
// without moving interAdsCounter. Otherwise the screen and turn mode are stored on the caller,
// because the later answer reads AdsType and oneToOne from there.
void AdsCaller_ZOR::CallingAdsThroughAssignIds(Adspref adspref, bool tempOneToOne) {
    if (!showAds(runtime())) {
        CallStaticAd();
        return;
    }
    AdsType = adspref;
    oneToOne = tempOneToOne;
    if (platform::Network::current().reachable()) StartCheck(adspref);
}

void AdsCaller_ZOR::StartCheck(Adspref screen) {
    CheckInternetConnectivity_ZOR* check = CheckInternetConnectivity_ZOR::_instance;
    if (!check) {
        engine::log("AdsCaller_ZOR: no connectivity check in the scene");
        return;
    }
    const uint64_t request = ++requests_;
    lastRequest_ = screen;
    // The answer can come after this caller is destroyed, hence the Ref and its test. The request
    // number is captured by value so that the answer can be compared with droppedUpTo_.
    check->CheckInternetConnection([self = engine::Ref<AdsCaller_ZOR>(this), request](bool resp, platform::Ping& ping) {
        if (!self) return;
        if (request <= self->droppedUpTo_) {
            engine::log("AdsCaller_ZOR: the end-of-run ad came too late for its screen and is dropped");
            return;
        }
        self->InternetResponce(resp, ping);
    });
}

// Acts only while the latest request is the end-of-run one. If that was request 3, droppedUpTo_
// becomes 3: the answer to 3 is ignored and the answer to 4 passes.
void AdsCaller_ZOR::DropGameEndRequest() {
    if (lastRequest_ == Adspref::GameEnd) droppedUpTo_ = requests_;
}

void AdsCaller_ZOR::InternetResponce(bool resp, platform::Ping&) {
    if (!resp) {
        CallStaticAd();
        return;
    }
    if (showAds(runtime()))
        CallingToAds();
    else
        CallStaticAd();
    // Raised after the ad call, because CallingToAds reads the counter's parity for the current
    // turn. A failed check returns above and leaves the turn unchanged.
    if (AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance) ++ids->interAdsCounter;
}

void AdsCaller_ZOR::CallingToAds() {
    if (AdsType == Adspref::JustStatic) {
        CallStaticAd();
        return;
    }
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    // From the default of 1, the first one-to-one request acts as Selection and the next, at 2, as
    // Menu. The result overwrites AdsType, so JustStatic has to be tested before this line.
    if (oneToOne && ids) AdsType = ids->interAdsCounter % 2 != 0 ? Adspref::Selection : Adspref::Menu;
    CallAds();
}

void AdsCaller_ZOR::CallAds() {
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    if (!ids) {
        engine::log("AdsCaller_ZOR: no AssignAdIds_ZOR in the scene");
        return;
    }
    auto& settings = platform::Settings::current();
    switch (AdsType) {
        case Adspref::Menu: CallAdsForMainMenu(settings.getInt("menu_ads_sequence", ids->menu_ads_sequence)); break;
        case Adspref::Selection:
            CallAdsForSelection(settings.getInt("selection_ads_sequence", ids->selection_ads_sequence));
            break;
        case Adspref::GameEnd:
            CallAdsForGameEnd(settings.getInt("gameEnd_ads_sequence", ids->gameEnd_ads_sequence));
            break;
        case Adspref::GamePause:
            CallAdsForGamePause(settings.getInt("pause_ads_sequence", ids->pause_ads_sequence));
            break;
        default: break;
    }
}

// Menu, pause and game-end screens take turns between the networks whatever their sequence.
void AdsCaller_ZOR::AlternateNetworks() {
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    if (!ids) return;
    // Raised before the test: from the default of 1 the first call sees 2 and asks Unity first,
    // the next sees 3 and asks AppLovin first.
    ++ids->videoAdsCounter;
    if (ids->videoAdsCounter % 2 != 0)
        LovinAd();
    else
        UnityAd();
}

void AdsCaller_ZOR::CallAdsForMainMenu(int) { AlternateNetworks(); }
void AdsCaller_ZOR::CallAdsForGamePause(int) { AlternateNetworks(); }
void AdsCaller_ZOR::CallAdsForGameEnd(int) { AlternateNetworks(); }

// A sequence number outside 0 to 3 shows nothing.
void AdsCaller_ZOR::CallAdsForSelection(int sequenceIndex) {
    switch (sequenceIndex) {
        case 0: AdmobAd(); break;
        case 1: UnityAd(); break;
        case 2: LovinAd(); break;
        case 3: IronSourceAd(); break;
        default: break;
    }
}

void AdsCaller_ZOR::CallStaticAd() {
    if (AdmobInterstitialLoaded()) ShowAdmobInterstitial();
}

void AdsCaller_ZOR::AdmobAd() {
    auto& lovin = platform::ads::AppLovin::current();
    auto& unity = platform::ads::UnityAds::current();
    if (AdmobInterstitialLoaded()) {
        ShowAdmobInterstitial();
    } else if (lovin.hasPreloadedInterstitial()) {
        lovin.showInterstitial();
    } else {
        // AppLovin has nothing ready, so a preload is started for a later request and Unity gets
        // this one if it can show.
        lovin.preloadInterstitial();
        if (unity.isReady()) unity.show();
    }
}

void AdsCaller_ZOR::UnityAd() {
    auto& lovin = platform::ads::AppLovin::current();
    auto& unity = platform::ads::UnityAds::current();
    if (unity.isReady())
        unity.show();
    else if (AdmobInterstitialLoaded())
        ShowAdmobInterstitial();
    else if (lovin.hasPreloadedInterstitial())
        lovin.showInterstitial();
    else
        lovin.preloadInterstitial();
}

void AdsCaller_ZOR::LovinAd() {
    auto& lovin = platform::ads::AppLovin::current();
    auto& unity = platform::ads::UnityAds::current();
    if (lovin.hasPreloadedInterstitial()) {
        lovin.showInterstitial();
        return;
    }
    // Started before the fallback, so AppLovin may be ready next time whichever network serves
    // this request.
    lovin.preloadInterstitial();
    if (AdmobInterstitialLoaded())
        ShowAdmobInterstitial();
    else if (unity.isReady())
        unity.show();
}

// Tries Admob, then Unity, then AppLovin, and starts a preload only when none of them can show.
void AdsCaller_ZOR::IronSourceAd() {
    auto& lovin = platform::ads::AppLovin::current();
    auto& unity = platform::ads::UnityAds::current();
    if (AdmobInterstitialLoaded())
        ShowAdmobInterstitial();
    else if (unity.isReady())
        unity.show();
    else if (lovin.hasPreloadedInterstitial())
        lovin.showInterstitial();
    else
        lovin.preloadInterstitial();
}
