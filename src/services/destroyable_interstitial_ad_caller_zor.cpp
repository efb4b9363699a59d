/*
 * Locks the parent item while nothing is stored under the overlay's name, and passes ad requests
 * to InterstitialBasedItemsUnlocking_ZOR through its static members.
 */
#include "services/destroyable_interstitial_ad_caller_zor.h"

#include "platform/device/device.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/network/network.h"
#include "platform/settings/settings.h"
#include "services/interstitial_based_items_unlocking_zor.h"
#include "services/lock_overlay.h"

DestroyableInterstitialAdCaller_ZOR::DestroyableInterstitialAdCaller_ZOR() {
    // Handlers are registered by name, so these strings have to stay in step with the callers that
    // use them.
    method<&DestroyableInterstitialAdCaller_ZOR::AdWatched>("AdWatched");
    method<&DestroyableInterstitialAdCaller_ZOR::CallInterstiatialAdForReward>("CallInterstiatialAdForReward");
}

void DestroyableInterstitialAdCaller_ZOR::OnEnable() {
    // A non-zero value leaves the parent's lock state as it is; nothing is unlocked here.
    if (platform::Settings::current().getInt(gameObject().name(), 0) != 0) return;
    SetParentLocked(gameObject(), true);
}

void DestroyableInterstitialAdCaller_ZOR::CallInterstiatialAdForReward() {
    if (!platform::Network::current().reachable()) {
        platform::Device::current().toast("No, Network Available", platform::ToastLength::Long);
        return;
    }
    // Set before the call, so this overlay is already the callback target when CallAdToUnockItem
    // runs.
    InterstitialBasedItemsUnlocking_ZOR::callBackObjectForInter = &gameObject();
    if (InterstitialBasedItemsUnlocking_ZOR* unlocking = InterstitialBasedItemsUnlocking_ZOR::instance)
        unlocking->CallAdToUnockItem();
    else
        engine::log("DestroyableInterstitialAdCaller_ZOR: no InterstitialBasedItemsUnlocking_ZOR in the scene");
    InterstitialBasedItemsUnlocking_ZOR::oneToOne = oneToOne;
}
