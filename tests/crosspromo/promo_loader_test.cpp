/*
 * Runs the promotion loader from start to finish against a loopback server and a scripted network,
 * and checks what it leaves behind. A test prepares the cached descriptor and videos, the served
 * routes and the network's answers, then calls startLoader and steps the runtime. Results are read
 * from the Loader's static lists and isLooding flag, the files in the data folder, the log and the
 * server's request record. The cases cover fresh, unchanged and newer descriptors, and the
 * fallbacks when the network or a download fails.
 */
#include <gmock/gmock.h>

#include "crosspromo/gif_cross_promotion_utils_zor.h"
#include "platform/engine/log.h"
#include "promo_fixture.h"

using Loader = GifCrossPromotionHandler_ZOR;
using Pelmo::SelfCrossPromo::GifCrossPromotionUtils_ZOR;

namespace {

struct PromoLoaderTest : PromoFixture {
    Loader* loader = nullptr;

    // The loader's fields are set inside the creation batch, so they are in place before the batch
    // ends. Call it after the cache, routes and network are set up. The reference stays usable
    // until the object is destroyed.
    Loader& startLoader() {
        runtime.beginCreationBatch();
        loader = &runtime.createObject("LoadingPromo").addComponent<Loader>();
        loader->SplashLoadCrossPromotion = true;
        loader->logOn = true;
        runtime.endCreationBatch();
        return *loader;
    }
    // File names are spelled out here and not taken from the loader's helpers, so a changed name,
    // which would orphan files already cached, shows up as a failure.
    std::string cachePath() const { return path("Pelmo_GifData.json"); }
    std::string videoPath(int i) const { return path("NativeGifAds_" + std::to_string(i) + ".mp4"); }
    void cache(const std::string& json) { write(cachePath(), json); }
};

TEST_F(PromoLoaderTest, FilePathsSitInTheDataFolder) {
    EXPECT_EQ(GifCrossPromotionUtils_ZOR::GetSettingsFilePath(folder), cachePath());
    EXPECT_EQ(GifCrossPromotionUtils_ZOR::GetGifImagePath(3, folder), videoPath(3));
    EXPECT_FALSE(GifCrossPromotionUtils_ZOR::ConfigFileExists(folder));
    cache("{}");
    EXPECT_TRUE(GifCrossPromotionUtils_ZOR::ConfigFileExists(folder));
}

TEST_F(PromoLoaderTest, FirstStartCachesTheDescriptorAndDownloadsEveryVideo) {
    const std::string json = descriptor(3, apps(2));
    server.route("/promo.json", {200, json});
    serveMedia(apps(2));
    engine::LogCapture log;
    startLoader();
    // One short step only starts the load; isLooding must be seen set before the longer run clears
    // it.
    runtime.step(0.01f);
    EXPECT_TRUE(Loader::isLooding);
    run(2);
    EXPECT_FALSE(Loader::isLooding);
    EXPECT_EQ(read(cachePath()), json);  // byte for byte
    EXPECT_EQ(read(videoPath(0)), video());
    EXPECT_EQ(read(videoPath(1)), video());
    ASSERT_EQ(Loader::imagesList.size(), 2u);
    EXPECT_EQ(Loader::imagesList[1].bundleId, "com.maker.app1");
    EXPECT_EQ(Loader::imagesList[1].name, "Title com.maker.app1");
    // Links are the local files, in the order of the apps, not the addresses they came from.
    EXPECT_EQ(Loader::videoLinks, (std::vector<std::string>{videoPath(0), videoPath(1)}));
    EXPECT_TRUE(log.contains("Gif Ads: Descriptor downloaded"));
    EXPECT_TRUE(log.contains("NativeAds: First time file load"));
    EXPECT_TRUE(log.contains("List size 2"));
}

TEST_F(PromoLoaderTest, SameVersionIsNotWrittenButMissingVideosAreFetched) {
    const std::string cached = descriptor(3, apps(2));
    cache(cached);
    // Only app 0 has its video on disk. It is 16 pixels wide while the served one is 32, so an
    // unwanted second download would change the bytes.
    write(videoPath(0), cachedVideo(0));
    // The same version again, written differently: the cached text stays.
    server.route("/promo.json", {200, descriptor(3, apps(2)) + "\n\n"});
    serveMedia(apps(2));
    engine::LogCapture log;
    startLoader();
    run(2);
    EXPECT_EQ(read(cachePath()), cached);
    EXPECT_TRUE(log.contains("NativeAds: Downloaded version is not new."));
    // Videos are judged one by one: the file present is not requested, the missing one is
    // requested once.
    EXPECT_EQ(requests("/media/com.maker.app0.mp4"), 0);
    EXPECT_EQ(requests("/media/com.maker.app1.mp4"), 1);
    EXPECT_EQ(read(videoPath(0)), cachedVideo(0));
    EXPECT_EQ(read(videoPath(1)), video());
    EXPECT_EQ(Loader::videoLinks.size(), 2u);
}

TEST_F(PromoLoaderTest, NewerVersionDeletesTheVideosAndDownloadsEveryKeptApp) {
    cache(descriptor(3, apps(2)));
    write(videoPath(0), "old video 0");
    write(videoPath(1), "old video 1");
    write(videoPath(2), "beyond the new list");
    const std::string newer = descriptor(4, apps(2));
    server.route("/promo.json", {200, newer});
    serveMedia(apps(2));
    startLoader();
    run(2);
    EXPECT_EQ(read(cachePath()), newer);
    EXPECT_EQ(loader->currentDescriptor()->Version, 4);
    EXPECT_EQ(requests("/media/com.maker.app0.mp4"), 1);
    EXPECT_EQ(requests("/media/com.maker.app1.mp4"), 1);
    EXPECT_EQ(read(videoPath(0)), video());
    EXPECT_EQ(read(videoPath(1)), video());
    EXPECT_EQ(read(videoPath(2)), "beyond the new list");  // only 0 to AppsCount - 1 go
    EXPECT_EQ(Loader::videoLinks.size(), 2u);
}

TEST_F(PromoLoaderTest, ThisAppItselfIsLeftOutAndTheOthersMoveUp) {
    // The running app sits in the middle, so leaving it out shifts the one after it: app2 is third
    // in the descriptor but second in Items, and its video is stored under number 1.
    const std::vector<std::string> listed = {"com.maker.app0", runtime.app().identifier, "com.maker.app2"};
    server.route("/promo.json", {200, descriptor(1, listed)});
    serveMedia({"com.maker.app0", "com.maker.app2"});
    // Gives app2 a video unlike app0's, so the bytes under number 1 show whose video landed there.
    server.route("/media/com.maker.app2.mp4", {200, cachedVideo(2), "video/mp4"});
    startLoader();
    run(2);
    EXPECT_EQ(loader->currentDescriptor()->AppsCount, 3);
    ASSERT_EQ(loader->currentDescriptor()->Items.size(), 2u);
    ASSERT_EQ(Loader::imagesList.size(), 2u);
    EXPECT_EQ(Loader::imagesList[1].bundleId, "com.maker.app2");
    EXPECT_EQ(read(videoPath(1)), cachedVideo(2));
    EXPECT_FALSE(exists(videoPath(2)));
    EXPECT_EQ(requests("/media/" + runtime.app().identifier + ".mp4"), 0);
}

TEST_F(PromoLoaderTest, EmptyListGivesEmptyLists) {
    // A valid descriptor with no apps is a normal end of the load: it logs a size of 0 and clears
    // isLooding.
    server.route("/promo.json", {200, descriptor(1, {})});
    engine::LogCapture log;
    startLoader();
    run(1);
    EXPECT_TRUE(log.contains("List size 0"));
    EXPECT_TRUE(Loader::imagesList.empty());
    EXPECT_TRUE(Loader::videoLinks.empty());
    EXPECT_FALSE(Loader::isLooding);
}

// Ends as with no network at the check: with nothing cached the load is over, and nobody waits.
TEST_F(PromoLoaderTest, NetworkLostBetweenCheckAndDownloadEndsTheLoad) {
    server.route("/promo.json", {200, descriptor(1, apps(1))});
    network.defaultAnswer = {30, true};
    startLoader();
    runtime.step(0.01f);  // the check is pinging
    // The network goes away while the ping is still out. The server must then receive nothing at
    // all, not even the request for the descriptor.
    network.reachability = platform::NetworkReachability::NotReachable;
    run(2);
    EXPECT_FALSE(Loader::isLooding);
    EXPECT_TRUE(server.received().empty());
    EXPECT_FALSE(exists(cachePath()));
}

TEST_F(PromoLoaderTest, SlowOrFailedPingUsesTheCache) {
    // One answer arrives but takes 70 ms, the other fails after 30 ms. Both must lead to the
    // cache, so the served version 5 is never asked for.
    for (platform::ScriptedNetwork::Answer answer : {platform::ScriptedNetwork::Answer{70, true}, {30, false}}) {
        SCOPED_TRACE(answer.milliseconds);
        // The list is static and both rounds share one test, so links from the first round are
        // removed by hand.
        Loader::videoLinks.clear();
        cache(descriptor(2, apps(2)));
        write(videoPath(0), cachedVideo(0));
        // With one of the two cached videos gone, exactly one link is expected; the missing one
        // cannot be fetched on this path.
        std::filesystem::remove(videoPath(1));
        server.route("/promo.json", {200, descriptor(5, apps(2))});
        network.defaultAnswer = answer;
        startLoader();
        run(4);
        EXPECT_FALSE(Loader::isLooding);
        EXPECT_EQ(requests("/promo.json"), 0);
        EXPECT_EQ(Loader::videoLinks.size(), 1u);
        EXPECT_EQ(read(videoPath(0)), cachedVideo(0));
        // The old loader is destroyed and the runtime stepped before the next round starts
        // another.
        runtime.destroy(loader->gameObject());
        run(0.1f);
    }
}

TEST_F(PromoLoaderTest, WithoutNetworkTheCachedVideosOnDiskAreShown) {
    network.reachability = platform::NetworkReachability::NotReachable;
    cache(descriptor(2, apps(3)));
    write(videoPath(0), cachedVideo(0));
    write(videoPath(2), cachedVideo(2));
    engine::LogCapture log;
    startLoader();
    run(1);
    // With the network unreachable the check does not even ping.
    EXPECT_TRUE(network.pinged().empty());
    ASSERT_EQ(Loader::imagesList.size(), 2u);
    EXPECT_EQ(Loader::imagesList[0].bundleId, "com.maker.app0");
    // App 1 has no video and is dropped. The list closes up, but files keep their numbers: entry 1
    // belongs to app2, whose video is number 2.
    EXPECT_EQ(Loader::imagesList[1].bundleId, "com.maker.app2");
    EXPECT_EQ(Loader::videoLinks, (std::vector<std::string>{videoPath(0), videoPath(2)}));
    EXPECT_TRUE(log.contains("List size 2"));
}

TEST_F(PromoLoaderTest, BadDownloadedDescriptorsKeepTheCachedOne) {
    const std::string cached = descriptor(2, apps(1));
    // 1 << 20 is 1048576 characters of padding, so with the JSON around it the body passes the
    // limit. It is refused during the download and logs a WWW error, not a parse error.
    const std::string tooLarge = "{\"Version\": 9, \"AppsList-Android\": [], \"pad\": \"" + std::string(1 << 20, 'x') + "\"}";
    // Every body that states a version says 9, above the cached 2, so only its defect keeps it
    // from replacing the cache.
    const std::pair<std::string, const char*> cases[] = {
        {"not json at all", "Gif Ads: Json parse error"},
        {R"({"Version": 9})", "Gif Ads: Json parse error"},
        {R"({"Version": "9", "AppsList-Android": []})", "Gif Ads: Json parse error"},
        {R"({"Version": 9, "AppsList-Android": [{"AppTitle": "A", "IconUrl": 5, "Id": "x"}]})", "Gif Ads: Json parse error"},
        {"{\"Version\": 9, \"AppsList-Android\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
         "Gif Ads: Json parse error"},
        {tooLarge, "Gif Ads: WWW error: response larger than 1048576 bytes"},
    };
    for (auto& [body, line] : cases) {
        SCOPED_TRACE(line);
        // The cached files are written afresh each round, so one case cannot influence the next.
        cache(cached);
        write(videoPath(0), "v0");
        server.route("/promo.json", {200, body});
        engine::LogCapture log;
        startLoader();
        run(2);
        EXPECT_TRUE(log.contains(line));
        EXPECT_EQ(read(cachePath()), cached);
        EXPECT_FALSE(Loader::isLooding);
        // The loader must end up holding the cached descriptor, not an empty or half-read one.
        EXPECT_EQ(loader->currentDescriptor()->Version, 2);
        runtime.destroy(loader->gameObject());
        run(0.1f);
    }
}

TEST_F(PromoLoaderTest, DescriptorDownloadErrorClearsTheLoadWithoutCachedVideos) {
    cache(descriptor(2, apps(1)));
    write(videoPath(0), "v0");
    // An HTTP error ends the load differently from a failed ping: videoLinks stays empty here even
    // though a file for app 0 is on disk.
    server.route("/promo.json", {404, "gone", "text/plain"});
    engine::LogCapture log;
    startLoader();
    run(2);
    EXPECT_TRUE(log.contains("Gif Ads: WWW error: HTTP status 404"));
    EXPECT_FALSE(Loader::isLooding);
    EXPECT_TRUE(Loader::videoLinks.empty());
}

TEST_F(PromoLoaderTest, FailedVideoDownloadLeavesThatAppOut) {
    server.route("/promo.json", {200, descriptor(1, apps(3))});
    // App 1 gets no route, so its download is answered with 404. The remaining downloads still go
    // ahead, and app2 keeps file number 2 although it is second in the list.
    serveMedia({"com.maker.app0", "com.maker.app2"});
    engine::LogCapture log;
    startLoader();
    run(3);
    EXPECT_TRUE(log.contains("NativeAds: WWW error: HTTP status 404"));
    ASSERT_EQ(Loader::imagesList.size(), 2u);
    EXPECT_EQ(Loader::imagesList[1].bundleId, "com.maker.app2");
    EXPECT_EQ(Loader::videoLinks, (std::vector<std::string>{videoPath(0), videoPath(2)}));
    EXPECT_FALSE(exists(videoPath(1)));
}

TEST_F(PromoLoaderTest, HalfFinishedDownloadLeavesNoFileUnderTheFinalName) {
    server.route("/promo.json", {200, descriptor(1, apps(1))});
    // The server takes the request but never answers, which holds the transfer open until the
    // loader gives up.
    server.route("/media/com.maker.app0.mp4", {.status = 200, .body = "", .contentType = "video/mp4", .answer = false});
    startLoader();
    run(20);  // the transfer is still waiting for its answer
    EXPECT_FALSE(exists(videoPath(0)));
    // Neither the final name nor its .part companion may exist, both while the transfer waits and
    // after it has been abandoned.
    EXPECT_FALSE(exists(videoPath(0) + ".part"));
    run(50);  // and then gives up
    EXPECT_FALSE(exists(videoPath(0)));
    EXPECT_FALSE(exists(videoPath(0) + ".part"));
    EXPECT_TRUE(Loader::videoLinks.empty());
}

TEST_F(PromoLoaderTest, AWaitingConnectivityCheckIsWaitedFor) {
    server.route("/promo.json", {200, descriptor(1, {})});
    auto* check = CheckInternetConnectivity_ZOR::_instance;
    ASSERT_NE(check, nullptr);
    // Occupies the shared check with a callback that does nothing, so the loader finds it busy.
    // The loader must neither give up nor take that answer as its own end: the descriptor is still
    // requested, exactly once.
    check->CheckInternetConnection([](bool, platform::Ping&) {});
    ASSERT_TRUE(check->busy);
    startLoader();
    run(2);
    EXPECT_EQ(requests("/promo.json"), 1);
    EXPECT_FALSE(Loader::isLooding);
}

}  // namespace
