#pragma once
// The Applovin network as the game calls it: a key, initialisation, one listener that receives
// every event as a string, interstitials and rewarded (incentivised) interstitials in the default
// zone. Events arrive on the main thread.
//
// Event strings: "LOADEDINTER", "LOADINTERFAILED", "DISPLAYEDINTER", "HIDDENINTER" for
// interstitials; "LOADEDREWARDED", "LOADFAILED", "DISPLAYEDREWARDED", "VIDEOSTOPPED" (closed
// before the end), "REWARDAPPROVEDINFO|amount|currency", "HIDDENREWARDED" for rewarded ones.

#include <functional>
#include <string>

namespace platform::ads {

class AppLovin {
public:
    using Listener = std::function<void(const std::string&)>;

    virtual ~AppLovin() = default;

    // The network in use: the current runtime's simulated network unless one is set.
    static AppLovin& current();
    static void setCurrent(AppLovin* network);

    virtual void setSdkKey(const std::string& key) = 0;
    virtual void initializeSdk() = 0;
    virtual void setListener(Listener listener) = 0;

    virtual void preloadInterstitial() = 0;
    virtual bool hasPreloadedInterstitial() = 0;
    virtual void showInterstitial() = 0;

    virtual void loadRewardedInterstitial() = 0;
    virtual bool isIncentInterstitialReady() = 0;
    virtual void showRewardedInterstitial() = 0;
};

}  // namespace platform::ads
