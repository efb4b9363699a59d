/*
 * Puts the ad components on one game object and returns the id holder, already linked to the ad
 * caller, so one call sets up the group.
 */
#include "services/ad_services.h"

#include "platform/engine/game_object.h"
#include "services/ads_caller_zor.h"
#include "services/assign_ad_ids_zor.h"
#include "services/check_internet_connectivity_zor.h"
#include "services/interstitial_based_items_unlocking_zor.h"
#include "services/intiize_lovin_zor.h"
#include "services/intitialize_admob_ads_zor.h"
#include "services/watch_rewarded_video_ad_zor.h"

AssignAdIds_ZOR& AddAdServices(engine::GameObject& object) {
    auto& holder = object.addComponent<AssignAdIds_ZOR>();
    object.addComponent<CheckInternetConnectivity_ZOR>();
    object.addComponent<WatchRewardedVideoAd_ZOR>();
    object.addComponent<InterstitialBasedItemsUnlocking_ZOR>();
    object.addComponent<IntitializeAdmobAds_ZOR>();
    object.addComponent<IntiizeLovin_ZOR>();
    auto& caller = object.addComponent<AdsCaller_ZOR>();
    caller.isSplash = true;  // it only answers requests
    // The holder is added first and the caller last, so this link has to wait until both exist on
    // the object.
    holder.adCaller = &caller;
    return holder;
}
