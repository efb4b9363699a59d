#pragma once
// Decides whether an interstitial is shown for a screen and which network is asked first, then
// falls back through the others. Activating a non-splash caller asks automatically; requests
// from the panels come through CallingAdsThroughAssignIds.

#include "platform/engine/component.h"
#include "platform/network/network.h"
#include "services/adspref.h"

class AdsCaller_ZOR : public engine::Cloneable<AdsCaller_ZOR> {
public:
    Adspref AdsType = Adspref::Menu;
    bool isSplash = false;
    bool oneToOne = false;

    void OnEnable() override;

    void CallingAdsThroughAssignIds(Adspref adspref, bool tempOneToOne);
    void InternetResponce(bool resp, platform::Ping& ping);

    void CallingToAds();
    void CallAds();
    void CallAdsForMainMenu(int sequenceIndex);
    void CallAdsForSelection(int sequenceIndex);
    void CallAdsForGamePause(int sequenceIndex);
    void CallAdsForGameEnd(int sequenceIndex);
    void CallStaticAd();
    // The next run has started: an end-of-run ad still waiting for its connectivity answer is
    // dropped rather than shown over the run.
    void DropGameEndRequest();

    void AdmobAd();
    void UnityAd();
    void LovinAd();
    void IronSourceAd();

private:
    void StartCheck(Adspref screen);
    void AlternateNetworks();

    uint64_t requests_ = 0;      // connectivity checks asked for so far
    uint64_t droppedUpTo_ = 0;   // answers to checks up to this one are ignored
    Adspref lastRequest_ = Adspref::Menu;
};
