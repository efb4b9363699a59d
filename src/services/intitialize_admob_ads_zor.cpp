/*
 * Connects the Admob SDK objects to the game. Start takes over the static instance, begins polling
 * for permission to show a banner, and requests an interstitial and a rewarded video. Each request
 * method creates or fetches its SDK object, subscribes handlers under this object's address and
 * then loads. Events later arrive in the Handle methods: some only log, others message the static
 * callback object of the interstitial or rewarded requester and load the next ad. Detach undoes
 * the subscriptions and must run before the object dies, because the handlers capture a bare this.
 */
#include "services/intitialize_admob_ads_zor.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "services/assign_ad_ids_zor.h"
#include "services/interstitial_based_items_unlocking_zor.h"
#include "services/watch_rewarded_video_ad_zor.h"

using platform::ads::AdRequest;

IntitializeAdmobAds_ZOR::~IntitializeAdmobAds_ZOR() { Detach(); }

// The SDK objects belong to the runtime's networks: let go of them with the adapter.
void IntitializeAdmobAds_ZOR::Detach() {
    // The SDK pointers are static and shared, so an object that is not the current instance must
    // leave them alone.
    if (_instance != this) return;
    // Handlers go first: someone else may still hold the banner or interstitial through its shared
    // pointer, and a later event would call into a destroyed adapter.
    if (bannerView) bannerView->events.removeAll(this);
    if (interstitial) interstitial->events.removeAll(this);
    if (rewardBasedVideo) rewardBasedVideo->removeAll(this);
    bannerView.reset();
    interstitial.reset();
    // Only the pointer is dropped, since the object is borrowed from Admob and not owned here.
    rewardBasedVideo = nullptr;
    _instance = nullptr;
}

void IntitializeAdmobAds_ZOR::Start() {
    // If this object is already the instance, a second Start first drops the old subscriptions and
    // ads, so nothing is subscribed twice. For a fresh object with another instance registered,
    // the call does nothing.
    Detach();
    _instance = this;
    startCoroutine(CallBanner());
    RequestAdmobInterstitial();
    CallRewardBasedVideo();
}

// Polls once a second, starting one second after Start, until a banner view exists. The settings
// are read anew each round, so the banner is still requested if AssignAdIds_ZOR appears, or
// showBanner is switched on, later. RequestBanner sets bannerView, which ends the loop.
engine::Routine<> IntitializeAdmobAds_ZOR::CallBanner() {
    while (!bannerView) {
        co_await engine::WaitForSeconds(1);
        AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
        if (ids && ids->showBanner == AssignAdIds_ZOR::ShowBannerEnum::showBanner) RequestBanner();
    }
}

void IntitializeAdmobAds_ZOR::RequestBanner() {
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    if (!ids) {
        engine::log("IntitializeAdmobAds_ZOR: no AssignAdIds_ZOR, no banner requested");
        return;
    }
    // The old view is about to be replaced; without this, its late events would still reach these
    // handlers.
    if (bannerView) bannerView->events.removeAll(this);
    // Any banner type other than Simple_Banner gets the smart size.
    const auto size = ids->bannerType == AssignAdIds_ZOR::BannerType::Simple_Banner
                          ? platform::ads::AdSize::Banner
                          : platform::ads::AdSize::SmartBanner;
    bannerView = platform::ads::Admob::current().createBanner(ids->admobBanner, size, ids->adsPosition);
    auto& events = bannerView->events;
    // Subscribed before loadAd, so that even an early result finds its handler. The same order is
    // kept for the interstitial and the rewarded video.
    events.loaded.add(this, [this] { HandleOnAdLoaded(); });
    events.failedToLoad.add(this, [this](const std::string& m) { HandleOnAdFailedToLoad(m); });
    events.opening.add(this, [this] { HandleOnAdOpened(); });
    events.closed.add(this, [this] { HandleOnAdClosed(); });
    events.leavingApplication.add(this, [this] { HandleOnAdLeavingApplication(); });
    bannerView->loadAd(AdRequest::build());
    bannerView->show();
}

void IntitializeAdmobAds_ZOR::ShowBanner() {
    if (bannerView) bannerView->show();
}
void IntitializeAdmobAds_ZOR::HideBanner() {
    if (bannerView) bannerView->hide();
}
void IntitializeAdmobAds_ZOR::DestoryBanner() {
    if (bannerView) bannerView->destroy();
}

// Builds a new interstitial with the configured id and starts loading it. Later reloads go through
// LoadInterstitialAd, which keeps this object and its handlers.
void IntitializeAdmobAds_ZOR::RequestAdmobInterstitial() {
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    if (!ids) {
        engine::log("IntitializeAdmobAds_ZOR: no AssignAdIds_ZOR, no interstitial requested");
        return;
    }
    if (interstitial) interstitial->events.removeAll(this);
    interstitial = platform::ads::Admob::current().createInterstitial(ids->admobInterstial);
    auto& events = interstitial->events;
    events.loaded.add(this, [this] { HandleOnInterstitialLoaded(); });
    events.failedToLoad.add(this, [this](const std::string& m) { HandleOnInterstitialFailedToLoad(m); });
    events.opening.add(this, [this] { HandleOnInterstitialOpened(); });
    events.closed.add(this, [this] { HandleOnInterstitialClosed(); });
    events.leavingApplication.add(this, [this] { HandleOnInterstitialLeavingApplication(); });
    interstitial->loadAd(AdRequest::build());
}

void IntitializeAdmobAds_ZOR::LoadInterstitialAd() {
    if (interstitial) interstitial->loadAd(AdRequest::build());
}

// Not a plain query: when nothing is loaded it also starts a load, so a later call can succeed.
// Each call that returns false issues another request if an interstitial object exists.
bool IntitializeAdmobAds_ZOR::HasAdmobInterstialAvaible() {
    if (interstitial && interstitial->isLoaded()) return true;
    LoadInterstitialAd();
    return false;
}

void IntitializeAdmobAds_ZOR::ShowAdmobInterstialAd() {
    if (interstitial) interstitial->show();
}

// Fetches the rewarded video that Admob owns and subscribes to it. Unlike the banner and
// interstitial requests, it does not remove earlier handlers itself; Start calls Detach beforehand
// for that.
void IntitializeAdmobAds_ZOR::CallRewardBasedVideo() {
    rewardBasedVideo = &platform::ads::Admob::current().rewardBasedVideo();
    auto& v = *rewardBasedVideo;
    v.loaded.add(this, [this] { HandleRewardBasedVideoLoaded(); });
    v.failedToLoad.add(this, [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
    v.opening.add(this, [this] { HandleRewardBasedVideoOpened(); });
    v.started.add(this, [this] { HandleRewardBasedVideoStarted(); });
    v.closed.add(this, [this] { HandleRewardBasedVideoClosed(); });
    v.rewarded.add(this,
                   [this](const std::string& type, double amount) { HandleRewardBasedVideoRewarded(type, amount); });
    v.leftApplication.add(this, [this] { HandleRewardBasedVideoLeftApplication(); });
    LoadRewardBasedVideo();
}

void IntitializeAdmobAds_ZOR::LoadRewardBasedVideo() {
    AssignAdIds_ZOR* ids = AssignAdIds_ZOR::instance;
    // The ad id is passed with each load, so the settings are needed here as well as the video
    // object.
    if (!rewardBasedVideo || !ids) {
        engine::log("IntitializeAdmobAds_ZOR: no rewarded video to load");
        return;
    }
    rewardBasedVideo->loadAd(AdRequest::build(), ids->admobRewarded);
}

// Has no side effect, unlike the interstitial check: it starts no load when the answer is false.
bool IntitializeAdmobAds_ZOR::HasRewardedAvaiable() { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

void IntitializeAdmobAds_ZOR::ShowRewardedAds() {
    if (rewardBasedVideo) rewardBasedVideo->show();
}

namespace {
// Sends nothing when the target was never set or no longer exists. As a free function it reaches
// the runtime through the target itself.
void replyTo(const engine::Ref<engine::GameObject>& target, const char* message) {
    if (engine::GameObject* object = target.get()) object->runtime().sendMessage(*object, message);
}
}  // namespace

void IntitializeAdmobAds_ZOR::HandleOnAdLoaded() { engine::log("HandleAdLoaded event received"); }
// Only logs; no retry starts from here. For an interstitial, the next HasAdmobInterstialAvaible
// call asks again.
void IntitializeAdmobAds_ZOR::HandleOnAdFailedToLoad(const std::string& message) {
    engine::log("HandleFailedToReceiveAd event received with message: ", message);
}
void IntitializeAdmobAds_ZOR::HandleOnAdOpened() { engine::log("HandleAdOpened event received"); }
void IntitializeAdmobAds_ZOR::HandleOnAdClosed() { engine::log("HandleAdClosed event received"); }
void IntitializeAdmobAds_ZOR::HandleOnAdLeavingApplication() {
    engine::log("HandleAdLeavingApplication event received");
}

void IntitializeAdmobAds_ZOR::HandleOnInterstitialLoaded() { engine::log("HandleInterstitialLoaded event received"); }
void IntitializeAdmobAds_ZOR::HandleOnInterstitialFailedToLoad(const std::string& message) {
    engine::log("HandleFailedToReceiveAd event received with message: ", message);
}
void IntitializeAdmobAds_ZOR::HandleOnInterstitialOpened() { engine::log("HandleInterstitialOpened event received"); }
void IntitializeAdmobAds_ZOR::HandleOnInterstitialClosed() {
    engine::log("HandleInterstitialClosed event received");
    // Closing the interstitial is what counts as watched; opening it or leaving the application
    // only logs.
    replyTo(InterstitialBasedItemsUnlocking_ZOR::callBackObjectForInter, "AdWatched");
    // Reloads into the same object so that the next request can find an ad ready.
    LoadInterstitialAd();
}
void IntitializeAdmobAds_ZOR::HandleOnInterstitialLeavingApplication() {
    engine::log("HandleInterstitialLeftApplication event received");
}

void IntitializeAdmobAds_ZOR::HandleRewardBasedVideoLoaded() {
    engine::log("HandleRewardBasedVideoLoaded event received");
}
void IntitializeAdmobAds_ZOR::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine::log("HandleRewardBasedVideoFailedToLoad event received with message: ", message);
}
void IntitializeAdmobAds_ZOR::HandleRewardBasedVideoOpened() {
    engine::log("HandleRewardBasedVideoOpened event received");
}
void IntitializeAdmobAds_ZOR::HandleRewardBasedVideoStarted() {
    engine::log("HandleRewardBasedVideoStarted event received");
}
void IntitializeAdmobAds_ZOR::HandleRewardBasedVideoClosed() {
    engine::log("HandleRewardBasedVideoClosed event received");
    replyTo(WatchRewardedVideoAd_ZOR::callBackObject, "RewardedVideoFailed");
}
void IntitializeAdmobAds_ZOR::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
    // The message is the same whatever the reward's type and amount, which are only logged.
    replyTo(WatchRewardedVideoAd_ZOR::callBackObject, "VideoWatches");
    engine::log("HandleRewardBasedVideoRewarded event received for ", amount, " ", type);
    // The shown video is used up, so the next one is requested at once.
    LoadRewardBasedVideo();
}
void IntitializeAdmobAds_ZOR::HandleRewardBasedVideoLeftApplication() {
    engine::log("HandleRewardBasedVideoLeftApplication event received");
}
