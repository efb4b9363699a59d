/*
 * Puts the static fields of the run, the progress, the tutorial, the ad services and the cross
 * promotion back to their starting values in one call.
 */
#include "scenes/process_state.h"

#include "crosspromo/gif_cross_promotion_handler_zor.h"
#include "crosspromo/self_cross_promotion_handler.h"
#include "progression/achievement_manager.h"
#include "progression/best_score_management.h"
#include "run/game_constant_values.h"
#include "services/assign_ad_ids_zor.h"
#include "services/interstitial_based_items_unlocking_zor.h"
#include "services/watch_rewarded_video_ad_zor.h"
#include "track/show_tutorial_manager.h"

// A static that must not survive a restart needs its own line here, or its old value carries over.
void ResetProcessState() {
    GameConstantValues::ResetToInitialValues();
    AchievementManager::once = false;
    BestScoreManagement::NewIndex = 0;
    ShowTutorialManager::index = 0;
    AssignAdIds_ZOR::adsCounter = 0;
    AssignAdIds_ZOR::_lovinid.clear();
    // Emptied so that it no longer refers to an object of the previous run.
    InterstitialBasedItemsUnlocking_ZOR::callBackObjectForInter.reset();
    InterstitialBasedItemsUnlocking_ZOR::oneToOne = false;
    WatchRewardedVideoAd_ZOR::callBackObject.reset();
    GifCrossPromotionHandler_ZOR::imagesList.clear();
    GifCrossPromotionHandler_ZOR::videoLinks.clear();
    GifCrossPromotionHandler_ZOR::isLooding = false;
    SelfCrossPromotionHandler::_updatesChecked = false;
}
