/*
 * Carries a request from the reachability test to an ad network and sends the outcome to
 * callBackObject. The connectivity check calls back into InternetResponce, which takes the
 * AdMob-only path or, with the remote showAds flag on, the order chosen in CallToRewardedAd. Each
 * network order tries its favourite first, falls through to the others and calls Fail when none is
 * ready. The receiver must be set before the request, because Reply uses whichever object is held
 * when the outcome comes.
 */
#include "services/watch_rewarded_video_ad_zor.h"

#include "platform/ads/applovin.h"
#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/remote_config/remote_config.h"
#include "platform/settings/settings.h"
#include "services/admob_calls.h"
#include "services/assign_ad_ids_zor.h"
#include "services/check_internet_connectivity_zor.h"

using platform::ads::ShowResult;
using platform::ads::UnityAds;

namespace {
void longToast(const char* text) { platform::Device::current().toast(text, platform::ToastLength::Long); }
}  // namespace

WatchRewardedVideoAd_ZOR::~WatchRewardedVideoAd_ZOR() {
    // An older instance that is destroyed late must not wipe out the newer one that replaced it.
    if (instance == this) instance = nullptr;
}

void WatchRewardedVideoAd_ZOR::Start() { instance = this; }

void WatchRewardedVideoAd_ZOR::Reply(const char* message) {
    // If the requester is gone by now, the reply is dropped.
    if (engine::GameObject* target = callBackObject.get()) target->runtime().sendMessage(*target, message);
}

void WatchRewardedVideoAd_ZOR::CallRewardedAd() {
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    // The testing flag goes straight to the Unity-first order, past the connectivity check and the
    // remote flag.
    if (ids && ids->TestingInEditor) {
        CallRewardedAdUnity();
        return;
    }
    if (!platform::Network::current().reachable()) {
        Reply("RewardedVideoFailed");
        longToast("Sorry,No Internet Connection");
        return;
    }
    CheckInternetConnectivity_ZOR* check = CheckInternetConnectivity_ZOR::_instance;
    if (!check) {
        engine::log("WatchRewardedVideoAd_ZOR: no connectivity check in the scene");
        return;
    }
    // The callback holds a Ref and tests it, since this component may be destroyed before the
    // answer arrives.
    check->CheckInternetConnection(
        [self = engine::Ref<WatchRewardedVideoAd_ZOR>(this)](bool resp, platform::Ping& ping) {
            if (self) self->InternetResponce(resp, ping);
        });
}

void WatchRewardedVideoAd_ZOR::InternetResponce(bool resp, platform::Ping&) {
    // Without a remote value the flag counts as false, which leads to the AdMob-only path.
    if (resp && platform::RemoteConfig::of(runtime()).getBool("showAds", false)) {
        CallToRewardedAd();
    } else if (resp) {
        CallAdmobeRewarded();
    } else if (AdmobRewardedLoaded()) {
        // Even when the check fails, an ad that is already loaded can be shown.
        ShowAdmobRewarded();
    } else {
        Reply("RewardedVideoFailed");
        // The current request has already been answered as failed; this load can only serve a
        // later one.
        LoadAdmobRewarded();
    }
}

void WatchRewardedVideoAd_ZOR::CallAdmobeRewarded() {
    if (!CheckReachability()) return;
    if (AdmobRewardedLoaded()) {
        ShowAdmobRewarded();
    } else {
        Reply("RewardedVideoFailed");
        LoadAdmobRewarded();
    }
}

void WatchRewardedVideoAd_ZOR::CallToRewardedAd() {
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    // The stored setting wins over the value in the ad ids. With neither, the sequence is 0, AdMob
    // first.
    rewardedAdsSequence =
        platform::Settings::current().getInt("rewarded_ads_sequence", ids ? ids->rewarded_ads_sequence : 0);
    if (rewardedAdsSequence == 10) {
        engine::log("In 10");
        RewardedVideoChangingLoop();
        return;
    }
    engine::log("In Else");
    switch (rewardedAdsSequence) {
        case 0: CallRewardedAdPerAdmobe(); break;
        case 1: CallRewardedAdUnity(); break;
        case 2: CallRewardedAdPerLovin(); break;
        case 3: CallRewardedAdIronSource(); break;
        default: break;
    }
}

void WatchRewardedVideoAd_ZOR::RewardedVideoChangingLoop() {
    // Counting from 0, successive requests start with Unity (1), AppLovin (2) and AdMob (3, reset
    // to 0), then Unity again. The count moves on whether or not a video is shown.
    ++rewardedVideoCount;
    engine::log("Reward ad ", rewardedVideoCount);
    if (rewardedVideoCount >= 3) {
        rewardedVideoCount = 0;
        engine::log("Reward Admob");
        CallRewardedAdPerAdmobe();
    } else if (rewardedVideoCount == 2) {
        engine::log("Reward Applovin");
        CallRewardedAdPerLovin();
    } else if (rewardedVideoCount == 1) {
        engine::log("Reward Unity");
        CallRewardedAdUnity();
    } else if (rewardedVideoCount == 0) {
        engine::log("Reward Admob");
        CallRewardedAdPerAdmobe();
    }
}

// On false the failure has already been reported, so callers just return and must not reply again.
bool WatchRewardedVideoAd_ZOR::CheckReachability() {
    if (platform::Network::current().reachable()) return true;
    Reply("RewardedVideoFailed");
    longToast("Sorry,No Internet Connection");
    return false;
}

void WatchRewardedVideoAd_ZOR::Fail() {
    Reply("RewardedVideoFailed");
    longToast("Sorry,No Video Available");
}

void WatchRewardedVideoAd_ZOR::ShowUnity() {
    // Unity's result comes back through this callback to AdCallbackhanler; the AdMob and AppLovin
    // calls below pass none.
    UnityAds::current().show(UnityAds::kRewardedPlacement,
                             [self = engine::Ref<WatchRewardedVideoAd_ZOR>(this)](ShowResult r) {
                                 if (self) self->AdCallbackhanler(r);
                             });
}

void WatchRewardedVideoAd_ZOR::ShowAdmob() { ShowAdmobRewarded(); }

void WatchRewardedVideoAd_ZOR::ShowLovin() { platform::ads::AppLovin::current().showRewardedInterstitial(); }

void WatchRewardedVideoAd_ZOR::CallRewardedAdPerAdmobe() {
    if (!CheckReachability()) return;
    auto& lovin = platform::ads::AppLovin::current();
    if (AdmobRewardedLoaded()) return ShowAdmob();
    // Loading starts even if another network serves this request, so that AdMob may be ready next
    // time.
    LoadAdmobRewarded();
    if (UnityAds::current().isReady(UnityAds::kRewardedPlacement)) return ShowUnity();
    if (lovin.isIncentInterstitialReady()) return ShowLovin();
    lovin.loadRewardedInterstitial();
    Fail();
}

void WatchRewardedVideoAd_ZOR::CallRewardedAdUnity() {
    if (!CheckReachability()) return;
    auto& lovin = platform::ads::AppLovin::current();
    // Same fallback idea with Unity first, then AdMob, then AppLovin. A network is asked to load
    // only once it was reached and found not ready.
    if (UnityAds::current().isReady(UnityAds::kRewardedPlacement)) return ShowUnity();
    if (AdmobRewardedLoaded()) return ShowAdmob();
    LoadAdmobRewarded();
    if (lovin.isIncentInterstitialReady()) return ShowLovin();
    lovin.loadRewardedInterstitial();
    Fail();
}

void WatchRewardedVideoAd_ZOR::CallRewardedAdPerLovin() {
    if (!CheckReachability()) return;
    auto& lovin = platform::ads::AppLovin::current();
    // AppLovin leads here, followed by Unity and then AdMob.
    if (lovin.isIncentInterstitialReady()) return ShowLovin();
    lovin.loadRewardedInterstitial();
    if (UnityAds::current().isReady(UnityAds::kRewardedPlacement)) return ShowUnity();
    if (AdmobRewardedLoaded()) return ShowAdmob();
    LoadAdmobRewarded();
    Fail();
}

// Sequence 3 has no network calls of its own and follows the Unity-first order.
void WatchRewardedVideoAd_ZOR::CallRewardedAdIronSource() { CallRewardedAdUnity(); }

void WatchRewardedVideoAd_ZOR::AdCallbackhanler(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            engine::log("Ad Finished. Rewarding player...");
            // Of the Unity results, only a finished video sends the message that pays the reward.
            Reply("VideoWatches");
            break;
        case ShowResult::Skipped: engine::log("Ad Skipped"); break;
        case ShowResult::Failed:
            Reply("RewardedVideoFailed");
            longToast("Rewarded Ad Failed");
            break;
    }
}
