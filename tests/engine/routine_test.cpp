/*
 * Drives coroutines on components through a Runtime stepped by hand and checks in which frame, and
 * at which moment of it, they go on. A routine runs inside startCoroutine up to its first wait;
 * after that the steps resume it, and what it does is written to an event list or kept in the
 * component for the test to compare. The later tests stop routines from inside, from outside, by
 * name and by deactivation. Frame numbers count the steps taken, the first step being frame 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/stepping.h"

using namespace engine;

namespace {

struct Recorder : Component {
    // Borrowed, and has to be set before a routine calls note, which writes straight through it;
    // the fixtures do so as they create the component.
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
    // Begins at 0.02 s. Four more frames reach 0.10 s, only 0.08 s later, so the wait is still on;
    // frame 6 at 0.12 s ends it.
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
    // Together with the first 0.01 s this is enough for a fixed step, so the last wait ends in
    // frame 2.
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
    // Started after the thrower, yet it ticks in all three frames: the exception ends its own
    // routine and does not cut the frame short for others.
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
    // Stops the routine at once; activating again does not bring it back, so the count stays at
    // the single tick of frame 1.
    w.gameObject().setActive(false);
    EXPECT_FALSE(h.running());
    w.gameObject().setActive(true);
    frames(rt, 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "tick"), 1);
}

}  // namespace

namespace {

enum class Wait { Next, Seconds, Zero, Realtime, EndOfFrame, Fixed, Until, While, Handle };

// Starts one routine at a chosen hook of frame 2 and notes where it resumed.
struct Starter : Component {
    Wait kind = Wait::Next;
    std::string hook;
    int64_t resumedAt = -1;
    bool resumedInFixedStep = false;

    void FixedUpdate() override { maybeStart("FixedUpdate"); }
    void Update() override { maybeStart("Update"); }
    void LateUpdate() override { maybeStart("LateUpdate"); }
    void maybeStart(std::string_view at) {
        if (at == hook && runtime().time().frameCount == 2 && !started) {
            // Limits the component to one routine even if several fixed steps fall in frame 2.
            started = true;
            startCoroutine(Run(kind));
        }
    }
    Routine<> Sleep() { co_await WaitForSeconds(0.1f); }
    Routine<> Run(Wait k) {
        Runtime& rt = runtime();
        switch (k) {
            case Wait::Next: co_await NextFrame{}; break;
            case Wait::Seconds: co_await WaitForSeconds(0.1f); break;
            case Wait::Zero: co_await WaitForSeconds(0); break;
            case Wait::Realtime: co_await WaitForSecondsRealtime(0.1f); break;
            case Wait::EndOfFrame: co_await WaitForEndOfFrame{}; break;
            case Wait::Fixed: co_await WaitForFixedUpdate{}; break;
            case Wait::Until: co_await WaitUntil([&rt] { return rt.time().frameCount >= 4; }); break;
            case Wait::While: co_await WaitWhile([&rt] { return rt.time().frameCount < 4; }); break;
            // Waits on a second, separately started routine; both go on in frame 7, so waiting
            // through the handle adds no extra frame.
            case Wait::Handle: co_await startCoroutine(Sleep()); break;
        }
        resumedAt = rt.time().frameCount;
        resumedInFixedStep = rt.time().inFixedStep;
    }
    bool started = false;
};

TEST(RoutineWaits, EachWaitEndsOnTheRightFrame) {
    struct Case {
        Wait kind;
        const char* hook;
        int64_t frame;
        bool inFixedStep;
    };
    // Frames of 0.02 s: one physics step each; the routine starts in frame 2 (time 0.04).
    const Case cases[] = {
        {Wait::Next, "Update", 3, false},
        {Wait::Next, "LateUpdate", 3, false},
        {Wait::Next, "FixedUpdate", 2, false},  // the update moment after that step
        {Wait::Seconds, "Update", 7, false},  // 0.14 s
        {Wait::Seconds, "FixedUpdate", 7, false},
        {Wait::Zero, "Update", 3, false},
        {Wait::Zero, "FixedUpdate", 2, false},
        {Wait::Realtime, "Update", 7, false},
        {Wait::EndOfFrame, "Update", 2, false},
        {Wait::EndOfFrame, "LateUpdate", 2, false},
        {Wait::Fixed, "Update", 3, true},
        {Wait::Fixed, "LateUpdate", 3, true},
        {Wait::Fixed, "FixedUpdate", 2, true},  // after the step it was asked in
        {Wait::Until, "Update", 4, false},
        {Wait::While, "Update", 4, false},
        {Wait::Handle, "Update", 7, false},
    };
    // A NextFrame asked for in FixedUpdate ends in frame 2, as that frame's update moment is still
    // ahead; asked for in Update or LateUpdate it ends in frame 3. Waits of 0.1 s begun at 0.04 s
    // end at 0.14 s, which is frame 7.
    for (const Case& c : cases) {
        Runtime rt;
        auto& s = rt.createObject("s").addComponent<Starter>();
        s.kind = c.kind;
        s.hook = c.hook;
        frames(rt, 10);
        EXPECT_EQ(s.resumedAt, c.frame) << int(c.kind) << " from " << c.hook;
        EXPECT_EQ(s.resumedInFixedStep, c.inFixedStep) << int(c.kind) << " from " << c.hook;
        EXPECT_EQ(s.runningRoutineCount(), 0u);
    }
}

TEST_F(RoutineFixture, WaitOfNaNSecondsIsLoggedAndEndsNextFrame) {
    LogCapture log;
    auto& w = waiter();
    // Comparisons with NaN are false, so a plain deadline test would never pass; the wait must
    // instead end on the next frame.
    w.startCoroutine(w.Seconds(std::nanf("")));
    rt.step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end@1"}));
    EXPECT_TRUE(log.contains("NaN"));
}

struct Picky : Recorder {
    int asked = 0;
    Routine<> Waits() {
        co_await WaitUntil([this]() -> bool {
            // The first answer is a plain false, so the routine is already waiting when the second
            // one throws.
            if (++asked > 1) throw std::runtime_error("bad condition");
            return false;
        });
        note("went on");
    }
};

TEST_F(RoutineFixture, ConditionThatThrowsIsLoggedAndEndsItsRoutine) {
    LogCapture log;
    auto& p = rt.createObject("p").addComponent<Picky>();
    p.events = &events;
    p.startCoroutine(p.Waits());
    frames(rt, 3);
    EXPECT_TRUE(events.empty());
    // Three frames were stepped but the condition was not asked a third time: the throw removed
    // the wait.
    EXPECT_EQ(p.asked, 2);
    EXPECT_EQ(p.runningRoutineCount(), 0u);
    EXPECT_TRUE(log.contains("bad condition"));
}

TEST(RoutineWaits, RealtimeWaitsIgnoreTheTimeScale) {
    Runtime rt;
    auto& s = rt.createObject("s").addComponent<Starter>();
    s.kind = Wait::Realtime;
    s.hook = "Update";
    // Game time stands still but frames go on, so Update still starts the routine in frame 2. Five
    // unscaled steps of 0.02 s later, in frame 7, the real-time wait is over.
    rt.setTimeScale(0);
    frames(rt, 10);
    EXPECT_EQ(s.resumedAt, 7);
    EXPECT_EQ(rt.time().time, 0);
}

struct Controls : Recorder {
    RoutineHandle self;
    Routine<> StopsItself() {
        // Gives startCoroutine time to return and the test to store the handle in self; anything
        // before this wait would run earlier than that.
        co_await NextFrame{};
        note("before");
        // A running routine is not cut off on the spot: the stop is carried out at the next
        // co_await, so the note below still appears.
        stopCoroutine(self);
        note("runs on to its wait");
        co_await NextFrame{};
        note("never");
    }
    Routine<> StopsAll() {
        co_await NextFrame{};
        stopAllCoroutines();
        co_await NextFrame{};
        note("never");
    }
    // The name is taken by value so that the coroutine keeps its own copy across waits; a
    // reference to the caller's temporary would dangle after the first one.
    Routine<> Ticker(std::string name) {
        while (true) {
            co_await NextFrame{};
            note(name);
        }
    }
    Routine<> WaitFor(RoutineHandle h, std::string name) {
        co_await h;
        note(name + "@" + std::to_string(runtime().time().frameCount));
    }
    Routine<> Sleep(float s) { co_await WaitForSeconds(s); }
};

struct RoutineControl : RoutineFixture {
    Controls& controls() {
        auto& c = rt.createObject("c").addComponent<Controls>();
        c.events = &events;
        return c;
    }
};

TEST_F(RoutineControl, StoppingARoutineFromInsideEndsItAtItsNextWait) {
    auto& c = controls();
    c.self = c.startCoroutine(c.StopsItself());
    frames(rt, 3);
    EXPECT_FALSE(c.self.running());
    EXPECT_EQ(events, (std::vector<std::string>{"before", "runs on to its wait"}));
}

TEST_F(RoutineControl, StopAllFromInsideEndsEveryRoutineOfTheComponent) {
    auto& c = controls();
    c.startCoroutine(c.Ticker("a"));
    c.startCoroutine(c.StopsAll());
    c.startCoroutine(c.Ticker("b"));
    frames(rt, 3);
    EXPECT_EQ(c.runningRoutineCount(), 0u);
    // The tickers resumed in frame 1 before or after the stopper, never again later.
    EXPECT_LE(events.size(), 2u);
    EXPECT_EQ(std::count(events.begin(), events.end(), "never"), 0);
}

TEST_F(RoutineControl, StopByNameEndsEveryChainStartedUnderIt) {
    auto& c = controls();
    c.startCoroutine("ScoreCalculator", c.Ticker("score"));
    c.startCoroutine("ScoreCalculator", c.Ticker("score"));
    c.startCoroutine("UpdateGameSpeed", c.Ticker("speed"));
    rt.step(0.02f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "score"), 2);
    c.stopCoroutine("ScoreCalculator");
    // A name nothing was started under is ignored.
    c.stopCoroutine("NotStarted");
    frames(rt, 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "score"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "speed"), 3);
    EXPECT_EQ(c.runningRoutineCount(), 1u);
}

TEST_F(RoutineControl, DisablingTheComponentKeepsItsRoutinesDeactivatingStopsThem) {
    auto& c = controls();
    RoutineHandle h = c.startCoroutine(c.Ticker("t"));
    c.setEnabled(false);
    frames(rt, 2);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(h.running());
    rt.createObject("parent");
    // Moved under a parent while still running, so what stops it is the ancestor and not its own
    // object's switch.
    c.transform().setParent(&rt.find("parent")->transform());
    rt.find("parent")->setActive(false);  // deactivating an ancestor stops them too
    EXPECT_FALSE(h.running());
    LogCapture log;
    // An inactive object refuses the start: the handle comes back as not running, and a message is
    // logged.
    EXPECT_FALSE(c.startCoroutine(c.Ticker("refused")).running());
    EXPECT_TRUE(log.contains("inactive"));
}

TEST_F(RoutineControl, EveryWaiterOfARoutineGoesOnWhenItEnds) {
    auto& c = controls();
    RoutineHandle sleeper = c.startCoroutine(c.Sleep(0.1f));  // ends in frame 5
    c.startCoroutine(c.WaitFor(sleeper, "first"));
    c.startCoroutine(c.WaitFor(sleeper, "second"));
    // The sleeper starts at time 0 and needs five steps of 0.02 s. Both waiters go on in that same
    // frame, in the order they began to wait.
    frames(rt, 6);
    EXPECT_EQ(events, (std::vector<std::string>{"first@5", "second@5"}));
}

TEST_F(RoutineControl, WaiterOfAStoppedRoutineGoesOnTheNextFrame) {
    auto& c = controls();
    RoutineHandle sleeper = c.startCoroutine(c.Sleep(10));
    c.startCoroutine(c.WaitFor(sleeper, "waiter"));
    rt.step(0.02f);
    // Stopped between frames 1 and 2, so the waiter goes on in frame 2 instead of waiting out the
    // ten seconds.
    c.stopCoroutine(sleeper);
    EXPECT_FALSE(sleeper.running());
    rt.step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"waiter@2"}));
}

}  // namespace
