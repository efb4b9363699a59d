/*
 * Plays three ad networks without any real one, on top of slots that SimulatedAds drives. A slot
 * goes from Empty to Loading, then to Ready or back to Empty, and from Ready through Showing to
 * Empty again. The network classes turn game calls into load() and show() on their slots, and turn
 * the signals that come back into their own events, callbacks or strings. update() must run each
 * frame: it makes the posted calls, times the loads and runs the ad on screen. At most one
 * full-screen ad shows at a time, whichever network it is from.
 */
#include "platform/ads/simulated_ads.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace platform::ads {
namespace {

using Signal = AdSlot::Signal;

// Unity keeps its two placements filled by itself once initialised.
class SimulatedUnity : public UnityAds {
public:
    // The listeners capture `this` and read video_ and rewarded_ only when a signal comes.
    // makeSlot sends none, so both members are set by then.
    explicit SimulatedUnity(SimulatedAds& ads) : ads_(ads) {
        video_ = ads.makeSlot(AdNetwork::Unity, AdKind::Interstitial, [this](Signal s) { onSignal(*video_, s); });
        rewarded_ = ads.makeSlot(AdNetwork::Unity, AdKind::Rewarded, [this](Signal s) { onSignal(*rewarded_, s); });
    }

    void initialize(const std::string& gameId, bool testMode) override {
        engine::log("[ads] Unity initialised with game id '", gameId, "'", testMode ? " in test mode" : "");
        // A repeated call is logged but starts no further loads.
        if (initialised_) return;
        initialised_ = true;
        ads_.load(*video_);
        ads_.load(*rewarded_);
    }
    bool isReady() override { return isReady(kDefaultPlacement); }
    bool isReady(const std::string& placement) override {
        AdSlot* slot = find(placement);
        return slot && slot->ready();
    }
    void show() override { show(kDefaultPlacement, nullptr); }
    void show(ResultCallback callback) override { show(kDefaultPlacement, std::move(callback)); }
    // The callback is told the outcome once. A failure is posted and arrives in a later update(),
    // never inside this call; a success keeps the callback until the ad closes. A failed show
    // leaves the callback of an ad already running untouched.
    void show(const std::string& placement, ResultCallback callback) override {
        AdSlot* slot = find(placement);
        if (!slot) engine::log("[ads] Unity has no placement '", placement, "'");
        if (!slot || !ads_.show(*slot)) {
            if (callback) ads_.post([callback] { callback(ShowResult::Failed); });
            return;
        }
        (slot == video_.get() ? videoCallback_ : rewardedCallback_) = std::move(callback);
    }

private:
    AdSlot* find(const std::string& placement) {
        if (placement == kDefaultPlacement) return video_.get();
        if (placement == kRewardedPlacement) return rewarded_.get();
        return nullptr;
    }
    // Completed or Skipped comes just before Closed, so the outcome is noted in finished_ first
    // and reported at Closed. One flag serves both placements because only one ad can be on
    // screen.
    void onSignal(AdSlot& slot, Signal s) {
        ResultCallback& callback = &slot == video_.get() ? videoCallback_ : rewardedCallback_;
        if (s == Signal::Completed) finished_ = true;
        if (s == Signal::Skipped) finished_ = false;
        // With ads disabled this goes on for good, one attempt per load latency, and the placement
        // never becomes ready.
        if (s == Signal::FailedToLoad) ads_.load(slot);  // keeps trying, as the network does
        if (s != Signal::Closed) return;
        const ShowResult result = finished_ ? ShowResult::Finished : ShowResult::Skipped;
        finished_ = false;
        // The callback is moved out and its member cleared before the call, so it runs once and a
        // callback that shows another ad can store a new one. The slot is already loading again by
        // then, so this placement is not ready inside the callback.
        ResultCallback call = std::move(callback);
        callback = nullptr;
        ads_.load(slot);
        if (call) call(result);
    }

    SimulatedAds& ads_;
    std::shared_ptr<AdSlot> video_, rewarded_;
    ResultCallback videoCallback_, rewardedCallback_;
    bool initialised_ = false;
    bool finished_ = false;
};

// A banner uses its slot for loading only and never passes through SimulatedAds::show(), so it
// neither pauses the game nor blocks a full-screen ad. Being visible does not depend on a load
// having filled. Once destroyed it stays so: later loads and shows have no effect.
class SimulatedBanner : public BannerView {
public:
    SimulatedBanner(SimulatedAds& ads, std::string unit) : ads_(ads), unit_(std::move(unit)) {
        slot_ = ads.makeSlot(AdNetwork::Admob, AdKind::Banner, [this](Signal s) {
            // A load under way when the banner is destroyed still runs to its end; its answer is
            // dropped here.
            if (destroyed_) return;
            if (s == Signal::Loaded) events.loaded.raise();
            if (s == Signal::FailedToLoad) events.failedToLoad.raise("No fill");
        });
    }
    void loadAd(const AdRequest&) override {
        if (!destroyed_) ads_.load(*slot_);
    }
    void show() override { visible_ = !destroyed_; }
    void hide() override { visible_ = false; }
    void destroy() override {
        destroyed_ = true;
        visible_ = false;
    }
    bool destroyed() const override { return destroyed_; }
    bool visible() const override { return visible_; }

private:
    SimulatedAds& ads_;
    std::string unit_;
    std::shared_ptr<AdSlot> slot_;
    bool visible_ = false;
    bool destroyed_ = false;
};

// One of Admob's full-screen ad objects on its slot of the simulated network.
template <class Interface>
class SimulatedAdmobAd : public Interface {
public:
    bool isLoaded() override { return slot_->ready(); }
    void show() override { ads_.show(*slot_); }

protected:
    // The derived class passes a listener that captures it before it is fully built. That works
    // because makeSlot only stores the listener; the first signal needs a later load().
    SimulatedAdmobAd(SimulatedAds& ads, AdKind kind, AdSlot::Listener listener)
        : ads_(ads), slot_(ads.makeSlot(AdNetwork::Admob, kind, std::move(listener))) {}

    SimulatedAds& ads_;
    std::shared_ptr<AdSlot> slot_;
};

class SimulatedInterstitial : public SimulatedAdmobAd<InterstitialAd> {
public:
    explicit SimulatedInterstitial(SimulatedAds& ads)
        : SimulatedAdmobAd(ads, AdKind::Interstitial, [this](Signal s) {
              if (s == Signal::Loaded) events.loaded.raise();
              if (s == Signal::FailedToLoad) events.failedToLoad.raise("No fill");
              if (s == Signal::Opened) events.opening.raise();
              if (s == Signal::Closed) events.closed.raise();
          }) {}
    void loadAd(const AdRequest&) override { ads_.load(*slot_); }
};

class SimulatedRewardBasedVideo : public SimulatedAdmobAd<RewardBasedVideoAd> {
public:
    explicit SimulatedRewardBasedVideo(SimulatedAds& ads)
        : SimulatedAdmobAd(ads, AdKind::Rewarded, [this](Signal s) {
              // The tuning is read at each signal, so a configure() made after construction counts
              // for the next reward.
              const NetworkTuning& t = ads_.tuning()[AdNetwork::Admob];
              switch (s) {
                  case Signal::Loaded: loaded.raise(); break;
                  case Signal::FailedToLoad: failedToLoad.raise("No fill"); break;
                  case Signal::Opened:
                      opening.raise();
                      started.raise();
                      break;
                  // Completed is signalled before Closed, so the game hears of the reward before
                  // it hears that the ad has closed.
                  case Signal::Completed: rewarded.raise(t.rewardCurrency, double(t.rewardAmount)); break;
                  case Signal::Skipped: break;
                  case Signal::Closed: closed.raise(); break;
              }
          }) {}
    void loadAd(const AdRequest&, const std::string&) override {
        if (slot_->state != AdSlot::State::Showing) ads_.load(*slot_);
    }
};

// Banners and interstitials are new objects owned by the caller, each with its own slot, which
// goes away with them. The rewarded video is one object that lives as long as this network.
class SimulatedAdmob : public Admob {
public:
    explicit SimulatedAdmob(SimulatedAds& ads) : ads_(ads), rewarded_(ads) {}
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize, AdPosition) override {
        return std::make_shared<SimulatedBanner>(ads_, adUnitId);
    }
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string&) override {
        return std::make_shared<SimulatedInterstitial>(ads_);
    }
    RewardBasedVideoAd& rewardBasedVideo() override { return rewarded_; }

private:
    SimulatedAds& ads_;
    SimulatedRewardBasedVideo rewarded_;
};

class SimulatedAppLovin : public AppLovin {
public:
    explicit SimulatedAppLovin(SimulatedAds& ads) : ads_(ads) {
        // An interstitial has no reward, so Completed and Skipped fall to the default and only
        // Closed is reported.
        inter_ = ads.makeSlot(AdNetwork::Applovin, AdKind::Interstitial, [this](Signal s) {
            switch (s) {
                case Signal::Loaded: emit("LOADEDINTER"); break;
                case Signal::FailedToLoad: emit("LOADINTERFAILED"); break;
                case Signal::Opened: emit("DISPLAYEDINTER"); break;
                case Signal::Closed: emit("HIDDENINTER"); break;
                default: break;
            }
        });
        rewarded_ = ads.makeSlot(AdNetwork::Applovin, AdKind::Rewarded, [this](Signal s) {
            const NetworkTuning& t = ads_.tuning()[AdNetwork::Applovin];
            switch (s) {
                case Signal::Loaded: emit("LOADEDREWARDED"); break;
                case Signal::FailedToLoad: emit("LOADFAILED"); break;
                case Signal::Opened: emit("DISPLAYEDREWARDED"); break;
                case Signal::Completed:
                    // With an amount of 1 and the currency "Reward" the listener gets
                    // "REWARDAPPROVEDINFO|1|Reward".
                    emit("REWARDAPPROVEDINFO|" + std::to_string(t.rewardAmount) + "|" + t.rewardCurrency);
                    break;
                case Signal::Skipped: emit("VIDEOSTOPPED"); break;
                case Signal::Closed: emit("HIDDENREWARDED"); break;
            }
        });
    }
    void setSdkKey(const std::string& key) override { keySet_ = !key.empty(); }
    void initializeSdk() override {
        engine::log("[ads] Applovin initialised", keySet_ ? "" : " without an SDK key");
        initialised_ = true;
    }
    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void preloadInterstitial() override { loadIfIdle(*inter_, "LOADINTERFAILED"); }
    bool hasPreloadedInterstitial() override { return inter_->ready(); }
    void showInterstitial() override {
        // Posted, so the listener hears of the failure in a later update() and not while the game
        // is still inside its show call.
        if (!ads_.show(*inter_)) ads_.post([this] { emit("DISPLAYFAILEDINTER"); });
    }
    void loadRewardedInterstitial() override { loadIfIdle(*rewarded_, "LOADFAILED"); }
    bool isIncentInterstitialReady() override { return rewarded_->ready(); }
    void showRewardedInterstitial() override {
        if (!ads_.show(*rewarded_)) ads_.post([this] { emit("DISPLAYFAILEDREWARDED"); });
    }

private:
    // Before initializeSdk() each request is answered with the failure event in a later update().
    // After it, a slot that is loading, ready or showing is left alone, so an ad that is ready is
    // not thrown away and no event is sent.
    void loadIfIdle(AdSlot& slot, const char* failure) {
        if (!initialised_) {
            ads_.post([this, failure] { emit(failure); });
            return;
        }
        if (slot.state == AdSlot::State::Empty) ads_.load(slot);
    }
    void emit(const std::string& event) {
        if (listener_) listener_(event);
    }

    SimulatedAds& ads_;
    std::shared_ptr<AdSlot> inter_, rewarded_;
    Listener listener_;
    bool keySet_ = false;
    bool initialised_ = false;
};

}  // namespace

// The three networks are built together when the first of them is asked for. Each keeps a
// reference to the SimulatedAds that owns them.
struct SimulatedAds::Networks {
    explicit Networks(SimulatedAds& ads) : unity(ads), admob(ads), applovin(ads) {}
    SimulatedUnity unity;
    SimulatedAdmob admob;
    SimulatedAppLovin applovin;
};

SimulatedAds::SimulatedAds(engine::Runtime& runtime) : runtime_(&runtime), dice_(tuning_.seed) {}

// Without a runtime there is no application to pause and no clock, so update() passes zero time.
// Ads are switched off here, so no load fills unless configure() turns them on.
SimulatedAds::SimulatedAds() : dice_(tuning_.seed) { tuning_.enabled = false; }

// Defined here, where Networks is a complete type, as deleting it through a std::unique_ptr
// requires.
SimulatedAds::~SimulatedAds() = default;

// Reseeding makes the random fills repeat from the start for the same seed. Loads and ads already
// running keep the times they were given.
void SimulatedAds::configure(const AdsTuning& tuning) {
    tuning_ = tuning;
    dice_.seed(tuning.seed);
}

UnityAds& SimulatedAds::unity() {
    if (!networks_) networks_ = std::make_unique<Networks>(*this);
    return networks_->unity;
}
Admob& SimulatedAds::admob() {
    if (!networks_) networks_ = std::make_unique<Networks>(*this);
    return networks_->admob;
}
AppLovin& SimulatedAds::applovin() {
    if (!networks_) networks_ = std::make_unique<Networks>(*this);
    return networks_->applovin;
}

// The caller owns the slot; the list holds weak pointers and drops the dead ones whenever a slot
// is made. A slot whose owner lets go therefore gets no more updates, unless it is on screen.
std::shared_ptr<AdSlot> SimulatedAds::makeSlot(AdNetwork network, AdKind kind, AdSlot::Listener listener) {
    auto slot = std::make_shared<AdSlot>(network, kind);
    slot->listener = std::move(listener);
    std::erase_if(slots_, [](const std::weak_ptr<AdSlot>& s) { return s.expired(); });
    slots_.push_back(slot);
    return slot;
}

// Loading a slot that is Ready gives up its ad and starts over. Asking while it is loading or
// showing changes nothing, so the running timer is not set back. The answer comes from update()
// once the latency has passed.
void SimulatedAds::load(AdSlot& slot) {
    if (slot.state == AdSlot::State::Showing || slot.state == AdSlot::State::Loading) return;
    slot.state = AdSlot::State::Loading;
    slot.timer = tuning_[slot.network].loadLatency;
}

// Refuses, with the reason logged, when the slot is not ready or another ad is on screen. On
// success Opened is signalled before this returns, so listeners run inside the call.
bool SimulatedAds::show(AdSlot& slot) {
    const char* what = slot.kind == AdKind::Rewarded ? " rewarded video" : " interstitial";
    if (!slot.ready()) {
        engine::log("[ads] ", networkName(slot.network), what, " is not loaded");
        return false;
    }
    if (showing_) {
        engine::log("[ads] ", networkName(slot.network), what, " is not shown: another ad is on screen");
        return false;
    }
    // Looks up the shared pointer behind the reference, so that the slot stays alive while on
    // screen even if its owner lets it go.
    for (auto& weak : slots_)
        if (auto s = weak.lock(); s.get() == &slot) showing_ = s;
    const NetworkTuning& t = tuning_[slot.network];
    slot.state = AdSlot::State::Showing;
    slot.length = slot.kind == AdKind::Rewarded ? t.rewardedLength : t.interstitialLength;
    slot.timer = slot.length;
    auto& script = showScript_[int(slot.network)];
    // Each show uses up one scripted outcome of its network. With none left the ad is not cut
    // short at half time.
    slot.closeAtHalf = !script.empty() && script.front() == ShowOutcome::Skip;
    if (!script.empty()) script.pop_front();
    showingInfo_ = {slot.network, slot.kind, slot.timer, slot.length};
    ++shown_[int(slot.network)];
    engine::log("[ads] ", networkName(slot.network), what, " on screen for ", slot.length, " s");
    signal(slot, AdSlot::Signal::Opened);
    // A full-screen ad takes the app away from the player, as on a phone.
    if (runtime_) runtime_->setApplicationPaused(true);
    return true;
}

void SimulatedAds::closeShowing() {
    // An ad counts as completed only when its time has run out: a 15 second video closed after 10
    // seconds is skipped.
    if (showing_) end(*showing_, showing_->timer <= 0);
}

// The ad is taken off and its slot emptied before the signals go out, so a listener can load it
// again at once; in the Showing state load() would ignore the request. The outcome always comes
// before Closed.
void SimulatedAds::end(AdSlot& slot, bool completed) {
    auto keep = showing_;  // the slot may be released by a listener
    showing_.reset();
    slot.state = AdSlot::State::Empty;
    signal(slot, completed ? AdSlot::Signal::Completed : AdSlot::Signal::Skipped);
    signal(slot, AdSlot::Signal::Closed);
    if (runtime_) runtime_->setApplicationPaused(false);
}

void SimulatedAds::signal(AdSlot& slot, AdSlot::Signal s) {
    if (slot.listener) slot.listener(s);
}

// The argument is not used. Time comes from the runtime's unscaled clock, so slowing or stopping
// game time does not hold up a load or an ad.
void SimulatedAds::update(float) {
    const float dt = runtime_ ? runtime_->time().unscaledDeltaTime : 0;
    // The queue is swapped out before it is run, so a call that posts another does not change the
    // vector being walked; the new one waits for the next update().
    running_.swap(posted_);
    for (auto& call : running_) call();
    running_.clear();

    // Walked by index because a listener may make a slot, which can move or shrink the vector and
    // would invalidate an iterator. The locked pointer keeps the slot alive through its signal.
    for (size_t i = 0; i < slots_.size(); ++i) {
        auto slot = slots_[i].lock();
        if (!slot || slot->state != AdSlot::State::Loading) continue;
        slot->timer -= dt;
        if (slot->timer > 0) continue;
        auto& script = loadScript_[int(slot->network)];
        bool fills;
        // A scripted answer comes before the dice and draws no number, so it does not shift the
        // seed's random sequence.
        if (!script.empty()) {
            fills = script.front();
            script.pop_front();
        } else {
            // With a fill rate of 0.9 a draw of 0.42 fills and one of 0.95 does not; a rate of 0
            // never fills.
            fills = std::uniform_real_distribution<float>(0, 1)(dice_) < tuning_[slot->network].fillRate;
        }
        // Applied after the choice, so disabled ads still use up a script entry or a draw.
        fills = fills && tuning_.enabled;
        // The state is set before the signal, so a listener can call load() for a retry or find
        // the slot ready.
        slot->state = fills ? AdSlot::State::Ready : AdSlot::State::Empty;
        signal(*slot, fills ? AdSlot::Signal::Loaded : AdSlot::Signal::FailedToLoad);
    }

    if (showing_) {
        AdSlot& slot = *showing_;
        slot.timer -= dt;
        showingInfo_.remaining = std::max(0.0f, slot.timer);
        // A 15 second video scripted to be skipped ends once 7.5 seconds or less remain. Without
        // autoClose_ a finished ad stays up with 0 seconds left until closeShowing(), which then
        // counts it as completed.
        if (slot.closeAtHalf && slot.timer <= slot.length / 2)
            end(slot, false);
        else if (slot.timer <= 0 && autoClose_)
            end(slot, true);
    }
}

}  // namespace platform::ads
