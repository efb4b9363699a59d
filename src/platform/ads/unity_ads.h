#pragma once
// The Unity ad network as the game calls it: initialise once, ask whether a placement is ready,
// show it with an optional result callback. Results arrive on the main thread.

#include <functional>
#include <string>

namespace platform::ads {

enum class ShowResult { Failed, Skipped, Finished };

class UnityAds {
public:
    using ResultCallback = std::function<void(ShowResult)>;
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    virtual ~UnityAds() = default;

    // The network in use: the current runtime's simulated network unless one is set.
    static UnityAds& current();
    static void setCurrent(UnityAds* network);

    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady() = 0;
    virtual bool isReady(const std::string& placement) = 0;
    virtual void show() = 0;
    virtual void show(ResultCallback callback) = 0;
    virtual void show(const std::string& placement, ResultCallback callback) = 0;
};

}  // namespace platform::ads
