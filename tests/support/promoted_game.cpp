/*
 * Sets up a game whose promotion comes from a local HTTP server and reads back what the game did
 * with it. The constructor stores the consent settings and empties the promotion lists, which the
 * destructor empties again. boot() must come next: it registers the server's answers, writes the
 * addresses and configuration files that lead to them, and only then starts the services and the
 * game. toMenu() steps the runtime on from there, after which openedUrls() and requests() filter
 * what the device and the server have recorded.
 */
#include "support/promoted_game.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/config/service_startup.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/stepping.h"
#include "platform/settings/settings.h"
#include "progression/stored_keys.h"
#include "scenes/game_scenes.h"
#include "support/mp4_maker.h"
#include "support/promotion_lists.h"

namespace testing_support {

namespace {

constexpr const char* kStorePrefix = "http://127.0.0.1:9/store/apps/details?id=";

std::string picture() {
    engine::Texture2D texture(40, 24, engine::TextureFormat::RGBA32, false);
    texture.fill(engine::Color(0.1f, 0.8f, 0.3f, 1));
    const auto png = texture.encodeToPNG();
    return std::string(png.begin(), png.end());
}

// The values are spliced into the JSON without escaping, so a title, id or URL holding a quote or
// a backslash would break the descriptor.
std::string descriptorOf(const std::string& mediaUrl) {
    return std::string(R"({"Version": 3, "AppsList-Android": [{"AppTitle": ")") + PromotedGame::kAppTitle +
           R"(", "IconUrl": ")" + mediaUrl + R"(", "Id": ")" + PromotedGame::kAppId + R"("}], "AppsList-iOS": []})";
}

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

PromotedGame::PromotedGame(engine::Runtime& rt, bool served)
    : runtime(rt), services(rt), server(rt.system<LoopbackHttpServer>()), served_(served) {
    auto& settings = platform::Settings::current();
    settings.setInt(StoredKeys::Policy, 1);
    settings.setInt(StoredKeys::PrivacyAccept, 1);
    ResetPromotionLists();
}

PromotedGame::~PromotedGame() { ResetPromotionLists(); }

void PromotedGame::paintVideoFrame(int index, int width, int height, uint8_t* rgb) {
    // Integer steps from 0 to 255: frame 0 gives 0 (red), frame 10 gives 2550 / 19 = 134, frame 19
    // gives 255 (blue). An index past 19 would wrap in the byte.
    const int blue = 255 * index / (kVideoFrames - 1);
    for (size_t p = 0; p < size_t(width) * size_t(height); ++p) {
        rgb[p * 3] = uint8_t(255 - blue);
        rgb[p * 3 + 1] = 40;
        rgb[p * 3 + 2] = uint8_t(blue);
    }
}

std::string PromotedGame::storePage(const std::string& appId) {
    return kStorePrefix + appId;
}

void PromotedGame::boot(bool window) {
    if (served_) {
        // Bytes that a test has put in `video` before boot() are served as they are.
        if (video.empty())
            video = Mp4Bytes(folder + "/made.mp4", kVideoWidth, kVideoHeight, kVideoFrames, kVideoFps, paintVideoFrame);
        EXPECT_FALSE(video.empty()) << "no MPEG-4 encoder";
        // A test's own descriptor replaces only this answer; /self.json below keeps the built one,
        // with the picture as its media.
        server.route("/promo.json", {200, descriptor.empty() ? descriptorOf(server.url("/media/skyrace.mp4")) : descriptor});
        server.route("/media/skyrace.mp4", {200, video, "video/mp4"});
        server.route("/self.json", {200, descriptorOf(server.url("/media/skyrace.png"))});
        server.route("/media/skyrace.png", {200, picture(), "image/png"});
        // Both files have to be on disk before startServices() below, which is given the path of
        // this one.
        write(folder + "/addresses.json", std::string(R"({"ping_target": ")") + DeviceServices::kPingTarget +
                                              R"(", "promo_descriptor": ")" +
                                              server.url("/promo.json") + R"(", "promo_self": ")" +
                                              server.url("/self.json") + R"(", "store_page_prefix": ")" + kStorePrefix +
                                              R"(", "more_games": "http://127.0.0.1:9/more-games", "privacy_policy": "http://127.0.0.1:9/privacy"})");
        write(folder + "/remote_config.json", R"({"showAds": true})");
    }
    platform::startServices(runtime, {folder + "/addresses.json", "", false, window, defaultAssetsFolder() + "/icons"});
    bootGame(runtime, defaultAssetsFolder());
}

void PromotedGame::toMenu() {
    // Gives up after 400 steps, 20 virtual seconds, without reporting it; a test that depends on
    // the menu notices only through its own checks.
    for (int i = 0; i < 400 && runtime.scenes().activeSceneName() != "Gameplay"; ++i) runtime.step(0.05f);
    engine::frames(runtime, 2, 0.05f);
}

std::vector<std::string> PromotedGame::openedUrls() const {
    std::vector<std::string> out;
    for (auto& r : device.requests())
        if (r.kind == platform::DeviceRequest::Kind::OpenUrl) out.push_back(r.text);
    return out;
}

int PromotedGame::requests(const std::string& path) const {
    int n = 0;
    // The comparison adds 1 for an exact match, so the clip and the picture are counted apart.
    for (auto& r : server.received()) n += r.path == path;
    return n;
}

}  // namespace testing_support
