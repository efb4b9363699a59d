#pragma once
// A promotion scene on the test's device services (scripted network, fixed clock, recording
// device, a data folder of its own) and a loopback HTTP server: the ad settings holder and the
// connectivity check on one object. Media are tiny MP4 videos and PNG pictures made by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "crosspromo/gif_cross_promotion_handler_zor.h"
#include "support/mp4_maker.h"
#include "platform/config/service_addresses.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/stepping.h"
#include "platform/settings/settings.h"
#include "services/assign_ad_ids_zor.h"
#include "services/check_internet_connectivity_zor.h"
#include "support/device_services.h"
#include "support/loopback_http_server.h"
#include "support/promotion_lists.h"

struct PromoFixture : ::testing::Test {
    engine::Runtime runtime;
    testing_support::DeviceServices deviceServices{runtime};
    platform::FixedClock& clock = deviceServices.clock;
    platform::ScriptedNetwork& network = deviceServices.network;
    platform::RecordingDevice& device = deviceServices.device;
    const std::string& folder = deviceServices.folder;
    testing_support::LoopbackHttpServer& server = runtime.system<testing_support::LoopbackHttpServer>();
    AssignAdIds_ZOR* ids = nullptr;

    void SetUp() override {
        platform::ServiceAddresses::current().storePagePrefix = "http://127.0.0.1:9/store/apps/details?id=";
        testing_support::ResetPromotionLists();

        runtime.beginCreationBatch();
        auto& holder = runtime.createObject("AdsManager");
        ids = &holder.addComponent<AssignAdIds_ZOR>();
        holder.addComponent<CheckInternetConnectivity_ZOR>();
        ids->accountName = "Unicorn Makers";
        ids->moreGames = "http://127.0.0.1:9/more-games";
        ids->gifAdsDropboxLink = server.url("/promo.json");
        ids->loadingScreenLink = server.url("/self.json");
        runtime.endCreationBatch();
    }
    void TearDown() override { testing_support::ResetPromotionLists(); }

    std::string path(const std::string& name) const { return folder + "/" + name; }
    static bool exists(const std::string& p) { return std::filesystem::exists(p); }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }

    // A descriptor listing apps "com.maker.app<i>" (or the given ids) with media under /media/.
    std::string descriptor(int version, const std::vector<std::string>& appIds, const std::string& extension = ".mp4") {
        std::string json = "{\"Version\": " + std::to_string(version) + ", \"AppsList-Android\": [";
        for (size_t i = 0; i < appIds.size(); ++i) {
            if (i) json += ", ";
            json += "{\"AppTitle\": \"Title " + appIds[i] + "\", \"IconUrl\": \"" + server.url("/media/" + appIds[i] + extension) +
                    "\", \"Id\": \"" + appIds[i] + "\"}";
        }
        return json + "], \"AppsList-iOS\": []}";
    }
    static std::vector<std::string> apps(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back("com.maker.app" + std::to_string(i));
        return out;
    }
    // Serves a video (or picture) for every app id.
    void serveMedia(const std::vector<std::string>& appIds, const std::string& extension = ".mp4") {
        for (auto& app : appIds) {
            const std::string body = extension == ".mp4" ? video() : picture();
            server.route("/media/" + app + extension, {200, body, "application/octet-stream"});
        }
    }
    // A playable video of its own for each n, unlike video() and one another.
    std::string cachedVideo(int n) { return TinyMp4Bytes(folder + "/scratch-n.mp4", 16 + 2 * n, 16, 3); }
    const std::string& video() {
        if (video_.empty()) video_ = TinyMp4Bytes(folder + "/scratch.mp4");
        return video_;
    }
    static std::string picture(int width = 8, int height = 4) {
        engine::Texture2D texture(width, height, engine::TextureFormat::RGBA32, false);
        texture.fill(engine::Color(0.2f, 0.6f, 0.9f, 1));
        auto png = texture.encodeToPNG();
        return std::string(png.begin(), png.end());
    }
    // How often the server was asked for `requestPath`.
    int requests(const std::string& requestPath) const {
        int n = 0;
        for (auto& r : server.received()) n += r.path == requestPath;
        return n;
    }
    std::vector<std::string> openedUrls() const {
        std::vector<std::string> out;
        for (auto& r : device.requests())
            if (r.kind == platform::DeviceRequest::Kind::OpenUrl) out.push_back(r.text);
        return out;
    }
    void run(float secondsToRun, float dt = 0.02f) { engine::seconds(runtime, secondsToRun, dt); }

private:
    std::string video_;
};
