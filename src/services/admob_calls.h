#pragma once
// The Admob adapter's checks and shows as the mediation uses them. Each one logs and does nothing
// (or answers false) while no adapter is in the scene.

#include "platform/engine/log.h"
#include "services/intitialize_admob_ads_zor.h"

inline IntitializeAdmobAds_ZOR* AdmobAdapter() {
    if (!IntitializeAdmobAds_ZOR::_instance) engine::log("No Admob adapter in the scene");
    return IntitializeAdmobAds_ZOR::_instance;
}
// Starts a new load when none is loaded.
inline bool AdmobInterstitialLoaded() {
    auto* admob = AdmobAdapter();
    return admob && admob->HasAdmobInterstialAvaible();
}
inline void ShowAdmobInterstitial() {
    if (auto* admob = AdmobAdapter()) admob->ShowAdmobInterstialAd();
}
inline bool AdmobRewardedLoaded() {
    auto* admob = AdmobAdapter();
    return admob && admob->HasRewardedAvaiable();
}
inline void ShowAdmobRewarded() {
    if (auto* admob = AdmobAdapter()) admob->ShowRewardedAds();
}
inline void LoadAdmobRewarded() {
    if (auto* admob = AdmobAdapter()) admob->LoadRewardBasedVideo();
}
