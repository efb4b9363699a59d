/*
 * Turns a press into a rewarded-video request and pays out when the reply comes back.
 * CallRewardedVideo names this object as the receiver, and the outcome arrives by message as
 * VideoWatches or RewardedVideoFailed, so both must stay bound in the constructor. RewardInteger
 * picks the payout: coins and apples are written straight to settings, while the other known kinds
 * are raised as static events.
 */
#include "services/reward_video_ad_caller_zor.h"

#include "platform/device/device.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/network/network.h"
#include "platform/settings/settings.h"
#include "services/rewarded_video_request.h"
#include "services/watch_rewarded_video_ad_zor.h"

RewardVideoAdCaller_ZOR::RewardVideoAdCaller_ZOR() {
    method<&RewardVideoAdCaller_ZOR::VideoWatches>("VideoWatches");
    method<&RewardVideoAdCaller_ZOR::RewardedVideoFailed>("RewardedVideoFailed");
    method<&RewardVideoAdCaller_ZOR::CallRewardedVideo>("CallRewardedVideo");
}

void RewardVideoAdCaller_ZOR::CallRewardedVideo() {
    if (!platform::Network::current().reachable()) {
        platform::Device::current().toast("No, Network Available", platform::ToastLength::Long);
        // Called directly because no request has been made yet, so the mediation has nothing to
        // answer.
        RewardedVideoFailed();
        return;
    }
    AskForRewardedVideo(gameObject(), showPopup, confirmationPopup, "RewardVideoAdCaller_ZOR");
}

void RewardVideoAdCaller_ZOR::FreezeAnimation() {
    // Speed 0 holds the animation where it is without disabling the animator.
    if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->speed = 0;
}

void RewardVideoAdCaller_ZOR::VideoWatches() {
    auto& settings = platform::Settings::current();
    auto stopButton = [this] {
        // Once paid, the button takes no more presses, so the same reward is not collected again
        // from it.
        if (auto* button = gameObject().getComponent<engine::Button>()) button->setInteractable(false);
    };
    auto stopCanvasGroup = [this] {
        if (auto* group = gameObject().getComponent<engine::CanvasGroup>()) group->interactable = false;
    };
    switch (RewardInteger) {
        case 0:
            engine::log("Add 200 coins");
            stopButton();
            // A missing total counts as 0: the first video stores 200, and a balance of 350
            // becomes 550.
            settings.setInt("TotalCoins", settings.getInt("TotalCoins", 0) + 200);
            break;
        case 1:
            engine::log("Refresh After watching video");
            OnRefreshNow.raise();
            break;
        case 2:
            engine::log("Double Achiement reward");
            OnDoubleReward.raise();
            break;
        case 3: OnSaveMe.raise(); break;
        case 4:
            engine::log("Double coins reward");
            OnDoubleCoins.raise();
            break;
        case 5:
            engine::log("Adding 20 apples");
            stopButton();
            FreezeAnimation();
            settings.setInt("TotalApples", settings.getInt("TotalApples", 0) + 20);
            break;
        case 6:
            engine::log("Upgeading Bar Progress by 20%");
            stopCanvasGroup();
            FreezeAnimation();
            engine::log("Upgrade bar here");
            OnUpgrade20.raise();
            break;
        case 7:
            engine::log("Claim Unicorn");
            stopCanvasGroup();
            FreezeAnimation();
            engine::log("claim here ");
            OnClaimUnicorn.raise();
            break;
        case 8:
            engine::log("Timed reward video bonus");
            OnTimedRewardVideo.raise();
            break;
        default: engine::log("RewardVideoAdCaller_ZOR: unknown reward kind ", RewardInteger, "; nothing paid"); break;
    }
    // The popup is closed on this path only; after a failed video it stays as it was.
    if (showPopup)
        if (engine::GameObject* popup = confirmationPopup.get()) popup->setActive(false);
}

void RewardVideoAdCaller_ZOR::RewardedVideoFailed() {
    // Kind 3 alone announces a failure, to whoever listens for the outcome of Save Me.
    if (RewardInteger == 3) OnSaveMeAdFailed.raise();
}
