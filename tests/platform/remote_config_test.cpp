/*
 * Tests the remote configuration over several app starts: fetching a JSON object, looking values
 * up by kind, and living on the last good copy when a fetch fails. Each call of run() is one start
 * with its own runtime and server, and the data folder on disk is what links one start to the
 * next. The service addresses are shared by the whole process, so the fixture saves, clears and
 * restores them around each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/config/service_addresses.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"
#include "platform/remote_config/remote_config.h"
#include "support/loopback_http_server.h"

namespace {

struct RemoteConfigFixture : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("unicorn-remote-config-test-" + std::to_string(getpid()));
    // Copied while the fixture is constructed, which is before SetUp() clears the addresses.
    platform::ServiceAddresses saved = platform::ServiceAddresses::current();

    void SetUp() override {
        // A kept copy left in the folder would be picked up as the last good one, so each test
        // starts from an empty folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        platform::ServiceAddresses::current() = {};
    }
    void TearDown() override {
        platform::ServiceAddresses::current() = saved;
        std::filesystem::remove_all(folder);
    }
    // One start of the app: a runtime on the same data folder, fetching from `answer` when set.
    template <class Check>
    void run(const testing_support::LoopbackHttpServer::Response* answer, Check check) {
        engine::Runtime runtime;
        runtime.app().persistentDataPath = folder.string();
        auto& server = runtime.system<testing_support::LoopbackHttpServer>();
        // A null answer means a start with no address set, which is a different case from a server
        // that replies with an error.
        if (answer) {
            server.route("/config", *answer);
            platform::ServiceAddresses::current().remoteConfig = server.url("/config");
        } else {
            platform::ServiceAddresses::current().remoteConfig = "";
        }
        auto& remote = platform::RemoteConfig::of(runtime);
        // The address has to be in place by now, and the server must already exist to supply it.
        remote.fetch();
        // At most 200 * 0.01 s = 2 s of frame time; if fetch() has ended at once, no frame is
        // stepped.
        for (int i = 0; i < 200 && remote.fetching(); ++i) runtime.step(0.01f);
        // Called while the runtime is still alive, because the object passed on belongs to it.
        check(remote);
    }
};

TEST_F(RemoteConfigFixture, LookupsByKindWithFallbacks) {
    // Three values fit no supported kind: the fraction 0.5, the list, and 99999999999, which is
    // beyond the 32-bit limit of 2147483647.
    const testing_support::LoopbackHttpServer::Response good{
        200,
        R"({"updateCounter": 4, "showAds": true, "unityId": "abc", "ratio": 0.5, "list": [1], "big": 99999999999})"};
    engine::LogCapture log;
    run(&good, [](platform::RemoteConfig& remote) {
        EXPECT_EQ(remote.getInt("updateCounter"), 4);
        EXPECT_TRUE(remote.getBool("showAds"));
        EXPECT_EQ(remote.getString("unityId"), "abc");
        EXPECT_EQ(remote.getInt("unityId", 7), 7);  // another kind: the fallback
        EXPECT_EQ(remote.getString("showAds", "x"), "x");
        EXPECT_FALSE(remote.getBool("absent"));
        EXPECT_FALSE(remote.hasKey("ratio"));  // neither int, string nor bool
        EXPECT_FALSE(remote.hasKey("list"));
        EXPECT_FALSE(remote.hasKey("big"));
    });
    EXPECT_TRUE(log.contains("\"ratio\" is not an integer, a string or a boolean"));
}

TEST_F(RemoteConfigFixture, LastGoodCopyOutlivesFailuresAndRestarts) {
    const testing_support::LoopbackHttpServer::Response good{200, R"({"updateCounter": 2})"};
    // The text stops after the colon, so status 200 alone does not make an answer good enough to
    // replace the kept copy.
    const testing_support::LoopbackHttpServer::Response broken{200, R"({"updateCounter": )"};
    const testing_support::LoopbackHttpServer::Response down{503, "busy", "text/plain"};
    // This start leaves the value 2 in the folder. The later ones get no usable answer, so the 2
    // they read can only come from that copy.
    run(&good, [](platform::RemoteConfig& remote) { EXPECT_EQ(remote.getInt("updateCounter"), 2); });
    engine::LogCapture log;
    run(&broken, [](platform::RemoteConfig& remote) { EXPECT_EQ(remote.getInt("updateCounter"), 2); });
    EXPECT_TRUE(log.contains("the answer is not a JSON object; ignored"));
    run(&down, [](platform::RemoteConfig& remote) { EXPECT_EQ(remote.getInt("updateCounter"), 2); });
    EXPECT_TRUE(log.contains("remote configuration unreachable (HTTP status 503); the kept copy in use"));
    run(nullptr, [](platform::RemoteConfig& remote) { EXPECT_EQ(remote.getInt("updateCounter"), 2); });
}

TEST_F(RemoteConfigFixture, NothingKeptAndNothingSetMeansFallbacks) {
    // The kept copy is unreadable and no address is set, so both sources fail; each is expected to
    // log its own line.
    std::ofstream(folder / "remote_config.json") << "garbage";
    engine::LogCapture log;
    run(nullptr, [](platform::RemoteConfig& remote) {
        EXPECT_EQ(remote.size(), 0u);
        EXPECT_EQ(remote.getInt("updateCounter"), 0);
    });
    EXPECT_TRUE(log.contains("is unusable; fallbacks in use"));
    EXPECT_TRUE(log.contains("no address set; fallbacks in use"));
}

}  // namespace
