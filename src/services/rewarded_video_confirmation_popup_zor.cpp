/*
 * Switches the popup off when it starts and, when its button is pressed, asks the mediation for a
 * video. The request passes no receiver, so the caller that opened the popup must already be set
 * as the callback object.
 */
#include "services/rewarded_video_confirmation_popup_zor.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "services/watch_rewarded_video_ad_zor.h"

RewardedVideoConfirmationPopup_ZOR::RewardedVideoConfirmationPopup_ZOR() {
    method<&RewardedVideoConfirmationPopup_ZOR::ShowRewardedAd>("ShowRewardedAd");
}

void RewardedVideoConfirmationPopup_ZOR::Start() {
    engine::log("Going to Deactive Object");
    gameObject().setActive(false);
}

void RewardedVideoConfirmationPopup_ZOR::ShowRewardedAd() {
    // A reference set beforehand wins; otherwise the current instance is taken at the press.
    if (!watchVideoScript) watchVideoScript = WatchRewardedVideoAd_ZOR::instance;
    if (WatchRewardedVideoAd_ZOR* watch = watchVideoScript.get())
        watch->CallRewardedAd();
    else
        engine::log("RewardedVideoConfirmationPopup_ZOR: no WatchRewardedVideoAd_ZOR in the scene");
}
