/*
 * Declares the interstitial chooser, reached through a static instance, with the reply target and
 * the rotation switch held as statics that other classes can use without an object.
 */
#pragma once
// Asks for an interstitial on behalf of a lock overlay and tells it "AdWatched" afterwards.

#include "platform/ads/unity_ads.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/network/network.h"

class InterstitialBasedItemsUnlocking_ZOR : public engine::Cloneable<InterstitialBasedItemsUnlocking_ZOR> {
public:
    static inline InterstitialBasedItemsUnlocking_ZOR* instance = nullptr;
    // Receives "AdWatched".
    static inline engine::Ref<engine::GameObject> callBackObjectForInter;
    // While false, CallingToAds goes straight to the Admob-first order and never rotates.
    static inline bool oneToOne = false;

    // Its parity picks the first network of a rotated request: even for AppLovin, odd for Unity.
    int videoInterstitialCounter = 0;

    ~InterstitialBasedItemsUnlocking_ZOR() override;
    void Awake() override;

    void CallAdToUnockItem();
    void InternetResponce(bool resp, platform::Ping& ping);
    void CallingToAds();
    void AdmobAdStatic();
    void AdmobAd();
    void UnityAds();
    void Applovin();
    void AdCallbackhanler(platform::ads::ShowResult result);

private:
    void ShowUnity();
};
