/*
 * Registers who hears the outcome, then either opens the popup or starts the video.
 */
#include "services/rewarded_video_request.h"

#include "platform/engine/log.h"
#include "services/watch_rewarded_video_ad_zor.h"

void AskForRewardedVideo(engine::GameObject& caller, bool showPopup, const engine::Ref<engine::GameObject>& popup,
                         std::string_view who) {
    // Set before the branch because the popup starts its video later, without knowing the caller.
    // A newer request replaces the receiver.
    WatchRewardedVideoAd_ZOR::callBackObject = &caller;
    if (showPopup) {
        if (engine::GameObject* p = popup.get())
            p->setActive(true);
        else
            engine::log(who, ": no confirmation popup set on ", caller.name());
    } else if (WatchRewardedVideoAd_ZOR* watch = WatchRewardedVideoAd_ZOR::instance) {
        watch->CallRewardedAd();
    } else {
        engine::log(who, ": no WatchRewardedVideoAd_ZOR in the scene");
    }
}
