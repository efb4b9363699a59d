// The window's frame limiter and frame report, on given times.

#include <gtest/gtest.h>

#include <chrono>

#include "desktop/frame_limiter.h"
#include "desktop/frame_report.h"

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
    // 100 run frames of 1..100 ms of work, each 0.02 s of wall time of which half was CPU.
    for (int i = 1; i <= 100; ++i) report.add(FrameKind::Run, i, 0.02, 0.01, {10 + i % 3, 20});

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
    EXPECT_EQ(report.stats(FrameKind::Loading).medianMs, 40) << "loading frames stay out of the run's figures";
    EXPECT_EQ(report.stats(FrameKind::Menu).frames, 0u);
    EXPECT_EQ(report.text().find("menu"), std::string::npos) << "a kind without frames has no line";
    EXPECT_NE(report.text().find("in-run frames: 100"), std::string::npos);
}

}  // namespace
