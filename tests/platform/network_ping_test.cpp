/*
 * Checks a real ICMP echo to loopback, the reachability answer of the system network, and a
 * scripted network whose answers follow frame time. The real ping is polled without a runtime,
 * while the scripted one is driven by stepped frames. In both, a time of -1 means that there is no
 * result.
 */
#include <gtest/gtest.h>

#include "platform/config/service_addresses.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"
#include "platform/network/icmp_ping.h"
#include "platform/network/scripted_network.h"
#include "platform/network/system_network.h"

namespace {

TEST(IcmpPing, EchoFromLoopback) {
    platform::IcmpPing ping("127.0.0.1");
    if (std::string(ping.socketKind()).empty())
        GTEST_SKIP() << "neither a datagram ICMP socket nor a raw socket may be opened here";
    // Polls without sleeping; the bound keeps a lost reply from hanging the test.
    for (int i = 0; i < 1000000 && !ping.isDone(); ++i) {
    }
    ASSERT_TRUE(ping.isDone());
    EXPECT_GE(ping.time(), 0);
    EXPECT_LT(ping.time(), 120);
}

TEST(IcmpPing, NonNumericOrEmptyAddressFailsAtOnce) {
    engine::LogCapture log;
    // The last entry begins with a valid address, so trailing text has to be refused as well.
    for (const char* ip : {"", "localhost", "1.2.3", "127.0.0.1; reboot"}) {
        platform::IcmpPing ping(ip);
        EXPECT_TRUE(ping.isDone()) << ip;
        EXPECT_EQ(ping.time(), -1) << ip;
    }
    EXPECT_TRUE(log.contains("'localhost' is not a numeric IPv4 address"));
}

TEST(SystemNetwork, NoPingTargetMeansNotReachable) {
    auto saved = platform::ServiceAddresses::current();
    platform::SystemNetwork network;
    platform::ServiceAddresses::current().pingTarget = "";
    EXPECT_EQ(network.internetReachability(), platform::NetworkReachability::NotReachable);
    // The same network object now gives another answer, so the target is read on each call and not
    // kept from construction.
    platform::ServiceAddresses::current().pingTarget = "127.0.0.1";
    EXPECT_EQ(network.internetReachability(), platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    platform::ServiceAddresses::current() = saved;
}

TEST(ScriptedNetwork, AnswersAfterFrameTime) {
    engine::Runtime runtime;
    platform::ScriptedNetwork network(runtime);
    // Answers are used up in the order of the ping() calls: the first ping takes 150 ms, the
    // second stays silent.
    network.queueAnswer({150, true});
    network.queueAnswer({0, false});
    auto slow = network.ping("192.0.2.1");
    auto silent = network.ping("192.0.2.2");
    // Seven frames make 140 ms, short of 150. The eighth makes 160 ms and ends the ping, which
    // still reports the scripted 150.
    engine::frames(runtime, 7, 0.02f);
    EXPECT_FALSE(slow->isDone());
    EXPECT_EQ(slow->time(), -1);
    engine::frames(runtime, 1, 0.02f);
    EXPECT_TRUE(slow->isDone());
    EXPECT_EQ(slow->time(), 150);
    engine::frames(runtime, 500, 0.02f);
    EXPECT_FALSE(silent->isDone());
    EXPECT_EQ(network.pinged(), (std::vector<std::string>{"192.0.2.1", "192.0.2.2"}));
}

}  // namespace
