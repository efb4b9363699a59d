/*
 * Drives two promo panels, one that plays videos and one that shows still pictures, through a
 * fixture that supplies a runtime, a network, a server and a device recording opened addresses. A
 * test prepares files, routes and settings first, then calls startPanel, advances time with run,
 * and reads the scene objects, the log or the opened addresses. The video panel keeps its known
 * apps in static lists, which tests fill directly or through a loading panel; the picture panel
 * works from a cached descriptor with numbered picture files. The last tests check how store
 * addresses are built and that two placeholder components switch their objects off.
 */
#include <gmock/gmock.h>

#include <set>

#include "crosspromo/load_screen_with_native_ad_zor.h"
#include "crosspromo/more_games_for_cross_promo_zor.h"
#include "crosspromo/self_cross_promo_utils.h"
#include "crosspromo/store_page.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/remote_config/remote_config.h"
#include "promo_fixture.h"

using Panel = GifCrossPromotionHandler_ZOR;
using Pelmo::SelfCrossPromo::SelfCrossPromoUtils;

namespace {

// The pointers refer to objects the runtime created, and stay null until startPanel has run.
struct VideoPanelTest : PromoFixture {
    Panel* panel = nullptr;
    engine::GameObject* promo = nullptr;
    engine::Button* button = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* title = nullptr;
    engine::Text* account = nullptr;
    platform::VideoPlayer* player = nullptr;

    // The base set-up comes first because path and ids are used right after it. The clip is 24
    // pixels wide, a width the first test looks for in the texture.
    void SetUp() override {
        PromoFixture::SetUp();
        ASSERT_TRUE(MakeTinyMp4(path("account.mp4"), 24, 12, 5, 10));
        ids->videoClipAccount = path("account.mp4");
    }
    // The panel component is added before its fields are filled, so the creation batch is closed
    // only after every reference is set.
    Panel& startPanel() {
        runtime.beginCreationBatch();
        auto& root = runtime.createObject("PromoPanel");
        promo = &runtime.createObject("Video", &root.transform());
        promo->addComponent<engine::RawImage>();
        // Starts hidden, so finding it active later proves that the panel turned it on.
        promo->setActive(false);
        player = &runtime.createObject("Player", &root.transform()).addComponent<platform::VideoPlayer>();
        button = &runtime.createObject("Play", &root.transform()).addComponent<engine::Button>();
        icon = &runtime.createObject("Icon", &root.transform()).addComponent<engine::Image>();
        title = &runtime.createObject("Title", &root.transform()).addComponent<engine::Text>();
        account = &runtime.createObject("Account", &root.transform()).addComponent<engine::Text>();
        panel = &root.addComponent<Panel>();
        panel->PromoImage = engine::Ref<engine::GameObject>(promo);
        panel->PlayBtn = button;
        panel->iconSprite = icon;
        panel->gameName = title;
        panel->accountNameText = account;
        panel->videoPlayer = player;
        runtime.endCreationBatch();
        return *panel;
    }
    // Three promoted apps whose videos are already on disk, as a finished load leaves them.
    void knownVideos(int count) {
        // Both lists grow together, so index i means the same app in imagesList and videoLinks.
        // The widths differ per app (16, 24 and 32 for three apps), which lets a test tell from an
        // icon's size which video it was taken from.
        for (int i = 0; i < count; ++i) {
            const std::string file = path("NativeGifAds_" + std::to_string(i) + ".mp4");
            ASSERT_TRUE(MakeTinyMp4(file, 16 + 8 * i, 16, 5, 10));
            Panel::imagesList.push_back({"com.maker.app" + std::to_string(i), "Game " + std::to_string(i), {}});
            Panel::videoLinks.push_back(file);
        }
    }
};

// With no known videos and no network, the maker's name fills both texts and the button leads to
// the maker's games instead of a store page.
TEST_F(VideoPanelTest, WithoutVideosOrNetworkTheAccountVideoOpensTheMakersGames) {
    network.reachability = platform::NetworkReachability::NotReachable;
    startPanel();
    run(1);
    EXPECT_EQ(account->text, "Unicorn Makers");
    EXPECT_EQ(title->text, "Unicorn Makers");
    EXPECT_TRUE(promo->activeSelf());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->currentPath(), path("account.mp4"));
    ASSERT_TRUE(promo->getComponent<engine::RawImage>()->texture);
    EXPECT_EQ(promo->getComponent<engine::RawImage>()->texture->width(), 24);
    EXPECT_FALSE(Panel::isLooding);
    button->press();
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{"http://127.0.0.1:9/more-games"}));
    // It stays on the account video.
    run(61);
    // The run of 61 outlasts two of the runs of 30 that the rotation test gives each turn, so a
    // change of video would have shown by now.
    EXPECT_EQ(player->currentPath(), path("account.mp4"));
}

// The expected id, video, title, icon size and address are all worked out from shownApp, so each
// turn checks that they agree on one app, whichever was picked.
TEST_F(VideoPanelTest, EveryTurnShowsARandomKnownAppAndItsButtonOpensThatApp) {
    knownVideos(3);
    // A fixed seed makes the picks repeatable. If the twelve picks were independent and even,
    // about 2.3 % of seeds would miss one of the three apps and fail the last check, so changing
    // how the panel draws random numbers may call for another seed.
    runtime.random().setSeed(7);
    startPanel();
    // Puts the checks at 0.5, 30.5, 60.5 and so on, clear of the moments that are whole multiples
    // of 30.
    run(0.5f);
    std::set<int> shown;
    for (int turn = 0; turn < 12; ++turn) {
        SCOPED_TRACE(turn);
        const int k = panel->shownApp();
        // These two are assertions because k indexes videoLinks below; a value out of range has to
        // end the test here.
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        shown.insert(k);
        EXPECT_EQ(panel->shownId(), "com.maker.app" + std::to_string(k));
        EXPECT_EQ(player->currentPath(), Panel::videoLinks[size_t(k)]);
        EXPECT_TRUE(promo->activeSelf());
        EXPECT_EQ(title->text, "Game " + std::to_string(k));
        // The icon is a still of the video on show, at its size.
        ASSERT_TRUE(icon->sprite);
        EXPECT_EQ(icon->sprite->texture()->width(), 16 + 8 * k);
        EXPECT_EQ(icon->sprite->texture()->format(), engine::TextureFormat::RGB24);
        // Forgets the addresses of earlier turns, so the list compared below holds just this
        // press.
        device.clear();
        button->press();
        EXPECT_EQ(openedUrls(), (std::vector<std::string>{"http://127.0.0.1:9/store/apps/details?id=com.maker.app" +
                                                          std::to_string(k)}));
        run(30);
    }
    EXPECT_EQ(shown.size(), 3u);
}

// The single known app is given the running app's own identifier before the panel starts, so every
// pick lands on it. The video is hidden, yet the button still opens that app's store page.
TEST_F(VideoPanelTest, AKnownAppWithThisAppsIdHidesTheVideo) {
    knownVideos(1);
    Panel::imagesList[0].bundleId = runtime.app().identifier;
    startPanel();
    run(0.5f);
    EXPECT_FALSE(promo->activeSelf());
    device.clear();
    button->press();
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{"http://127.0.0.1:9/store/apps/details?id=com.unicornrun.game"}));
}

// Two panels share the static lists: the first does the loading, the second only shows the result.
// The loader is created first, so its load is already under way when the visible panel starts.
TEST_F(VideoPanelTest, ThePanelWaitsForARunningLoadAndThenRotates) {
    server.route("/promo.json", {200, descriptor(1, apps(2))});
    serveMedia(apps(2));
    // Another check is running, so the load waits for it.
    network.queueAnswer({900, true});
    // The callback ignores the answer; the call is there to keep the shared connectivity check
    // busy.
    CheckInternetConnectivity_ZOR::_instance->CheckInternetConnection([](bool, platform::Ping&) {});
    runtime.beginCreationBatch();
    auto& loader = runtime.createObject("Loader").addComponent<Panel>();
    loader.SplashLoadCrossPromotion = true;
    runtime.endCreationBatch();
    startPanel();
    run(0.3f);
    // Shortly after the start the load is still held up, and the panel fills the wait with the
    // account video.
    EXPECT_TRUE(Panel::isLooding);
    EXPECT_EQ(player->currentPath(), path("account.mp4"));
    run(3);
    ASSERT_EQ(Panel::videoLinks.size(), 2u);
    EXPECT_EQ(player->currentPath(), Panel::videoLinks[size_t(panel->shownApp())]);
    // The title now comes from the served descriptor, not from knownVideos, whose titles read
    // "Game 0" and so on.
    EXPECT_EQ(title->text, "Title com.maker.app" + std::to_string(panel->shownApp()));
}

// The panel gets none of its references. It must log what is missing and still go on picking apps,
// which shownId confirms.
TEST_F(VideoPanelTest, MissingSceneReferencesAreLoggedNotFatal) {
    knownVideos(2);
    runtime.beginCreationBatch();
    auto& bare = runtime.createObject("Bare").addComponent<Panel>();
    runtime.endCreationBatch();
    // Capturing starts after the batch has closed, so the expected lines have to come from the
    // frames run below.
    engine::LogCapture log;
    run(61);
    EXPECT_TRUE(log.contains("no videoPlayer set"));
    EXPECT_TRUE(log.contains("no PlayBtn set"));
    EXPECT_TRUE(bare.shownId().starts_with("com.maker.app"));
}

TEST_F(VideoPanelTest, GifFramesAreDecodedForAnApp) {
    startPanel();
    // A two-frame GIF written by hand: 1×1 pixels, a global palette of two colours.
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                 255, 0, 0, 0, 0, 255,
                                 0x21, 0xF9, 4, 0, 10, 0, 0, 0,
                                 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
                                 0x21, 0xF9, 4, 0, 10, 0, 0, 0,
                                 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,
                                 0x3B};
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    write(path("promo.gif"), std::string(reinterpret_cast<const char*>(gif), sizeof gif));
    panel->LoadGifImage(path("promo.gif"), "com.maker.app0");
    // Loading is still pending when LoadGifImage returns; it takes some frames of the runtime to
    // finish.
    EXPECT_TRUE(panel->gifLoading());
    run(0.1f);
    EXPECT_FALSE(panel->gifLoading());
    EXPECT_EQ(panel->gifFrames().size(), 2u);
    engine::LogCapture log;
    panel->LoadGifImage(path("missing.gif"), "com.maker.app1");
    run(0.1f);
    EXPECT_FALSE(panel->gifLoading());
    // The two frames of the earlier GIF must be gone: a failed load leaves an empty list, not the
    // previous app's pictures.
    EXPECT_TRUE(panel->gifFrames().empty());
    EXPECT_TRUE(log.contains("no GIF frames for com.maker.app1"));
}

struct PicturePanelTest : PromoFixture {
    SelfCrossPromotionHandler* panel = nullptr;
    engine::Image* picture = nullptr;
    engine::Button* play = nullptr;
    engine::Button* ok = nullptr;

    // As with the video panel, the batch stays open until the picture and both buttons are
    // assigned.
    SelfCrossPromotionHandler& startPanel() {
        runtime.beginCreationBatch();
        auto& root = runtime.createObject("SelfPromo");
        picture = &runtime.createObject("Picture", &root.transform()).addComponent<engine::Image>();
        play = &runtime.createObject("Play", &root.transform()).addComponent<engine::Button>();
        ok = &runtime.createObject("Ok", &root.transform()).addComponent<engine::Button>();
        panel = &root.addComponent<SelfCrossPromotionHandler>();
        panel->PromoImage = picture;
        panel->PlayBtn = play;
        panel->OkBtn = ok;
        panel->logOn = true;
        runtime.endCreationBatch();
        return *panel;
    }
    // This path and picturePath must match the names the panel itself uses, since tests both plant
    // files there and look for the ones it wrote.
    std::string cachePath() const { return path("Pelmo_SelfCrossPromo.json"); }
    std::string picturePath(int i) const { return path("SelfCrossPromo_" + std::to_string(i) + ".png"); }
    // Has to be called before startPanel so that the setting is in place when the panel starts.
    void adsOn() { platform::RemoteConfig::of(runtime).apply(R"({"showAds": true})"); }
};

TEST_F(PicturePanelTest, AdsOffAndNotTestingShowsNothingAndAsksNothing) {
    // The descriptor is available on purpose: an empty request list then shows that the panel did
    // not ask, not that there was nothing to get.
    server.route("/self.json", {200, descriptor(1, apps(2), ".png")});
    platform::RemoteConfig::of(runtime).apply(R"({"showAds": false})");
    startPanel();
    run(3);
    EXPECT_FALSE(picture->gameObject().activeSelf());
    EXPECT_TRUE(server.received().empty());
    EXPECT_FALSE(SelfCrossPromotionHandler::_updatesChecked);
}

TEST_F(PicturePanelTest, FirstDownloadShowsOneRandomAppWithBothButtons) {
    ids->TestingInEditor = true;  // ads off, but testing
    const std::string json = descriptor(1, apps(3), ".png");
    server.route("/self.json", {200, json});
    serveMedia(apps(3), ".png");
    engine::LogCapture log;
    startPanel();
    run(2);
    EXPECT_TRUE(log.contains("SelfCrossPromo: First time file load"));
    EXPECT_TRUE(log.contains("SelfCrossPromo: data path: " + cachePath()));
    // The cache holds the downloaded text unchanged, character for character.
    EXPECT_EQ(read(cachePath()), json);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(exists(picturePath(i)));
    EXPECT_TRUE(picture->gameObject().activeSelf());
    ASSERT_TRUE(picture->sprite);
    EXPECT_EQ(picture->sprite->pixelsPerUnit(), 40);
    EXPECT_EQ(picture->sprite->texture()->width(), 8);
    EXPECT_FALSE(picture->sprite->texture()->mipmaps());
    // The pick is random, so the expected page is built from the id the panel reports. Both
    // buttons must lead to it.
    const std::string page = "http://127.0.0.1:9/store/apps/details?id=" + panel->shownId();
    play->press();
    ok->press();
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{page, page}));
    EXPECT_EQ(requests("/self.json"), 1);
}

// Version 1 with five apps is on disk and version 2 with three is on the server. Pictures 3 and 4
// must go, while 0 to 2 are fetched again although files with those names already exist.
TEST_F(PicturePanelTest, ANewerListThatShrankDeletesTheSurplusAndDownloadsTheRestAgain) {
    adsOn();
    write(cachePath(), descriptor(1, apps(5), ".png"));
    for (int i = 0; i < 5; ++i) write(picturePath(i), PromoFixture::picture());
    const std::string newer = descriptor(2, apps(3), ".png");
    server.route("/self.json", {200, newer});
    serveMedia(apps(3), ".png");
    startPanel();
    // A single step, so that what shows next comes from the cache before the update has run its
    // course.
    runtime.step(0.02f);
    // The cached picture shows at once.
    EXPECT_TRUE(picture->gameObject().activeSelf());
    run(2);
    EXPECT_EQ(read(cachePath()), newer);
    EXPECT_FALSE(exists(picturePath(3)));
    EXPECT_FALSE(exists(picturePath(4)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(exists(picturePath(i)));
        EXPECT_EQ(requests("/media/com.maker.app" + std::to_string(i) + ".png"), 1);
    }
    // The first pick was made among five apps and may have been 3 or 4; after the update it has to
    // lie within the new list.
    EXPECT_LT(panel->shownApp(), 3);
    EXPECT_EQ(panel->currentDescriptor()->Version, 2);
    EXPECT_EQ(requests("/self.json"), 1);
}

// The served list has the same version but one app fewer. Had it been taken, the cached text would
// differ and picture 1 would be gone, so both are checked.
TEST_F(PicturePanelTest, SameVersionChangesNothing) {
    adsOn();
    const std::string cached = descriptor(4, apps(2), ".png");
    write(cachePath(), cached);
    for (int i = 0; i < 2; ++i) write(picturePath(i), PromoFixture::picture());
    server.route("/self.json", {200, descriptor(4, apps(1), ".png")});
    engine::LogCapture log;
    startPanel();
    run(2);
    EXPECT_TRUE(log.contains("SelfCrossPromo: Downloaded version is not new."));
    EXPECT_EQ(read(cachePath()), cached);
    EXPECT_TRUE(exists(picturePath(1)));
    // The one request is for the descriptor; no picture is fetched.
    EXPECT_EQ(server.received().size(), 1u);
}

// Runs two panels one after the other: the first meets a descriptor whose entry has only a title,
// the second a valid descriptor with an unusable picture.
TEST_F(PicturePanelTest, BrokenDescriptorsAndPicturesAreLoggedAndLeaveTheCache) {
    adsOn();
    server.route("/self.json", {200, R"({"Version": 1, "AppsList-Android": [{"AppTitle": "A"}]})"});
    engine::LogCapture log;
    startPanel();
    run(2);
    EXPECT_TRUE(log.contains("SelfCrossPromo: Json parse error"));
    EXPECT_TRUE(log.contains("SelfCrossPromo: Error parsing downloaded descriptor file"));
    EXPECT_FALSE(exists(cachePath()));
    EXPECT_FALSE(picture->gameObject().activeSelf());

    // A picture that is not a picture: downloaded, but the panel stays hidden.
    runtime.destroy(panel->gameObject());
    // The flag is static and outlives the destroyed panel, so it is put back for the second panel
    // to check for updates afresh.
    SelfCrossPromotionHandler::_updatesChecked = false;
    server.route("/self.json", {200, descriptor(1, apps(1), ".png")});
    // Status 200 and an image type let the download itself succeed, so the failure has to come
    // from reading the picture.
    server.route("/media/com.maker.app0.png", {200, "not a png", "image/png"});
    startPanel();
    run(2);
    EXPECT_TRUE(log.contains("is not a picture that can be shown"));
    EXPECT_FALSE(picture->gameObject().activeSelf());
    // Index 0 has a file that cannot be decoded and index 7 lies beyond the one-app list; both
    // give null.
    EXPECT_EQ(SelfCrossPromoUtils::GetSprite(0), nullptr);
    EXPECT_EQ(SelfCrossPromoUtils::GetSprite(7), nullptr);
}

// No route is set for the picture, so the descriptor arrives but the picture request ends in a
// 404.
TEST_F(PicturePanelTest, AFailedPictureDownloadIsLogged) {
    adsOn();
    server.route("/self.json", {200, descriptor(1, apps(1), ".png")});
    engine::LogCapture log;
    startPanel();
    run(2);
    EXPECT_TRUE(log.contains("SelfCrossPromo: WWW error: HTTP status 404"));
    EXPECT_TRUE(log.contains("SelfCrossPromo: Failded to load image"));
    EXPECT_FALSE(picture->gameObject().activeSelf());
}

TEST(StorePage, TheStoreIdIsOnlyEverAnEncodedQueryValue) {
    // A copy of the process-wide addresses, put back at the end so that other tests see them
    // unchanged.
    auto saved = platform::ServiceAddresses::current();
    platform::ServiceAddresses::current().storePagePrefix = "https://127.0.0.1:8443/anything?id=";
    // Only the scheme, host and port of the prefix survive; its path "/anything" is replaced by
    // the store's own.
    EXPECT_EQ(StoreAppDetailsAddress("com.maker.app"), "https://127.0.0.1:8443/store/apps/details?id=com.maker.app");
    EXPECT_EQ(StoreAppDetailsAddress("a&b=c d/../../x?#%"),
              "https://127.0.0.1:8443/store/apps/details?id=a%26b%3Dc%20d%2F..%2F..%2Fx%3F%23%25");
    // Encoding goes byte by byte: the last character is two bytes in UTF-8 and becomes %C3%A9.
    EXPECT_EQ(StoreAppDetailsAddress("\n\x01\xc3\xa9"), "https://127.0.0.1:8443/store/apps/details?id=%0A%01%C3%A9");
    platform::ServiceAddresses::current().storePagePrefix = "";
    EXPECT_EQ(StoreAppDetailsAddress("com.maker.app"), "");
    // The checks above are expectations, not assertions, so this line is reached even when one of
    // them fails.
    platform::ServiceAddresses::current() = saved;
}

// One step is enough for both components to start and deactivate the objects they sit on.
TEST(PlaceholderPanels, TakeThemselvesOutWhenTheyStart) {
    engine::Runtime runtime;
    auto& more = runtime.createObject("MoreGames");
    more.addComponent<MoreGamesForCrossPromo_ZOR>();
    auto& load = runtime.createObject("NativeAd");
    load.addComponent<LoadScreenWithNativeAd_ZOR>();
    runtime.step(0.02f);
    EXPECT_FALSE(more.activeSelf());
    EXPECT_FALSE(load.activeSelf());
}

}  // namespace
