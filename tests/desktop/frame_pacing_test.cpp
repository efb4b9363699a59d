// The window's frame limiter and frame report on given times, and what the view volume leaves out.

#include <gtest/gtest.h>

#include <chrono>

#include "desktop/frame_limiter.h"
#include "desktop/frame_report.h"
#include "desktop/scene_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using desktop::FrameKind;
using desktop::FrameLimiter;
using namespace std::chrono_literals;

TEST(FrameLimiter, FramesFallDueAPeriodApartAndALateOneStartsTheCountAgain) {
    FrameLimiter limiter(50);  // 20 ms
    const FrameLimiter::Clock::time_point t0{1s};
    EXPECT_EQ(limiter.next(t0 + 5ms), t0 + 25ms);
    EXPECT_EQ(limiter.next(t0 + 30ms), t0 + 45ms) << "a quick frame is held to the period";
    EXPECT_EQ(limiter.next(t0 + 52ms), t0 + 65ms);
    EXPECT_EQ(limiter.next(t0 + 120ms), t0 + 120ms) << "a late frame is not followed by a burst";
    EXPECT_EQ(limiter.next(t0 + 125ms), t0 + 140ms);

    FrameLimiter unlimited(0);
    EXPECT_FALSE(unlimited.limiting());
    EXPECT_EQ(unlimited.next(t0), t0);
}

TEST(FrameReport, KeepsEachKindApartWithItsPercentilesCpuAndDrawCounts) {
    desktop::FrameReport report;
    for (int i = 0; i < 100; ++i) report.add(FrameKind::Loading, 40, 0.040, 0.040, {1, 5});
    // 100 run frames of 1..100 ms of work, each 0.02 s of wall time of which half was CPU; the
    // slowest spent 60 ms of it on the UI and stalled twice.
    for (int i = 1; i <= 100; ++i) {
        desktop::FramePhases phases;
        phases.gameMs = 1;
        phases.uiMs = i == 100 ? 60 : 0;
        report.add(FrameKind::Run, i, 0.02, 0.01, {10 + i % 3, 20, i == 100 ? 2 : 0}, phases);
    }

    const desktop::FrameStats run = report.stats(FrameKind::Run);
    EXPECT_EQ(run.frames, 100u);
    EXPECT_FLOAT_EQ(run.medianMs, 51);
    EXPECT_FLOAT_EQ(run.p90Ms, 91);
    EXPECT_FLOAT_EQ(run.p99Ms, 100);
    EXPECT_FLOAT_EQ(run.maxMs, 100);
    EXPECT_EQ(run.over16_7ms, 84u);
    EXPECT_NEAR(run.cpuPerSecond, 0.5, 1e-9);
    EXPECT_NEAR(run.fps, 50, 1e-9);
    EXPECT_NEAR(run.drawCalls, 11, 0.02);
    EXPECT_EQ(run.maxDrawCalls, 12);
    EXPECT_EQ(run.stalls, 2u);
    EXPECT_FLOAT_EQ(run.phases.gameMs, 1);
    EXPECT_FLOAT_EQ(run.phases.uiMs, 0.6f);
    EXPECT_FLOAT_EQ(run.slowestPhases.uiMs, 60) << "the slowest 1 % is the one frame at the p99";
    EXPECT_EQ(report.stats(FrameKind::Loading).medianMs, 40) << "loading frames stay out of the run's figures";
    EXPECT_EQ(report.stats(FrameKind::Menu).frames, 0u);
    EXPECT_EQ(report.text().find("menu"), std::string::npos) << "a kind without frames has no line";
    EXPECT_NE(report.text().find("in-run frames: 100"), std::string::npos);
}

}  // namespace

namespace {

// A camera at the origin looking down +z with a 60° view, far plane at 100, as the renderer
// builds its view volume; boxes of half size 1.
TEST(ViewVolume, LeavesOutOnlyBoxesWhollyOutOfViewAndWidensTheSidesByTheBend) {
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
    const glm::mat4 view = glm::lookAt(engine::vec3(0), engine::vec3(0, 0, 1), engine::vec3(0, 1, 0));
    const desktop::ViewVolume straight(projection * view, engine::vec3(0), engine::vec3(0, 0, 1), 100, engine::vec4(0));
    const desktop::ViewVolume bent(projection * view, engine::vec3(0), engine::vec3(0, 0, 1), 100,
                                   engine::vec4(-40, 0, 0, 0));  // far things drawn far to the left
    const struct {
        engine::vec3 centre;
        bool seen, seenBent;
        const char* what;
    } cases[] = {
        {{0, 0, 10}, true, true, "straight ahead"},
        {{0, 0, -0.5f}, true, true, "its centre behind the camera, its far side in front"},
        {{0, 0, -5}, false, false, "wholly behind"},
        {{0, 0, 100.5f}, true, true, "reaching back over the far plane"},
        {{0, 0, 105}, false, false, "wholly past the far plane"},
        {{30, 0, 10}, false, false, "far off to the side, near"},
        {{200, 0, 80}, false, true, "off to the side far ahead, brought into view by the bend"},
        {{0, 60, 20}, false, false, "overhead"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(straight.sees(c.centre, engine::vec3(1)), c.seen) << c.what;
        EXPECT_EQ(bent.sees(c.centre, engine::vec3(1)), c.seenBent) << c.what << ", bent";
    }
}

}  // namespace
