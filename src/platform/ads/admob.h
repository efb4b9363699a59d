#pragma once
// The Admob network as the game calls it: one banner view at a time, interstitials and the single
// rewarded-video object, each with its events. Events are raised on the main thread.

#include <memory>
#include <string>

#include "platform/ads/ad_position.h"
#include "platform/engine/event.h"

namespace platform::ads {

struct AdRequest {
    bool tagForChildDirectedTreatment = true;
    // Every request the game builds is child-directed.
    static AdRequest build() { return {}; }
};

struct AdEvents {
    engine::Event<> loaded;
    engine::Event<const std::string&> failedToLoad;
    engine::Event<> opening;
    engine::Event<> closed;
    engine::Event<> leavingApplication;

    void removeAll(const void* owner) {
        loaded.removeAll(owner);
        failedToLoad.removeAll(owner);
        opening.removeAll(owner);
        closed.removeAll(owner);
        leavingApplication.removeAll(owner);
    }
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    virtual bool destroyed() const = 0;
    virtual bool visible() const = 0;
    AdEvents events;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() = 0;
    virtual void show() = 0;
    AdEvents events;
};

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() = 0;
    virtual void show() = 0;

    engine::Event<> loaded;
    engine::Event<const std::string&> failedToLoad;
    engine::Event<> opening;
    engine::Event<> started;
    engine::Event<> closed;
    engine::Event<const std::string&, double> rewarded;  // reward type, amount
    engine::Event<> leftApplication;

    void removeAll(const void* owner) {
        loaded.removeAll(owner);
        failedToLoad.removeAll(owner);
        opening.removeAll(owner);
        started.removeAll(owner);
        closed.removeAll(owner);
        rewarded.removeAll(owner);
        leftApplication.removeAll(owner);
    }
};

class Admob {
public:
    virtual ~Admob() = default;

    // The network in use: the current runtime's simulated network unless one is set.
    static Admob& current();
    static void setCurrent(Admob* network);

    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    // The SDK's single rewarded-video object.
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
};

}  // namespace platform::ads
