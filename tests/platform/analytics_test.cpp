/*
 * Sends analytics events to a small HTTP server inside the test and checks both places they end
 * up: the request body and the spool file in the persistent data folder. A post needs the runtime
 * to be stepped before it completes, so the test steps until none is in flight. The service
 * address is shared by the whole process and is put back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/analytics/analytics.h"
#include "platform/config/service_addresses.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"
#include "support/loopback_http_server.h"

namespace {

TEST(Analytics, SpoolsEveryEventAndPostsWhenAnEndpointIsSet) {
    const auto folder = std::filesystem::temp_directory_path() / ("unicorn-analytics-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // auto makes a copy here, not a reference, so later changes to the shared addresses do not
    // reach it.
    const auto saved = platform::ServiceAddresses::current();
    engine::Runtime runtime;
    runtime.app().persistentDataPath = folder.string();
    auto& server = runtime.system<testing_support::LoopbackHttpServer>();
    server.route("/events", {200, "ok", "text/plain"});
    auto& analytics = platform::Analytics::of(runtime);

    platform::ServiceAddresses::current().analytics = "";
    analytics.customEvent("Self Retention", {{"AssignAdIds", "0"}});
    EXPECT_EQ(analytics.postsInFlight(), 0u);

    platform::ServiceAddresses::current().analytics = server.url("/events");
    analytics.customEvent("Menu", {{"from", "shop \"quoted\""}});
    // Stops as soon as the post is done, and after 200 steps of 0.01 s at the latest, so a stuck
    // post fails the test and does not hang it.
    for (int i = 0; i < 200 && analytics.postsInFlight(); ++i) runtime.step(0.01f);
    ASSERT_EQ(server.received().size(), 1u);
    const auto posted = nlohmann::json::parse(server.received()[0].body);
    EXPECT_EQ(posted["event"], "Menu");
    EXPECT_EQ(posted["parameters"]["from"], "shop \"quoted\"");

    server.route("/events", {500, "no", "text/plain"});
    engine::LogCapture log;
    analytics.customEvent("Failing");
    for (int i = 0; i < 200 && analytics.postsInFlight(); ++i) runtime.step(0.01f);
    EXPECT_TRUE(log.contains("failed (HTTP status 500)"));

    std::ifstream spool(folder / "analytics.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(spool, line);) names.push_back(nlohmann::json::parse(line)["event"]);
    // The spool has one JSON object per line, in sending order. "Failing" is there although the
    // server answered 500, so a failed post does not cost the event.
    EXPECT_EQ(names, (std::vector<std::string>{"Self Retention", "Menu", "Failing"}));
    platform::ServiceAddresses::current() = saved;
    std::filesystem::remove_all(folder);
}

}  // namespace
