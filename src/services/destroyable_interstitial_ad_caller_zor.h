#pragma once
// A lock overlay on an item that asks for an interstitial. Watching one does not open the item:
// its AdWatched handler is left empty on purpose, so the item stays locked.

#include "platform/engine/component.h"

class DestroyableInterstitialAdCaller_ZOR : public engine::Cloneable<DestroyableInterstitialAdCaller_ZOR> {
public:
    enum class InterstitialAdType { TempUnlock = 0, PermanentUnlock = 1 };

    InterstitialAdType interstitialAdType = InterstitialAdType::TempUnlock;
    bool oneToOne = false;

    DestroyableInterstitialAdCaller_ZOR();
    void OnEnable() override;

    void CallInterstiatialAdForReward();
    void AdWatched() {}
};
