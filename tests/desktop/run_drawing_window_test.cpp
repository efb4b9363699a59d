// The real game's run drawn in a window (under Xvfb in CI) with the bot playing: the run is drawn
// in a few batched calls, its frames are reported apart from the menu's, and the ground under
// and just behind the runner is drawn at every point of the patches it crosses.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desktop/desktop_app.h"
#include "desktop/screen_capture.h"
#include "frame_kind.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/transform.h"
#include "support/bot_run.h"

namespace {

TEST(RunDrawingWindow, TheRunIsDrawnInFewCallsWithTheGroundUnderTheRunnerAllAlong) {
    testing_support::BotRun game;
    ASSERT_TRUE(game.started());
    engine::Runtime& rt = game.runtime();

    // Probes a little behind the runner, on its lane and a lane and a half to each side: each
    // must have something drawn at its pixel (the sky leaves the depth buffer clear). Frames in
    // which the camera, following a jump, has a probe off the screen are not counted.
    constexpr float kPatchLength = 60, kTravel = 2 * kPatchLength + 10;
    float travelled = 0, lastTrackZ = NAN;
    int probedFrames = 0, skyFrames = 0;
    float firstSkyAt = -1;
    desktop::FrameReport report;
    desktop::DesktopOptions options;
    options.window.width = 640;
    options.window.height = 360;
    options.seconds = rt.time().time + 40;  // a bound; the travel ends the run sooner
    options.frameKind = [&] { return frameKindOf(rt); };
    options.report = &report;
    options.beforeStep = [&] { game.bot().decide(); };
    options.afterStep = [&] {
        engine::GameObject* track = rt.find("Track");
        engine::GameObject* runner = rt.find("Unicorn");
        engine::Camera* camera = engine::Camera::main(rt);
        if (!track || !runner || !camera || frameKindOf(rt) != desktop::FrameKind::Run) return;
        const float z = track->transform().position().z;
        if (!std::isnan(lastTrackZ) && std::abs(z - lastTrackZ) < 5) travelled += std::abs(z - lastTrackZ);
        lastTrackZ = z;
        const engine::vec3 at = runner->transform().position();
        const engine::vec2 screen(float(rt.screen().width), float(rt.screen().height));
        bool sky = false;
        for (float x : {at.x, at.x - 2, at.x + 2}) {
            const engine::vec3 p = camera->worldToScreenPoint({x, -0.1f, at.z - 1}, screen);
            if (p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) return;
            sky = sky || desktop::depthAt(int(p.x), int(p.y)) >= 1;
        }
        ++probedFrames;
        if (sky && skyFrames++ == 0) firstSkyAt = travelled;
        if (travelled >= kTravel) rt.quit();
    };
    ASSERT_NE(desktop::runInWindow(rt, options), desktop::kNoWindow) << "no display: run this test under xvfb-run";

    EXPECT_GE(travelled, kTravel) << "the run ended before crossing two patches";
    EXPECT_GT(probedFrames, int(kTravel) / 2) << "fewer frames than one per two units of track";
    EXPECT_EQ(skyFrames, 0) << "the sky shows under the runner in " << skyFrames << " of " << probedFrames
                            << " frames, first after " << firstSkyAt << " units";
    const desktop::FrameStats run = report.stats(desktop::FrameKind::Run);
    EXPECT_GT(run.frames, 0u);
    EXPECT_GT(report.frames(desktop::FrameKind::Menu), 0u) << "the menu's frames are kept apart from the run's";
    EXPECT_LE(run.maxDrawCalls, 30) << "draw calls of an in-run frame, scene and UI together";
}

}  // namespace
