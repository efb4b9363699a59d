#pragma once
// A scene with the whole ad layer on the test's device services (scripted network, fixed clock,
// empty store, recording device, a data folder of its own) and simulated ad networks.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/ads/simulated_ads.h"
#include "platform/engine/game_object.h"
#include "platform/engine/stepping.h"
#include "platform/remote_config/remote_config.h"
#include "platform/settings/settings.h"
#include "services/ad_services.h"
#include "services/ads_caller_zor.h"
#include "services/assign_ad_ids_zor.h"
#include "services/check_internet_connectivity_zor.h"
#include "services/interstitial_based_items_unlocking_zor.h"
#include "services/intiize_lovin_zor.h"
#include "services/intitialize_admob_ads_zor.h"
#include "services/watch_rewarded_video_ad_zor.h"
#include "support/device_services.h"

// Counts the replies that reach its object.
class ReplyRecorder : public engine::Cloneable<ReplyRecorder> {
public:
    ReplyRecorder() {
        method<&ReplyRecorder::VideoWatches>("VideoWatches");
        method<&ReplyRecorder::RewardedVideoFailed>("RewardedVideoFailed");
        method<&ReplyRecorder::AdWatched>("AdWatched");
    }
    void VideoWatches() { ++counts["VideoWatches"]; }
    void RewardedVideoFailed() { ++counts["RewardedVideoFailed"]; }
    void AdWatched() { ++counts["AdWatched"]; }
    std::map<std::string, int> counts;
};

struct ServicesFixture : ::testing::Test {
    engine::Runtime runtime;
    testing_support::DeviceServices deviceServices{runtime};
    platform::FixedClock& clock = deviceServices.clock;
    platform::ScriptedNetwork& network = deviceServices.network;
    platform::RecordingDevice& device = deviceServices.device;
    const std::filesystem::path dataFolder = deviceServices.folder;
    platform::ads::SimulatedAds& ads = platform::ads::SimulatedAds::of(runtime);

    engine::GameObject* services = nullptr;
    AssignAdIds_ZOR* ids = nullptr;
    AdsCaller_ZOR* adCaller = nullptr;

    void SetUp() override {
        platform::ads::AdsTuning tuning;
        for (auto& n : tuning.networks) n = {1.0f, 1.0f, 4.0f, 10.0f, 1, "Reward"};
        ads.configure(tuning);
    }

    // The services object as the first scene holds it; `configure` sets scene values first.
    template <class Configure>
    void start(Configure configure) {
        runtime.beginCreationBatch();
        services = &runtime.createObject("AdsManager");
        ids = &AddAdServices(*services);
        adCaller = ids->adCaller.get();
        ids->admobBanner = "banner-unit";
        ids->admobInterstial = "inter-unit";
        ids->admobRewarded = "rewarded-unit";
        ids->unityId = "unity-game";
        ids->LovinID = "lovin-key";
        configure(*ids);
        runtime.endCreationBatch();
    }
    void start() {
        start([](AssignAdIds_ZOR&) {});
    }
    void showAds(bool on) {
        platform::RemoteConfig::of(runtime).apply(on ? R"({"showAds": true})" : R"({"showAds": false})");
    }
    ReplyRecorder& requester(const std::string& name = "Requester") {
        return runtime.createObject(name).addComponent<ReplyRecorder>();
    }
    bool toasted(const std::string& text) const {
        for (auto& r : device.requests())
            if (r.kind == platform::DeviceRequest::Kind::Toast && r.text == text) return true;
        return false;
    }
    // The network on screen right now ("" when none).
    std::string onScreen() const { return ads.showing() ? platform::ads::networkName(ads.showing()->network) : ""; }
    // Lets every network fill (a load takes 1 s).
    void loadEverything() { engine::seconds(runtime, 1.1f); }
    void closeAd() {
        while (ads.showing()) engine::frames(runtime, 1);
    }
};
