#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/stepping.h"

using namespace engine;

namespace {

struct Recorder : Component {
    std::vector<std::string>* events = nullptr;
    void note(std::string e) { events->push_back(std::move(e)); }
};

struct Waiter : Recorder {
    Routine<> Seconds(float s) {
        note("begin");
        co_await WaitForSeconds(s);
        note("end@" + std::to_string(runtime().time().frameCount));
    }
    Routine<> Frames() {
        co_await NextFrame{};
        note("next@" + std::to_string(runtime().time().frameCount));
        co_await WaitForEndOfFrame{};
        note("eof@" + std::to_string(runtime().time().frameCount));
        co_await WaitForFixedUpdate{};
        note("fixed@" + std::to_string(runtime().time().frameCount));
    }
    Routine<int> Answer() {
        co_await NextFrame{};
        co_return 42;
    }
    Routine<> Asker() {
        int v = co_await Answer();
        note("answer " + std::to_string(v));
    }
    Routine<> Thrower() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine<> Forever() {
        while (true) {
            co_await NextFrame{};
            note("tick");
        }
    }
};

struct RoutineFixture : ::testing::Test {
    Runtime rt;
    std::vector<std::string> events;
    Waiter& waiter() {
        auto& go = rt.createObject("w");
        auto& w = go.addComponent<Waiter>();
        w.events = &events;
        return w;
    }
};

TEST_F(RoutineFixture, WaitForSecondsEndsOnFirstFrameWhereTimeHasPassed) {
    auto& w = waiter();
    rt.step(0.02f);  // frame 1
    w.startCoroutine(w.Seconds(0.1f));
    frames(rt, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"begin"}));
    rt.step(0.02f);  // frame 6: 0.1 s after frame 1
    EXPECT_EQ(events.back(), "end@6");
}

TEST_F(RoutineFixture, FrameMomentsResumeInOrder) {
    auto& w = waiter();
    w.startCoroutine(w.Frames());
    rt.step(0.01f);  // no fixed step in this frame
    rt.step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"next@1", "eof@1", "fixed@2"}));
}

TEST_F(RoutineFixture, NestedRoutineHandsItsValueToTheWaiter) {
    auto& w = waiter();
    w.startCoroutine(w.Asker());
    frames(rt, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"answer 42"}));
    EXPECT_EQ(w.runningRoutineCount(), 0u);
}

TEST_F(RoutineFixture, ExceptionIsLoggedAndTheGameGoesOn) {
    LogCapture log;
    auto& w = waiter();
    w.startCoroutine(w.Thrower());
    w.startCoroutine(w.Forever());
    frames(rt, 3);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "tick"), 3);
}

TEST_F(RoutineFixture, DeactivationStopsRoutinesAndHandlesReadEnded) {
    auto& w = waiter();
    RoutineHandle h = w.startCoroutine(w.Forever());
    rt.step(0.02f);
    EXPECT_TRUE(h.running());
    w.gameObject().setActive(false);
    EXPECT_FALSE(h.running());
    w.gameObject().setActive(true);
    frames(rt, 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "tick"), 1);
}

}  // namespace
