/*
 * Keeps an item locked until its rewarded videos have been watched. OnEnable restores the saved
 * state, CallRewardedVideo asks for a video, and VideoWatches records the result and decides
 * whether to open the item. OnEnable also sends an item that is already earned through
 * VideoWatches, so saved progress and a fresh reward share one path that ends in Unlock.
 */
#include "services/destroyable_rewarded_ad_caller_zor.h"

#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/network/network.h"
#include "platform/settings/settings.h"
#include "services/lock_overlay.h"
#include "services/rewarded_video_request.h"
#include "services/watch_rewarded_video_ad_zor.h"

DestroyableRewardedAdCaller_ZOR::DestroyableRewardedAdCaller_ZOR() {
    method<&DestroyableRewardedAdCaller_ZOR::VideoWatches>("VideoWatches");
    method<&DestroyableRewardedAdCaller_ZOR::RewardedVideoFailed>("RewardedVideoFailed");
    method<&DestroyableRewardedAdCaller_ZOR::CallRewardedVideo>("CallRewardedVideo");
}

void DestroyableRewardedAdCaller_ZOR::ShowCount(int count) {
    if (engine::Text* label = textToShowCount.get())
        label->text = std::to_string(count) + "/" + std::to_string(unLockOnVideoCount);
}

void DestroyableRewardedAdCaller_ZOR::Unlock() {
    // Done before the overlay is destroyed, because the parent is reached through this object.
    SetParentLocked(gameObject(), false);
    runtime().destroy(gameObject());
}

void DestroyableRewardedAdCaller_ZOR::OnEnable() {
    const int n = platform::Settings::current().getInt(gameObject().name(), 0);
    if (n == 0) {
        SetParentLocked(gameObject(), true);
        ShowCount(0);
    } else if (rewardedVideoType == RewardedVideoType::VideoCountUnlock) {
        ShowCount(n);
        // With a target of 3, a stored 2 shows 2/3 and locks the item, while a stored 3 goes to
        // VideoWatches.
        if (n >= unLockOnVideoCount)
            VideoWatches();
        else
            SetParentLocked(gameObject(), true);
    } else {
        VideoWatches();
    }
}

void DestroyableRewardedAdCaller_ZOR::CallRewardedVideo() {
    if (!platform::Network::current().reachable()) {
        platform::Device::current().toast("No, Network Available", platform::ToastLength::Long);
        return;
    }
    AskForRewardedVideo(gameObject(), showPopup, confirmationPopup, "DestroyableRewardedAdCaller_ZOR");
}

void DestroyableRewardedAdCaller_ZOR::VideoWatches() {
    engine::log("Rewarded Ad Showed Give Reward");
    auto& settings = platform::Settings::current();
    const std::string& key = gameObject().name();
    // Stays true for TempUnlock, which stores nothing, so a later overlay under the same name
    // starts locked again.
    bool unlock = true;
    if (rewardedVideoType == RewardedVideoType::PremanentUnlock) settings.setInt(key, 1);
    if (rewardedVideoType == RewardedVideoType::VideoCountUnlock) {
        settings.setInt(key, settings.getInt(key, 0) + 1);
        const int count = settings.getInt(key, 0);
        // An earned item coming from OnEnable adds one more, so the count can pass the target; the
        // >= test still opens it.
        unlock = count >= unLockOnVideoCount;
        if (!unlock) ShowCount(count);
    }
    if (showPopup)
        if (engine::GameObject* popup = confirmationPopup.get()) popup->setActive(false);
    if (unlock) Unlock();  // last: the overlay may be gone at once
}

void DestroyableRewardedAdCaller_ZOR::RewardedVideoFailed() {
    platform::Device::current().toast("Rewarded Video Ad Failed", platform::ToastLength::Long);
}
