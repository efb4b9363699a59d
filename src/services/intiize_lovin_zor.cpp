/*
 * Starts AppLovin, queues its first rewarded and ordinary interstitials, and then reacts to the
 * event strings the listener delivers. Each event passes through onAppLovinEventReceived, which
 * matches it by substring, messages the static callback object of the rewarded or the interstitial
 * requester, and loads a replacement ad.
 */
#include "services/intiize_lovin_zor.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "platform/ads/applovin.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "services/assign_ad_ids_zor.h"
#include "services/interstitial_based_items_unlocking_zor.h"
#include "services/watch_rewarded_video_ad_zor.h"

void IntiizeLovin_ZOR::Start() {
    auto& lovin = platform::ads::AppLovin::current();
    // The key has to be in place before the SDK initializes, and the SDK has to be started before
    // ads are requested.
    lovin.setSdkKey(AssignAdIds_ZOR::_lovinid);
    lovin.initializeSdk();
    lovin.loadRewardedInterstitial();
    lovin.setListener([self = engine::Ref<IntiizeLovin_ZOR>(this)](const std::string& ev) {
        if (self) self->onAppLovinEventReceived(ev);
    });
    lovin.preloadInterstitial();
}

// "REWARDAPPROVEDINFO|amount|currency": the amount a decimal number and a third field present.
bool IntiizeLovin_ZOR::IsRewardApproval(const std::string& ev) {
    std::vector<std::string_view> fields;
    std::string_view rest(ev);
    // Each round cuts off the text before the next bar; the remainder after the last bar is pushed
    // below. "REWARDAPPROVEDINFO|10|Gold" gives three fields. The views point into ev and live
    // only as long as it does.
    for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1))
        fields.push_back(rest.substr(0, bar));
    fields.push_back(rest);
    if (fields.size() < 3 || fields[1].empty()) return false;
    double amount = 0;
    auto [end, error] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), amount);
    // The number must fill its field: "10" passes, while "10x" stops parsing at the x and is
    // rejected.
    return error == std::errc() && end == fields[1].data() + fields[1].size();
}

void IntiizeLovin_ZOR::onAppLovinEventReceived(const std::string& ev) {
    // Done before any matching, so sound resumes on every event, including a malformed reward.
    engine::AudioListener::setPause(false);
    auto& lovin = platform::ads::AppLovin::current();
    auto reply = [this](const engine::Ref<engine::GameObject>& target, const char* message) {
        if (engine::GameObject* object = target.get()) runtime().sendMessage(*object, message);
    };
    // Tested before the failure strings, so one event can produce a payment or a failure reply,
    // not both.
    if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
        if (!IsRewardApproval(ev)) {
            engine::log("IntiizeLovin_ZOR: reward event '", ev, "' is malformed; nothing paid");
            return;
        }
        // Queues the next rewarded ad before the requester is told about this one.
        lovin.loadRewardedInterstitial();
        reply(WatchRewardedVideoAd_ZOR::callBackObject, "VideoWatches");
    } else if (ev.find("VIDEOSTOPPED") != std::string::npos || ev.find("LOADFAILED") != std::string::npos) {
        reply(WatchRewardedVideoAd_ZOR::callBackObject, "RewardedVideoFailed");
    }
    if (ev.find("HIDDENINTER") != std::string::npos) {
        reply(InterstitialBasedItemsUnlocking_ZOR::callBackObjectForInter, "AdWatched");
        lovin.preloadInterstitial();
    }
    if (ev == "LOADEDINTER") return;
    // Unlike the substring test above, the reload needs the event to be exactly this string.
    if (ev == "LOADFAILED") lovin.loadRewardedInterstitial();
}
