/*
 * Pins down how a frame time turns into physics steps, clock values and an ordered series of
 * callbacks. The first tests feed chosen frame times to a Runtime and compare step counts and
 * time, unusable values included. The last one has a component, a coroutine, a delayed call, a
 * system and an end-of-frame hook write to one shared journal, so that the order of its lines is
 * the order of the frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/log.h"
#include "platform/engine/stepping.h"
#include "probe.h"

using namespace engine;
using probe::journal;
using probe::Lines;
using probe::Probe;

namespace {

struct StepCounter : Component {
    int steps = 0;
    float deltaInFixed = 0;
    void FixedUpdate() override {
        ++steps;
        // During a physics step deltaTime reads as the fixed step, not as the length of the frame.
        deltaInFixed = runtime().time().deltaTime;
    }
};

TEST(FrameLoop, FixedStepCountsFollowTheAccumulatedFrameTime) {
    struct Case {
        std::vector<float> frameTimes;
        std::vector<int> stepsPerFrame;
    };
    // Whole steps of 0.02 s are taken and the rest carries over. For 0.03 three times: 0.03 gives
    // 1 and leaves 0.01, 0.04 gives 2 and leaves nothing, 0.03 gives 1. The capped stall gives 16,
    // since 16 * 0.02 = 0.32 still fits into 0.333.
    const Case cases[] = {
        {{0.02f, 0.02f}, {1, 1}},
        {{0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 0, 1}},
        {{0.03f, 0.03f, 0.03f}, {1, 2, 1}},
        {{0.05f, 0.005f, 0.005f}, {2, 0, 1}},
        {{1.0f / 60, 1.0f / 60, 1.0f / 60}, {0, 1, 1}},
        {{0.5f}, {16}},  // a stall is capped at a third of a second
        {{0}, {0}},
    };
    for (const Case& c : cases) {
        // A new runtime per case, so no remainder leaks from one case into the next.
        Runtime rt;
        auto& counter = rt.createObject("c").addComponent<StepCounter>();
        for (size_t i = 0; i < c.frameTimes.size(); ++i) {
            const int before = counter.steps;
            rt.step(c.frameTimes[i]);
            EXPECT_EQ(counter.steps - before, c.stepsPerFrame[i]) << "frame " << i << " of " << c.frameTimes.size();
        }
        if (counter.steps > 0) {
            EXPECT_FLOAT_EQ(counter.deltaInFixed, 0.02f);
        }
    }
}

TEST(FrameLoop, TimeAdvancesByTheFrameTimeAndUnusableTimesAreLogged) {
    Runtime rt;
    frames(rt, 3, 0.1f);
    EXPECT_NEAR(rt.time().time, 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(rt.time().deltaTime, 0.1f);
    EXPECT_EQ(rt.time().frameCount, 3);

    LogCapture log;
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity()})
        rt.step(bad);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_NEAR(rt.time().time, 0.3f, 1e-6);
    // The three refused times still count as frames, 3 + 3 = 6, although the clock stood still.
    EXPECT_EQ(rt.time().frameCount, 6);
    rt.step(0.1f);
    EXPECT_NEAR(rt.time().time, 0.4f, 1e-6);
}

TEST(FrameLoop, UnusableStepLengthAndTimeScaleAreRefused) {
    Runtime rt;
    LogCapture log;
    for (float bad : {0.0f, -0.02f, std::numeric_limits<float>::quiet_NaN()}) rt.setFixedDeltaTime(bad);
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) rt.setTimeScale(bad);
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_FLOAT_EQ(rt.time().fixedDeltaTime, 0.02f);
    EXPECT_FLOAT_EQ(rt.time().timeScale, 1.0f);
    auto& counter = rt.createObject("c").addComponent<StepCounter>();
    // Two steps in 0.04 s confirm that the old step length and time scale are still in force.
    rt.step(0.04f);
    EXPECT_EQ(counter.steps, 2);
}

// Records the frame moments as the runtime reaches them.
struct Moments : Probe {
    // Notes where each kind of wait resumes. Nothing is noted up to the first wait, so starting
    // the routine leaves no line.
    Routine<> Watch() {
        while (true) {
            co_await NextFrame{};
            note("after-update");
            co_await WaitForEndOfFrame{};
            note("end-of-frame");
            co_await WaitForFixedUpdate{};
            note("after-fixed-step");
        }
    }
    void ping() { note("delayed-call"); }
    Moments() { method<&Moments::ping>("ping"); }
};

struct RecordingSystem : RuntimeSystem {
    explicit RecordingSystem(Runtime&) {}
    void fixedStep(float) override { journal.lines.push_back("system:fixedStep"); }
    void update(float) override { journal.lines.push_back("system:update"); }
    void render() override { journal.lines.push_back("system:render"); }
};

TEST(FrameLoop, OneFrameRunsItsMomentsInOrder) {
    Runtime rt;
    rt.system<RecordingSystem>();
    auto& m = rt.createObject("m").addComponent<Moments>();
    rt.onEndOfFrame([] { journal.lines.push_back("hook:endOfFrame"); });
    // Gets Start out of the way and leaves 0.01 s towards the next physics step.
    rt.step(0.01f);
    m.startCoroutine(m.Watch());
    m.invokeRepeating("ping", 0, 0.01f);
    journal.take();

    rt.step(0.01f);  // holds one physics step
    EXPECT_EQ(journal.take(), (Lines{"m:FixedUpdate", "system:fixedStep", "m:Update", "m:after-update",
                                     "m:delayed-call", "system:update", "m:LateUpdate", "system:render",
                                     "m:end-of-frame", "hook:endOfFrame"}));
    // The routine resumes after the physics step, waits for NextFrame and still gets its
    // after-update line in this same frame. The delayed call runs once, although the frame is
    // twice its interval.
    rt.step(0.02f);
    EXPECT_EQ(journal.take(), (Lines{"m:FixedUpdate", "system:fixedStep", "m:after-fixed-step", "m:Update",
                                     "m:after-update", "m:delayed-call", "system:update", "m:LateUpdate",
                                     "system:render", "m:end-of-frame", "hook:endOfFrame"}));
}

}  // namespace
