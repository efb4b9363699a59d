// The promotion in the real scenes: the loading screen loads the promoted apps from a loopback
// server and the menu's video panel shows one of them; with no addresses (as shipped) the panel
// shows the maker's own account video and contacts nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "crosspromo/gif_cross_promotion_handler_zor.h"
#include "crosspromo/gif_cross_promotion_utils_zor.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/press_button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/video/video_player.h"
#include "scenes/asset_reader.h"
#include "scenes/game_scenes.h"
#include "services/assign_ad_ids_zor.h"
#include "support/mp4_maker.h"
#include "support/promoted_game.h"

namespace {

using testing_support::PromotedGame;

constexpr const char* kPanel = "Canvas/MainMenu/Menu/CrossPromo";

struct MenuPanel {
    GifCrossPromotionHandler_ZOR* handler = nullptr;
    platform::VideoPlayer* player = nullptr;
    engine::RawImage* video = nullptr;
    engine::Text* title = nullptr;
    engine::Text* account = nullptr;
    engine::Image* icon = nullptr;

    explicit MenuPanel(engine::Runtime& rt) {
        engine::GameObject* panel = rt.find(kPanel);
        if (!panel) return;
        handler = panel->getComponent<GifCrossPromotionHandler_ZOR>();
        player = panel->getComponent<platform::VideoPlayer>();
        auto part = [&](const char* name) { return &panel->transform().find(name)->gameObject(); };
        video = part("Screen/PromoImage")->getComponent<engine::RawImage>();
        title = part("GameName")->getComponent<engine::Text>();
        account = part("AccountName")->getComponent<engine::Text>();
        icon = part("Icon")->getComponent<engine::Image>();
    }
};

TEST(PromoScene, TheMenuPanelPlaysAServedAppsVideoWithItsTitleAndOpensItsStorePage) {
    engine::Runtime rt;
    PromotedGame game(rt);
    game.boot();

    // The picture card of the loading screen shows the served app while the bar fills.
    engine::seconds(rt, 3, 0.05f);
    engine::GameObject* picture = rt.find("Canvas/LoadingScreen/SelfPromo/PromoImage");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->activeSelf());
    ASSERT_TRUE(picture->getComponent<engine::Image>()->sprite);
    EXPECT_EQ(picture->getComponent<engine::Image>()->sprite->texture()->width(), 40);
    ASSERT_TRUE(engine::pressButton(rt, "Canvas/LoadingScreen/SelfPromo/PromoImage/OkBtn"));
    EXPECT_EQ(game.openedUrls(), std::vector<std::string>{PromotedGame::storePage(PromotedGame::kAppId)});

    game.toMenu();
    ASSERT_EQ(GifCrossPromotionHandler_ZOR::videoLinks.size(), 1u);
    EXPECT_EQ(GifCrossPromotionHandler_ZOR::videoLinks[0],
              Pelmo::SelfCrossPromo::GifCrossPromotionUtils_ZOR::GetGifImagePath(0, game.folder));
    engine::seconds(rt, 0.5f, 0.05f);

    MenuPanel panel(rt);
    ASSERT_NE(panel.handler, nullptr);
    ASSERT_NE(panel.player, nullptr);
    EXPECT_TRUE(panel.player->isPrepared());
    EXPECT_EQ(panel.player->currentPath(), GifCrossPromotionHandler_ZOR::videoLinks[0]);
    EXPECT_EQ(panel.player->width(), PromotedGame::kVideoWidth);
    EXPECT_EQ(panel.title->text, PromotedGame::kAppTitle);
    EXPECT_EQ(panel.account->text, AssignAdIds_ZOR::instance->accountName);
    ASSERT_TRUE(panel.icon->sprite);
    EXPECT_EQ(panel.icon->sprite->texture()->width(), PromotedGame::kVideoWidth);

    // The panel shows the player's texture, and it changes as the video plays.
    ASSERT_EQ(panel.video->texture, panel.player->targetTexture);
    const uint64_t version = panel.video->texture->version();
    const float red = panel.video->texture->getPixel(4, 4).r;
    engine::seconds(rt, 0.5f, 0.05f);
    EXPECT_GT(panel.video->texture->version(), version);
    EXPECT_LT(panel.video->texture->getPixel(4, 4).r, red - 0.1f) << "red fades as the clip plays";

    game.device.clear();
    ASSERT_TRUE(engine::pressButton(rt, std::string(kPanel) + "/PlayBtn"));
    EXPECT_EQ(game.openedUrls(), std::vector<std::string>{PromotedGame::storePage(PromotedGame::kAppId)});
    EXPECT_EQ(game.requests("/promo.json"), 1);
    EXPECT_EQ(game.requests("/media/skyrace.mp4"), 1);
}

// A served video that switches to a larger resolution half way plays on in the menu at its first
// size (it used to overflow the frame buffer sized when it was opened).
TEST(PromoScene, AVideoThatChangesResolutionPlaysOnAtItsFirstSize) {
    engine::Runtime rt;
    PromotedGame game(rt);
    game.video = ResizingVideoBytes(game.folder + "/made.m4v", 32, 16, 320, 240, 10);
    game.boot();
    game.toMenu();
    MenuPanel panel(rt);
    ASSERT_NE(panel.player, nullptr);
    engine::LogCapture log;
    engine::seconds(rt, 20, 0.05f);
    EXPECT_TRUE(panel.player->isPlaying());
    EXPECT_EQ(panel.player->currentPath(), GifCrossPromotionHandler_ZOR::videoLinks.at(0));
    EXPECT_EQ(panel.video->texture->width(), 32);
    EXPECT_EQ(panel.video->texture->height(), 16);
    EXPECT_TRUE(log.contains("the stream changed from 32x16 to 320x240"));
}

// A descriptor of 30 apps keeps only the first ten; a video that cannot be played or is empty is
// removed, and the kept videos stay within the room the cache is given.
TEST(PromoScene, PromotionDownloadsAreCappedAndUnplayableOnesRemoved) {
    engine::Runtime rt;
    PromotedGame game(rt);
    std::string apps;
    for (int i = 0; i < 30; ++i) {
        const std::string path = "/media/app" + std::to_string(i) + ".mp4";
        apps += std::string(i ? "," : "") + R"({"AppTitle": "App )" + std::to_string(i) + R"(", "IconUrl": ")" +
                game.server.url(path) + R"(", "Id": "com.other.app)" + std::to_string(i) + R"("})";
        const std::string body = i == 1 ? "not a video" : i == 2 ? "" : TinyMp4Bytes(game.folder + "/made.mp4", 16, 16, 3);
        game.server.route(path, {200, body, "video/mp4"});
    }
    game.descriptor = R"({"Version": 7, "AppsList-Android": [)" + apps + "]}";
    engine::LogCapture log;
    game.boot();
    auto* loader = rt.findObjectOfType<GifCrossPromotionHandler_ZOR>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->SplashLoadCrossPromotion);
    const uint64_t videoBytes = TinyMp4Bytes(game.folder + "/made.mp4", 16, 16, 3).size();
    loader->MaxCacheBytes = videoBytes * 6 + videoBytes / 2;
    game.toMenu();

    EXPECT_EQ(GifCrossPromotionHandler_ZOR::videoLinks.size(), 6u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(game.requests("/media/app" + std::to_string(i) + ".mp4"), i < 10 ? 1 : 0) << i;
    namespace fs = std::filesystem;
    for (int i : {1, 2}) EXPECT_FALSE(fs::exists(game.folder + "/NativeGifAds_" + std::to_string(i) + ".mp4")) << i;
    uint64_t kept = 0;
    for (const auto& entry : fs::directory_iterator(game.folder))
        if (entry.path().filename().string().rfind("NativeGifAds_", 0) == 0) kept += entry.file_size();
    EXPECT_LE(kept, loader->MaxCacheBytes);
    EXPECT_TRUE(log.contains("20 apps more than the 10 kept"));
    EXPECT_TRUE(log.contains("cannot be played; removed"));
    EXPECT_TRUE(log.contains("does not fit the cache; removed") || log.contains("is not downloaded"));
}

TEST(PromoScene, ShownAgainAfterARunThePanelGoesOnPlaying) {
    engine::Runtime rt;
    PromotedGame game(rt);
    game.boot();
    game.toMenu();
    engine::seconds(rt, 0.5f, 0.05f);
    MenuPanel panel(rt);
    ASSERT_NE(panel.player, nullptr);
    engine::GameObject& menu = *rt.find("Canvas/MainMenu/Menu");

    menu.setActive(false);
    engine::seconds(rt, 1, 0.05f);
    EXPECT_FALSE(panel.player->isPlaying());
    menu.setActive(true);
    engine::seconds(rt, 0.3f, 0.05f);
    EXPECT_TRUE(panel.player->isPlaying());
    EXPECT_EQ(panel.player->currentPath(), GifCrossPromotionHandler_ZOR::videoLinks.at(0));
    EXPECT_EQ(panel.title->text, PromotedGame::kAppTitle);
}

TEST(PromoScene, WithNoAddressesThePanelPlaysTheMakersAccountVideoAndContactsNothing) {
    engine::Runtime rt;
    PromotedGame game(rt, /*served=*/false);
    game.boot();
    game.toMenu();
    engine::seconds(rt, 0.5f, 0.05f);

    MenuPanel panel(rt);
    ASSERT_NE(panel.player, nullptr);
    const AssignAdIds_ZOR& ids = *AssignAdIds_ZOR::instance;
    EXPECT_FALSE(ids.accountName.empty());
    EXPECT_TRUE(panel.player->isPrepared()) << ids.videoClipAccount;
    EXPECT_EQ(panel.player->currentPath(), ids.videoClipAccount);
    EXPECT_EQ(panel.title->text, ids.accountName);
    EXPECT_TRUE(panel.icon->sprite) << ids.accountIcon;
    EXPECT_EQ(panel.video->texture, panel.player->targetTexture);
    EXPECT_TRUE(GifCrossPromotionHandler_ZOR::videoLinks.empty());
    EXPECT_FALSE(rt.find("Canvas/LoadingScreen/SelfPromo/PromoImage"));  // the loading scene is gone

    ASSERT_TRUE(engine::pressButton(rt, std::string(kPanel) + "/PlayBtn"));
    EXPECT_TRUE(game.openedUrls().empty()) << "no page of other games is configured";
    EXPECT_TRUE(game.server.received().empty());
}

// Two promoted apps; the kept video of one is damaged on disk after the download checked it (a
// truncated file). That app is left out of the rotation and its file removed, and at every turn
// the button opens the store page of the app whose title is on show.
TEST(PromoScene, AnUnplayableVideoIsSkippedAndTheButtonOpensTheAppOnShow) {
    engine::Runtime rt;
    PromotedGame game(rt);
    game.boot();
    game.server.route("/media/reddash.mp4", {200, game.video, "video/mp4"});
    game.server.route("/promo.json",
                      {200, R"({"Version": 3, "AppsList-Android": [)"
                            R"({"AppTitle": "Red Dash", "IconUrl": ")" + game.server.url("/media/reddash.mp4") +
                                R"(", "Id": "com.rainbowhoof.reddash"},)"
                                R"({"AppTitle": ")" + std::string(PromotedGame::kAppTitle) + R"(", "IconUrl": ")" +
                                game.server.url("/media/skyrace.mp4") + R"(", "Id": ")" + PromotedGame::kAppId +
                                R"("}], "AppsList-iOS": []})"});
    for (int i = 0; i < 400 && GifCrossPromotionHandler_ZOR::videoLinks.size() < 2; ++i) rt.step(0.05f);
    ASSERT_EQ(GifCrossPromotionHandler_ZOR::videoLinks.size(), 2u) << "both files downloaded";
    ASSERT_NE(rt.scenes().activeSceneName(), "Gameplay") << "the menu came before the downloads";
    const std::string damaged = Pelmo::SelfCrossPromo::GifCrossPromotionUtils_ZOR::GetGifImagePath(0, game.folder);
    std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);

    engine::LogCapture log;
    game.toMenu();
    MenuPanel panel(rt);
    ASSERT_NE(panel.title, nullptr);
    for (int turn = 0; turn < 6; ++turn) {
        engine::seconds(rt, turn == 0 ? 1 : 30, 0.05f);
        SCOPED_TRACE("turn " + std::to_string(turn));
        EXPECT_EQ(panel.title->text, PromotedGame::kAppTitle);
        game.device.clear();
        ASSERT_TRUE(engine::pressButton(rt, std::string(kPanel) + "/PlayBtn"));
        EXPECT_EQ(game.openedUrls(), std::vector<std::string>{PromotedGame::storePage(PromotedGame::kAppId)});
    }
    EXPECT_TRUE(log.contains("the video of com.rainbowhoof.reddash cannot be played; it is left out"));
    EXPECT_EQ(GifCrossPromotionHandler_ZOR::videoLinks.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(damaged)) << "the next start downloads it again";
}

// The descriptor's server answers only after the loading screen has given way to the menu: the
// download goes on there, the menu's panel stops waiting once it ends, and the late descriptor is
// kept and shown.
TEST(PromoScene, ADescriptorThatArrivesAfterTheLoadingScreenIsUsed) {
    engine::Runtime rt;
    PromotedGame game(rt);
    game.boot();
    game.server.route("/promo.json",
                      {200,
                       R"({"Version": 3, "AppsList-Android": [{"AppTitle": ")" + std::string(PromotedGame::kAppTitle) +
                           R"(", "IconUrl": ")" + game.server.url("/media/skyrace.mp4") + R"(", "Id": ")" +
                           PromotedGame::kAppId + R"("}], "AppsList-iOS": []})",
                       "application/json", true, 2500});
    game.toMenu();
    ASSERT_EQ(rt.scenes().activeSceneName(), "Gameplay");
    ASSERT_EQ(game.requests("/promo.json"), 1);
    ASSERT_TRUE(GifCrossPromotionHandler_ZOR::videoLinks.empty()) << "the answer came before the menu";
    EXPECT_TRUE(GifCrossPromotionHandler_ZOR::isLooding);

    // The server answers in its own (wall-clock) time; the game steps on meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (GifCrossPromotionHandler_ZOR::videoLinks.empty() && std::chrono::steady_clock::now() < until) {
        rt.step(0.05f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(GifCrossPromotionHandler_ZOR::videoLinks.size(), 1u);
    EXPECT_FALSE(GifCrossPromotionHandler_ZOR::isLooding);
    EXPECT_TRUE(Pelmo::SelfCrossPromo::GifCrossPromotionUtils_ZOR::ConfigFileExists(game.folder));
    engine::seconds(rt, 0.5f, 0.05f);
    MenuPanel panel(rt);
    ASSERT_NE(panel.title, nullptr);
    EXPECT_EQ(panel.title->text, PromotedGame::kAppTitle);
    game.device.clear();
    ASSERT_TRUE(engine::pressButton(rt, std::string(kPanel) + "/PlayBtn"));
    EXPECT_EQ(game.openedUrls(), std::vector<std::string>{PromotedGame::storePage(PromotedGame::kAppId)});
}

// The network goes away after the connectivity check answered and before the descriptor download
// starts: the loader falls back on what an earlier start kept, as it does when the check finds no
// network, and the menu's panel shows the kept app instead of waiting for ever.
TEST(PromoScene, ANetworkLostBeforeTheDownloadFallsBackOnTheKeptPromotion) {
    engine::Runtime rt;
    PromotedGame game(rt);
    game.video = Mp4Bytes(game.folder + "/made.mp4", PromotedGame::kVideoWidth, PromotedGame::kVideoHeight,
                          PromotedGame::kVideoFrames, PromotedGame::kVideoFps, PromotedGame::paintVideoFrame);
    using Pelmo::SelfCrossPromo::GifCrossPromotionUtils_ZOR;
    std::ofstream(GifCrossPromotionUtils_ZOR::GetGifImagePath(0, game.folder), std::ios::binary) << game.video;
    std::ofstream(GifCrossPromotionUtils_ZOR::GetSettingsFilePath(game.folder))
        << R"({"Version": 3, "AppsList-Android": [{"AppTitle": ")" << PromotedGame::kAppTitle
        << R"(", "IconUrl": "http://127.0.0.1:9/media/skyrace.mp4", "Id": ")" << PromotedGame::kAppId
        << R"("}], "AppsList-iOS": []})";
    game.network.defaultAnswer = {60, true};  // fast enough for a download, slow enough to step into
    game.boot();
    for (int i = 0; i < 100 && game.network.pinged().empty(); ++i) rt.step(0.01f);
    ASSERT_FALSE(game.network.pinged().empty()) << "the connectivity check runs";
    game.network.reachability = platform::NetworkReachability::NotReachable;
    game.toMenu();
    engine::seconds(rt, 1, 0.05f);

    EXPECT_FALSE(GifCrossPromotionHandler_ZOR::isLooding);
    ASSERT_EQ(GifCrossPromotionHandler_ZOR::videoLinks.size(), 1u);
    MenuPanel panel(rt);
    ASSERT_NE(panel.title, nullptr);
    EXPECT_EQ(panel.title->text, PromotedGame::kAppTitle);
    EXPECT_EQ(game.requests("/promo.json"), 0);
}

// The content folder of the game with promo.json replaced.
std::string assetsWithPromo(const std::string& folder, const std::string& promoJson) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy(defaultAssetsFolder(), folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder + "/promo.json") << promoJson;
    return folder;
}

TEST(PromoScene, BrokenPromotionContentIsNamedOrLoggedAndNeverCrashes) {
    engine::Runtime rt;
    PromotedGame game(rt, /*served=*/false);
    const std::string assets = game.folder + "/assets";

    // A missing field stops the build with the file and the field named.
    assetsWithPromo(assets, R"({"account": {"name": "A", "video": "promo_account.mp4"},
        "menuPanel": {"button": "Play"}, "picturePanel": {"install": "Install", "ok": "OK"}, "logOn": false})");
    try {
        bootGame(rt, assets);
        FAIL() << "a promo.json without the account's icon was taken";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("promo.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'icon'"), std::string::npos) << e.what();
    }

    // A media file that is not there is logged; the panel shows the account without its video.
    engine::Runtime second;
    assetsWithPromo(assets, R"({"account": {"name": "A", "video": "gone.mp4", "icon": "gone.png"},
        "menuPanel": {"button": "Play"}, "picturePanel": {"install": "Install", "ok": "OK"}, "logOn": false})");
    engine::LogCapture log;
    second.app().persistentDataPath = game.folder;
    bootGame(second, assets);
    for (int i = 0; i < 400 && second.scenes().activeSceneName() != "Gameplay"; ++i) second.step(0.05f);
    engine::seconds(second, 0.5f, 0.05f);
    MenuPanel panel(second);
    ASSERT_NE(panel.player, nullptr);
    EXPECT_TRUE(panel.player->failed());
    EXPECT_EQ(panel.title->text, "A");
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) { return line.find("gone.mp4 is missing") != std::string::npos; }));
}

}  // namespace
