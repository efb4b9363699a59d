/*
 * Credits the timed reward in coins and, while enabled, passes a finished reward video on to the
 * panel; the token kept from subscribing is what unsubscribes it.
 */
#include "progression/timed_reward_payout.h"

#include "platform/engine/log.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"
#include "services/reward_video_ad_caller_zor.h"

void TimedRewardPayout::OnEnable() {
    videoToken_ = RewardVideoAdCaller_ZOR::OnTimedRewardVideo.add(this, [this] {
        if (reward) reward->VideoToDouble();
    });
}

void TimedRewardPayout::OnDisable() { RewardVideoAdCaller_ZOR::OnTimedRewardVideo.remove(videoToken_); }

void TimedRewardPayout::Pay() {
    if (!reward) {
        engine::log("Timed reward payout has no panel to pay");
        return;
    }
    // With 100 announced and a video bonus of 50, a watched video pays 150, otherwise 100.
    const int coins = int(reward->RewardedCoins) + (reward->watchRewarded ? int(reward->videoReward) : 0);
    engine::log("Timed reward: ", coins, " coins");
    SetLabel(coinsLabel, AddToStoredInt(StoredKeys::TotalCoins, coins));
}
