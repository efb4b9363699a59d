// The real game's run drawn in a window (under Xvfb in CI) with the bot playing: the run is drawn
// in a few batched calls (with the magnet's field, the booster, water and pickups in view), its
// frames are reported apart from the menu's, and the ground under and just behind the runner is
// drawn at every point of the patches it crosses.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "desktop/desktop_app.h"
#include "desktop/screen_capture.h"
#include "frame_kind.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/transform.h"
#include "run/main_character_controller.h"
#include "track/score_boost.h"
#include "support/bot_run.h"
#include "track/pool_terrian.h"

namespace {

// Whether an active object of the track with one of these names lies between 2 and 40 units
// ahead of `z`: in view, this side of the haze.
bool aheadOf(engine::Transform& root, float z, std::initializer_list<std::string_view> names) {
    for (engine::Transform* child : root.children()) {
        const engine::GameObject& o = child->gameObject();
        if (!o.activeInHierarchy()) continue;
        const float ahead = child->position().z - z;
        for (std::string_view name : names)
            if (o.name() == name && ahead > 2 && ahead < 40) return true;
        if (aheadOf(*child, z, names)) return true;
    }
    return false;
}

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
    // The costliest things a run draws are part of the count: the run starts with the magnet's
    // field and the score booster on, as their pickups turn them on, and passes water and pickups.
    bool powered = false;
    int magnetFrames = 0, boosterFrames = 0, waterFrames = 0, pickupFrames = 0;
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
        auto* hero = runner->getComponent<MainCharacterController>();
        if (!powered && hero) {
            hero->UseMagnet();
            hero->DoubleScoreNow();
            powered = true;
        }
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
        const engine::GameObject* field = rt.find("Unicorn/MagnetGlow");
        magnetFrames += field && field->activeInHierarchy();
        const auto* booster = runner->getComponent<ScoreBoost>();
        boosterFrames += booster && booster->enabled();
        waterFrames += aheadOf(track->transform(), at.z, {"WaterSurface"});
        pickupFrames += aheadOf(track->transform(), at.z, {"MagnetPickup", "BoosterPickup"});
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
    EXPECT_GT(magnetFrames, 60) << "frames with the magnet's field round the runner";
    EXPECT_GT(boosterFrames, 60) << "frames with the score booster on";
    EXPECT_GT(waterFrames, 30) << "frames with water ahead";
    EXPECT_GT(pickupFrames, 30) << "frames with a magnet or a booster ahead to pick up";
}

// A text's glyphs are rendered into the UI's atlas the first time they are shown. Written after
// the frame has drawn with the atlas, each would make the driver finish the frame's drawing first
// (a software renderer: the whole 3D scene) before it takes the write.
TEST(RunDrawingWindow, NewGlyphsAreWrittenBeforeTheFrameDrawsWithTheAtlas) {
    testing_support::BotRun game;
    ASSERT_TRUE(game.started());
    engine::Runtime& rt = game.runtime();
    desktop::FrameReport report;
    desktop::DesktopOptions options;
    options.window.width = 640;
    options.window.height = 360;
    options.seconds = rt.time().time + 8;  // the run's first seconds: its score and coins count up
    options.frameKind = [&] { return frameKindOf(rt); };
    options.report = &report;
    options.beforeStep = [&] { game.bot().decide(); };
    ASSERT_NE(desktop::runInWindow(rt, options), desktop::kNoWindow) << "no display: run this test under xvfb-run";

    const desktop::FrameStats run = report.stats(desktop::FrameKind::Run), menu = report.stats(desktop::FrameKind::Menu);
    EXPECT_GT(run.frames, 0u);
    EXPECT_GT(run.phases.uploads * double(run.frames), 0) << "the run shows no text that was not shown before";
    EXPECT_EQ(run.stalls + menu.stalls, 0u) << "glyphs written after the frame drew with the atlas";
}

// Each set of patches, the track kept to it: the draw calls of an in-run frame stay within the
// budget whatever the set shows.
TEST(RunDrawingWindow, EveryPatchSetIsDrawnWithinTheDrawCallBudget) {
    for (const auto set : {PoolTerrian::PatchType::City, PoolTerrian::PatchType::Forest,
                           PoolTerrian::PatchType::SimpleForest}) {
        SCOPED_TRACE(int(set));
        testing_support::BotRun game;
        ASSERT_TRUE(game.started());
        engine::Runtime& rt = game.runtime();
        auto* pool = rt.findObjectOfType<PoolTerrian>();
        ASSERT_NE(pool, nullptr);
        pool->Sequence = {set};
        pool->ReloadData();
        desktop::FrameReport report;
        desktop::DesktopOptions options;
        options.window.width = 640;
        options.window.height = 360;
        options.frameTime = [] { return 1.0f / 30; };  // the same frames however fast they are drawn
        options.frameKind = [&] { return frameKindOf(rt); };
        options.report = &report;
        options.beforeStep = [&] { game.bot().decide(); };
        options.afterStep = [&] {
            if (report.frames(desktop::FrameKind::Run) >= 300) rt.quit();
        };
        ASSERT_NE(desktop::runInWindow(rt, options), desktop::kNoWindow) << "no display: run this test under xvfb-run";
        const desktop::FrameStats run = report.stats(desktop::FrameKind::Run);
        EXPECT_GE(run.frames, 300u);
        EXPECT_LE(run.maxDrawCalls, 30) << "draw calls of an in-run frame, scene and UI together";
    }
}

}  // namespace
