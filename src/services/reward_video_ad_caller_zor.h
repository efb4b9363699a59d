#pragma once
// A button that asks for a rewarded video and knows which reward it pays. Most rewards reach the
// gameplay panels through the static events below; subscribe while active.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"

class RewardVideoAdCaller_ZOR : public engine::Cloneable<RewardVideoAdCaller_ZOR> {
public:
    using RefreshTime = engine::Event<>;
    using DoubleAchReward = engine::Event<>;
    using DoubleCoins = engine::Event<>;
    using Upgrade20 = engine::Event<>;
    using ClaimUnicorn = engine::Event<>;
    using SaveMe = engine::Event<>;
    using SaveMeAdFailed = engine::Event<>;
    using TimedRewardVideo = engine::Event<>;

    static inline RefreshTime OnRefreshNow;
    static inline DoubleAchReward OnDoubleReward;
    static inline DoubleCoins OnDoubleCoins;
    static inline Upgrade20 OnUpgrade20;
    static inline ClaimUnicorn OnClaimUnicorn;
    static inline SaveMe OnSaveMe;
    static inline SaveMeAdFailed OnSaveMeAdFailed;
    static inline TimedRewardVideo OnTimedRewardVideo;

    bool showPopup = false;
    engine::Ref<engine::GameObject> confirmationPopup;
    // 0 200 coins, 1 refresh achievement, 2 double achievement reward, 3 Save Me, 4 double coins,
    // 5 20 apples, 6 progress bar +20 %, 7 claim unicorn, 8 the timed reward's video bonus.
    int RewardInteger = 0;

    RewardVideoAdCaller_ZOR();

    void CallRewardedVideo();
    // Replies of the mediation, by message.
    void VideoWatches();
    void RewardedVideoFailed();

private:
    void FreezeAnimation();
};
