/*
 * Declares the adapter between Admob and the game, whose ad objects are static, so one adapter at
 * a time is meant to hold them, and whose handlers are public methods called from event
 * subscriptions.
 */
#pragma once
// The Admob adapter: owns the single banner view, the interstitial and the rewarded-video object,
// and turns their events into the replies the requesters wait for.

#include <memory>
#include <string>

#include "platform/ads/admob.h"
#include "platform/engine/component.h"

// Requests can be made through _instance, which may be null before Start and after the adapter is
// destroyed. Callers need to check it.
class IntitializeAdmobAds_ZOR : public engine::Cloneable<IntitializeAdmobAds_ZOR> {
public:
    // Set by Start and cleared by Detach; it also marks which object may release the static ads
    // below.
    static inline IntitializeAdmobAds_ZOR* _instance = nullptr;
    // Null until the first RequestBanner; CallBanner uses that as its sign to keep polling.
    static inline std::shared_ptr<platform::ads::BannerView> bannerView;
    static inline std::shared_ptr<platform::ads::InterstitialAd> interstitial;
    // Borrowed from Admob, so it is never deleted here. Null until CallRewardBasedVideo runs.
    static inline platform::ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;

    ~IntitializeAdmobAds_ZOR() override;
    void Start() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestoryBanner();

    void RequestAdmobInterstitial();
    void LoadInterstitialAd();
    bool HasAdmobInterstialAvaible();
    void ShowAdmobInterstialAd();

    void CallRewardBasedVideo();
    void LoadRewardBasedVideo();
    bool HasRewardedAvaiable();
    void ShowRewardedAds();

    // Coroutine run by Start; it finishes once a banner view exists.
    engine::Routine<> CallBanner();

    // Banner events.
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    // Interstitial events.
    void HandleOnInterstitialLoaded();
    void HandleOnInterstitialFailedToLoad(const std::string& message);
    void HandleOnInterstitialOpened();
    void HandleOnInterstitialClosed();
    void HandleOnInterstitialLeavingApplication();
    // Rewarded-video events.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoLeftApplication();

private:
    // Unsubscribes and drops the ad objects, but only when this object is _instance. Used by both
    // Start and the destructor.
    void Detach();
};
