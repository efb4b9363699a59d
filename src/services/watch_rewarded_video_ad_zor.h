#pragma once
// Rewarded-video mediation: picks a network by the remote sequence number, falls back to the
// others, and answers the object that asked with "VideoWatches" or "RewardedVideoFailed".

#include "platform/ads/unity_ads.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/network/network.h"

class WatchRewardedVideoAd_ZOR : public engine::Cloneable<WatchRewardedVideoAd_ZOR> {
public:
    static inline WatchRewardedVideoAd_ZOR* instance = nullptr;
    // Receives the replies; set by the requester before each request and never cleared.
    static inline engine::Ref<engine::GameObject> callBackObject;

    int rewardedAdsSequence = 0;
    int rewardedVideoCount = 0;

    ~WatchRewardedVideoAd_ZOR() override;
    void Start() override;

    void CallRewardedAd();
    void InternetResponce(bool resp, platform::Ping& ping);
    void CallToRewardedAd();
    void RewardedVideoChangingLoop();
    void CallRewardedAdPerAdmobe();
    void CallRewardedAdUnity();
    void CallRewardedAdPerLovin();
    void CallRewardedAdIronSource();
    void CallAdmobeRewarded();
    void AdCallbackhanler(platform::ads::ShowResult result);

private:
    // Without reachability: the failure reply and its toast.
    bool CheckReachability();
    void Fail();
    void ShowUnity();
    void ShowAdmob();
    void ShowLovin();
    static void Reply(const char* message);
};
