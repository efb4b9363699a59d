/*
 * Checks how CheckInternetConnectivity_ZOR turns a ping into a yes or no for a callback. The
 * fixture installs a scripted network as the current one, a test queues an answer and makes a
 * request, and stepping the runtime lets the check poll until it calls back. The busy flag spans
 * that time and turns away a second CheckInternetConnection(), but not CheckPing(). Tests pass a
 * fixed frame length because the waiting budget is used up by frame time, so the frame rate
 * decides how long it lasts.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/config/service_addresses.h"
#include "platform/engine/stepping.h"
#include "platform/network/icmp_ping.h"
#include "platform/network/scripted_network.h"
#include "platform/network/system_network.h"
#include "services/check_internet_connectivity_zor.h"

namespace {

struct ConnectivityFixture : ::testing::Test {
    engine::Runtime runtime;
    platform::ScriptedNetwork network{runtime};
    CheckInternetConnectivity_ZOR* check = nullptr;
    // Copied while the fixture is constructed, before SetUp() changes the ping target, so that
    // TearDown() can restore the shared addresses for later tests.
    platform::ServiceAddresses savedAddresses = platform::ServiceAddresses::current();

    void SetUp() override {
        platform::Network::setCurrent(&network);
        platform::ServiceAddresses::current().pingTarget = "192.0.2.1";
        check = &runtime.createObject("Connectivity").addComponent<CheckInternetConnectivity_ZOR>();
    }
    void TearDown() override {
        platform::Network::setCurrent(nullptr);
        platform::ServiceAddresses::current() = savedAddresses;
    }
    // The callback writes through the reference and the pointer, so both targets must outlive the
    // check. An empty optional means the callback has not run, which differs from a verdict of
    // false.
    CheckInternetConnectivity_ZOR::Callback record(std::optional<bool>& verdict, int* calls = nullptr) {
        return [&verdict, calls](bool ok, platform::Ping&) {
            verdict = ok;
            if (calls) ++*calls;
        };
    }
};

TEST_F(ConnectivityFixture, FirstCopyIsTheInstance) {
    // A later copy must leave the static instance pointing at the one made in SetUp().
    auto& second = runtime.createObject("Second").addComponent<CheckInternetConnectivity_ZOR>();
    EXPECT_EQ(CheckInternetConnectivity_ZOR::_instance, check);
    EXPECT_NE(&second, check);
}

TEST_F(ConnectivityFixture, VerdictByPingTime) {
    struct Case {
        int milliseconds;
        bool answered;
        bool expected;
    };
    // The limit is exclusive: an answer after 119 ms is a yes, and one after 120 ms is a no
    // although it did arrive.
    for (const Case c : {Case{30, true, true}, Case{119, true, true}, Case{120, true, false}, Case{150, true, false}}) {
        network.queueAnswer({c.milliseconds, c.answered});
        std::optional<bool> verdict;
        check->CheckInternetConnection(record(verdict));
        engine::seconds(runtime, 0.5f, 1.0f / 60);
        ASSERT_TRUE(verdict.has_value()) << c.milliseconds;
        EXPECT_EQ(*verdict, c.expected) << c.milliseconds;
        EXPECT_FALSE(check->busy);
    }
    EXPECT_EQ(network.pinged().front(), "192.0.2.1");
}

TEST_F(ConnectivityFixture, SecondRequestInTheSameFrameIsNeverAnswered) {
    std::optional<bool> first, second;
    int firstCalls = 0, secondCalls = 0;
    check->CheckInternetConnection(record(first, &firstCalls));
    // The second request is dropped, not queued. Its callback gets no call even after five
    // seconds, so a caller can't wait on it.
    check->CheckInternetConnection(record(second, &secondCalls));
    engine::seconds(runtime, 5, 1.0f / 60);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(network.pinged().size(), 1u);
}

TEST_F(ConnectivityFixture, NoAnswerIsFalseOnceTheBudgetIsUsed) {
    network.queueAnswer({0, false});
    std::optional<bool> verdict;
    check->CheckInternetConnection(record(verdict));
    // One frame time per 0.05 s wait: at 60 frames per second a budget of 1 lasts about 3 s.
    engine::seconds(runtime, 2.8f, 1.0f / 60);
    // A budget of 1 at 1/60 per wait gives 60 waits of 0.05 s, or 3.0 s. The check is still
    // running at 2.8 s and has ended by 3.2 s.
    EXPECT_FALSE(verdict.has_value());
    EXPECT_TRUE(check->busy);
    engine::seconds(runtime, 0.4f, 1.0f / 60);
    ASSERT_TRUE(verdict.has_value());
    EXPECT_FALSE(*verdict);
    EXPECT_FALSE(check->busy);
    // The used-up time goes back to zero, so the next check starts with a full budget.
    EXPECT_EQ(check->tempTime, 0);
}

TEST_F(ConnectivityFixture, AFailedPingIsNeverAYes) {
    // A ping that fails at once (no address, refused socket) reads time -1: not a fast answer.
    platform::Network::setCurrent(nullptr);
    platform::ServiceAddresses::current().pingTarget = "";
    std::optional<bool> verdict;
    check->CheckInternetConnection(record(verdict));
    engine::frames(runtime, 5);
    // The time of -1 lies below the 120 ms limit, so comparing times alone would give a yes here.
    ASSERT_TRUE(verdict.has_value());
    EXPECT_FALSE(*verdict);
}

TEST_F(ConnectivityFixture, CheckPingOverlapsARunningCheck) {
    // Only one answer is queued and the first ping takes it. The second ping falls back on the
    // network's default, which does answer, so the two checks can be told apart.
    network.queueAnswer({0, false});
    std::optional<bool> running, extra;
    check->CheckInternetConnection(record(running));
    check->CheckPing("198.51.100.7", record(extra));
    engine::seconds(runtime, 0.2f, 1.0f / 60);
    ASSERT_TRUE(extra.has_value());
    EXPECT_TRUE(*extra);
    EXPECT_EQ(network.pinged().back(), "198.51.100.7");
}

TEST_F(ConnectivityFixture, RealEchoToLoopback) {
    if (std::string(platform::IcmpPing("127.0.0.1").socketKind()).empty())
        GTEST_SKIP() << "neither a datagram ICMP socket nor a raw socket may be opened here";
    platform::SystemNetwork system;
    platform::Network::setCurrent(&system);
    platform::ServiceAddresses::current().pingTarget = "127.0.0.1";
    std::optional<bool> verdict;
    // Starts at a value other than the -1 of a failed ping, so a callback that did not run is not
    // mistaken for a failure.
    int time = -2;
    check->CheckInternetConnection([&](bool ok, platform::Ping& ping) {
        verdict = ok;
        time = ping.time();
    });
    // Longer than the 3 s budget at this frame rate, so a verdict is due even if the echo gets no
    // reply.
    engine::seconds(runtime, 3.5f, 1.0f / 60);
    ASSERT_TRUE(verdict.has_value());
    EXPECT_TRUE(*verdict);
    EXPECT_GE(time, 0);
}

}  // namespace
