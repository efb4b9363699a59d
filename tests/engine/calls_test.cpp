/*
 * Checks calls made by name and calls made through events. Trap registers two methods under string
 * names; delayed calls and messages reach them through those names, and its members show when or
 * how often they ran. The event tests need no runtime: they attach lambdas, raise the event
 * directly and pin down what happens when a handler adds, removes, throws or raises again in the
 * middle of a raise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/event.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"

using namespace engine;

namespace {

struct Trap : Component {
    std::vector<int64_t> sprung;  // frames at which StartTrap ran
    int replies = 0;
    // Ties each string to a member function. Both invoke and sendMessage go by these strings, so a
    // method left out here would count as unknown.
    Trap() {
        method<&Trap::StartTrap>("StartTrap");
        method<&Trap::VideoWatches>("VideoWatches");
    }
    void StartTrap() { sprung.push_back(runtime().time().frameCount); }
    void VideoWatches() { ++replies; }
};

struct Bystander : Component {};

struct Calls : ::testing::Test {
    Runtime rt;
    Trap& trap() { return rt.createObject("trap").addComponent<Trap>(); }
};

TEST_F(Calls, DelayedCallRunsOnTheFirstFrameAtWhichItsDelayHasPassed) {
    struct Case {
        float delay;
        int64_t frame;
    };
    // Asked for after frame 1 (time 0.02), frames of 0.02 s.
    for (const Case c : {Case{0, 2}, Case{0.02f, 2}, Case{0.03f, 3}, Case{0.3f, 16}}) {
        // A new runtime per case restarts the frame count. With a delay of 0.03 the call is due at
        // 0.02 + 0.03 = 0.05, and frame 3, at time 0.06, is the first to reach it.
        Runtime runtime;
        auto& t = runtime.createObject("trap").addComponent<Trap>();
        runtime.step(0.02f);
        t.invoke("StartTrap", c.delay);
        EXPECT_TRUE(t.isInvoking("StartTrap"));
        frames(runtime, 20);
        // The braces make a list of one element, so a second run within the 20 frames would fail
        // as well.
        EXPECT_EQ(t.sprung, std::vector<int64_t>{c.frame}) << c.delay;
        EXPECT_FALSE(t.isInvoking("StartTrap"));
    }
}

TEST_F(Calls, DelayedCallsSurviveDisablingAndDeactivationButEndWithTheComponent) {
    auto& t = trap();
    t.invoke("StartTrap", 0.1f);
    t.setEnabled(false);
    t.gameObject().setActive(false);
    frames(rt, 6);
    EXPECT_EQ(t.sprung.size(), 1u);

    // Still disabled and inactive: three frames add three runs to the earlier one, which makes 4.
    t.invokeRepeating("StartTrap", 0.02f, 0.02f);
    frames(rt, 3);
    EXPECT_EQ(t.sprung.size(), 4u);
    Ref<Trap> ref = t;
    // Outside a frame this takes effect at once, so t must not be used below; the Ref tells that
    // it is gone.
    rt.destroy(t);
    frames(rt, 3);
    EXPECT_FALSE(ref);  // and nothing ran on a destroyed component
}

TEST_F(Calls, CancelByNameOrAll) {
    auto& t = trap();
    t.invoke("StartTrap", 0.1f);
    t.invoke("VideoWatches", 0.1f);
    t.cancelInvoke("StartTrap");
    EXPECT_FALSE(t.isInvoking("StartTrap"));
    EXPECT_TRUE(t.isInvoking("VideoWatches"));
    frames(rt, 10);
    EXPECT_TRUE(t.sprung.empty());
    EXPECT_EQ(t.replies, 1);

    t.invokeRepeating("StartTrap", 0, 0.02f);
    t.invoke("VideoWatches", 0.05f);
    // One frame runs the repeating call once, while the call 0.05 s away is still pending when
    // everything is cancelled.
    rt.step(0.02f);
    t.cancelInvoke();
    frames(rt, 10);
    EXPECT_EQ(t.sprung.size(), 1u);
    EXPECT_EQ(t.replies, 1);
}

TEST_F(Calls, InvokingAnUnknownMethodIsLoggedAndIgnored) {
    LogCapture log;
    auto& t = trap();
    t.invoke("Nope", 0);
    EXPECT_FALSE(t.isInvoking("Nope"));
    EXPECT_TRUE(log.contains("Nope"));
    // A NaN delay and an infinite interval are refused like the unknown name, with one log line
    // each, hence 3 lines.
    t.invoke("StartTrap", std::nanf(""));
    t.invokeRepeating("StartTrap", 0, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(t.isInvoking("StartTrap"));
    EXPECT_EQ(log.lines().size(), 3u);
    frames(rt, 2);
}

TEST_F(Calls, MessageReachesEveryComponentWithTheHandlerActiveOrNot) {
    auto& go = rt.createObject("ads-reply");
    auto& a = go.addComponent<Trap>();
    go.addComponent<Bystander>();
    auto& b = go.addComponent<Trap>();
    b.setEnabled(false);
    // The result counts the handlers reached: both Traps, the disabled one included, but not the
    // Bystander.
    EXPECT_EQ(rt.sendMessage(go, "VideoWatches"), 2);
    go.setActive(false);
    EXPECT_EQ(rt.sendMessage(go, "VideoWatches"), 2);
    EXPECT_EQ(a.replies, 2);
    EXPECT_EQ(b.replies, 2);

    LogCapture log;
    EXPECT_EQ(rt.sendMessage(go, "RewardedVideoFailed"), 0);
    EXPECT_TRUE(log.contains("RewardedVideoFailed"));
}

// ---- events -------------------------------------------------------------------------------

TEST(Events, RaisingWithoutSubscribersDoesNothing) {
    Event<> e;
    e.raise();
    Event<int, int, int> reward;
    reward.raise(1, 2, 3);
    EXPECT_TRUE(reward.empty());
}

TEST(Events, HandlersMayChangeTheSubscriptionsDuringARaise) {
    Event<int> e;
    std::vector<std::string> calls;
    int owner = 0;
    // Captured by reference, because the first handler needs the token of one that is added after
    // it.
    Event<int>::Token second = 0, self = 0;
    e.add(&owner, [&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.remove(second);                                                          // a later one
        e.add(&owner, [&](int w) { calls.push_back("added " + std::to_string(w)); });  // from the next raise
    });
    second = e.add(nullptr, [&](int) { calls.push_back("second"); });
    self = e.add(nullptr, [&](int v) {
        calls.push_back("self " + std::to_string(v));
        e.remove(self);
    });
    e.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "self 1"}));
    calls.clear();
    e.removeAll(&owner);  // the first handler and the one it added
    EXPECT_TRUE(e.empty());
    e.raise(2);
    EXPECT_TRUE(calls.empty());
}

TEST(Events, HandlerThrowingLeavesTheEventUsable) {
    Event<> e;
    int calls = 0;
    e.add(nullptr, [&] { throw std::runtime_error("handler failed"); });
    EXPECT_THROW(e.raise(), std::runtime_error);
    e.add(nullptr, [&] { ++calls; });  // would wait forever for a raise that never closed
    // A null owner is matched like any other, so both handlers added so far go, and only the one
    // added next can raise calls to 1.
    e.removeAll(nullptr);
    EXPECT_TRUE(e.empty());
    e.add(nullptr, [&] { ++calls; });
    e.raise();
    EXPECT_EQ(calls, 1);
}

TEST(Events, RaiseInsideARaiseReachesEveryHandlerOnce) {
    Event<> e;
    int outer = 0, inner = 0;
    // Limits the recursion to one level. The nested raise brings outer to 2 and inner to 1, then
    // the interrupted raise goes on and brings inner to 2.
    bool nested = false;
    e.add(nullptr, [&] {
        ++outer;
        if (!nested) {
            nested = true;
            e.raise();
        }
    });
    e.add(nullptr, [&] { ++inner; });
    e.raise();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 2);
}

}  // namespace
