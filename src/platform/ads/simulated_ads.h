#pragma once
// The ad networks of this desktop: no real ad SDK exists here, so each network is simulated.
// A load answers after the network's latency and fills with its fill rate; a shown ad occupies
// the screen (network name, a countdown, a close button) for its length. A rewarded video pays
// only when its countdown ends; closing it earlier is a skip. Everything is delivered from the
// frame loop, on the main thread, as the SDKs deliver it.
//
// One SimulatedAds lives in each runtime (runtime.system<SimulatedAds>()); the network
// interfaces' current() hand out its networks unless the program set others. Scripts and tests
// can decide the next loads and shows of a network instead of the dice.

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/admob.h"
#include "platform/ads/ads_tuning.h"
#include "platform/ads/applovin.h"
#include "platform/ads/unity_ads.h"
#include "platform/engine/runtime.h"

namespace platform::ads {

enum class AdKind { Banner, Interstitial, Rewarded };
// How a shown ad ends: watched to the end, or closed at half its length.
enum class ShowOutcome { Complete, Skip };

// One ad object of a network: a banner, an interstitial or a rewarded video.
class AdSlot {
public:
    enum class State { Empty, Loading, Ready, Showing };
    enum class Signal { Loaded, FailedToLoad, Opened, Completed, Skipped, Closed };
    using Listener = std::function<void(Signal)>;

    AdSlot(AdNetwork network, AdKind kind) : network(network), kind(kind) {}
    bool ready() const { return state == State::Ready; }

    const AdNetwork network;
    const AdKind kind;
    State state = State::Empty;
    float timer = 0;   // seconds left of the load or the show
    float length = 0;  // of the show
    bool closeAtHalf = false;
    Listener listener;
};

// What a running ad shows: enough for the advertisement panel of a window.
struct ShowingAd {
    AdNetwork network;
    AdKind kind;
    float remaining;
    float length;
};

class SimulatedAds : public engine::RuntimeSystem {
public:
    explicit SimulatedAds(engine::Runtime& runtime);
    // Networks of no runtime: nothing ever fills or arrives.
    SimulatedAds();
    ~SimulatedAds() override;

    static SimulatedAds& of(engine::Runtime& runtime) { return runtime.system<SimulatedAds>(); }

    void configure(const AdsTuning& tuning);
    const AdsTuning& tuning() const { return tuning_; }

    // The next loads (true: fills) and shows of a network, ahead of the dice.
    void scriptLoad(AdNetwork network, bool fills) { loadScript_[int(network)].push_back(fills); }
    void scriptShow(AdNetwork network, ShowOutcome outcome) { showScript_[int(network)].push_back(outcome); }
    // A shown ad closes by itself once its countdown ends (headless); a window may turn that off
    // and leave it to the close button.
    void setAutoClose(bool autoClose) { autoClose_ = autoClose; }

    // The ad on screen, or null.
    const ShowingAd* showing() const { return showing_ ? &showingInfo_ : nullptr; }
    // The close button of the ad on screen.
    void closeShowing();
    // Ads a network has put on screen since the start.
    int shownCount(AdNetwork network) const { return shown_[int(network)]; }

    UnityAds& unity();
    Admob& admob();
    AppLovin& applovin();

    // Slot machinery for the networks.
    std::shared_ptr<AdSlot> makeSlot(AdNetwork network, AdKind kind, AdSlot::Listener listener);
    void load(AdSlot& slot);
    bool show(AdSlot& slot);
    // Runs `call` in the next frame's update, as an SDK callback.
    void post(std::function<void()> call) { posted_.push_back(std::move(call)); }

    void update(float dt) override;

private:
    void end(AdSlot& slot, bool completed);
    void signal(AdSlot& slot, AdSlot::Signal s);

    engine::Runtime* runtime_ = nullptr;
    AdsTuning tuning_;
    std::mt19937 dice_;
    std::deque<bool> loadScript_[3];
    std::deque<ShowOutcome> showScript_[3];
    std::vector<std::weak_ptr<AdSlot>> slots_;
    std::vector<std::function<void()>> posted_, running_;
    std::shared_ptr<AdSlot> showing_;
    ShowingAd showingInfo_{};
    bool autoClose_ = true;
    int shown_[3] = {};
    struct Networks;
    std::unique_ptr<Networks> networks_;
};

}  // namespace platform::ads
