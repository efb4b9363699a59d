// The real game's run drawn in a window (under Xvfb in CI) with the bot playing, checked from the
// drawn pixels: the land reaches both edges of the screen up to the horizon at every window
// shape, nothing hides the runner while it slides under a high bar or jumps over a low one, and
// the magnet's field shows round the runner without tinting it, its sparks glowing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/desktop_app.h"
#include "desktop/screen_capture.h"
#include "frame_kind.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/transform.h"
#include "run/game_constant_values.h"
#include "run/main_character_controller.h"
#include "track/character_moving_management.h"
#include "track/curve_controlling.h"
#include "support/bot_run.h"

namespace {

// What a probe may hold back in the frames after it.
struct Hold {
    bool time = false;  // a frame takes no time: the same moment is drawn again
    bool bot = false;   // the bot makes no move
};

// Plays the bot's run in a window of the given size at a steady 60 frames per second, calling
// `probe` after each drawn frame of the run until it returns false or `seconds` of run have passed.
void playInWindow(int width, int height, float seconds, const std::function<bool(engine::Runtime&)>& probe,
                  const Hold* hold = nullptr) {
    testing_support::BotRun game;
    ASSERT_TRUE(game.started());
    engine::Runtime& rt = game.runtime();
    desktop::DesktopOptions options;
    options.window.width = width;
    options.window.height = height;
    options.frameTime = [&] { return hold && hold->time ? 0.0f : 1.0f / 60; };
    options.maxFps = 0;  // the frames' times are set: no need to wait for them
    float runFrom = -1;
    options.beforeStep = [&] {
        if (!hold || !(hold->time || hold->bot)) game.bot().decide();
    };
    options.afterStep = [&] {
        if (frameKindOf(rt) != desktop::FrameKind::Run) return;
        if (runFrom < 0) runFrom = rt.time().time;
        if (!probe(rt) || rt.time().time - runFrom >= seconds) rt.quit();
    };
    ASSERT_NE(desktop::runInWindow(rt, options), desktop::kNoWindow) << "no display: run this test under xvfb-run";
}

// How far the drawn pixel at (x, y) lies ahead of the camera along its view, from the depth buffer.
float distanceAt(const engine::Camera& camera, int x, int y) {
    const float n = camera.nearClipPlane, f = camera.farClipPlane;
    const float z = 2 * desktop::depthAt(x, y) - 1;
    return 2 * n * f / (f + n - z * (f - n));
}

// The screen row of the land's horizon: the lowest the ground a camera at this height sees
// dips below the level, given the world's downward bend, over the track laid ahead.
float horizonRow(const engine::Camera& camera, const engine::CurvedWorldController* bend, engine::vec2 screen) {
    const engine::vec3 eye = camera.transform().position();
    const float k = bend ? std::max(0.f, bend->YBend) * engine::kBendScale : 0;
    float dip = 1e9f;
    for (float d = 5; d <= 110; d += 1) dip = std::min(dip, (eye.y + k * d * d) / d);
    engine::vec3 level = camera.transform().forward();
    level.y = 0;
    level = glm::normalize(level);
    return camera.worldToScreenPoint(eye + 100.f * (level - engine::vec3(0, dip, 0)), screen).y;
}

// The middle of the runner's body: of its model's drawn parts.
engine::vec3 bodyMiddle(engine::GameObject& runner) {
    std::vector<engine::MeshRenderer*> parts;
    if (engine::Transform* model = runner.transform().find("Model")) model->gameObject().getComponentsInChildren(parts);
    engine::vec3 low(1e9f), high(-1e9f);
    for (engine::MeshRenderer* part : parts) {
        if (!part->visible()) continue;
        low = glm::min(low, part->transform().position());
        high = glm::max(high, part->transform().position());
    }
    return (low + high) * 0.5f;
}

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class GroundToTheEdges : public testing::TestWithParam<Shape> {};

TEST_P(GroundToTheEdges, NoSkyShowsBelowTheHorizonAtEitherSide) {
    const Shape shape = GetParam();
    int frames = 0, skyFrames = 0;
    std::string firstSky;
    playInWindow(shape.width, shape.height, 8, [&](engine::Runtime& rt) {
        engine::Camera* camera = engine::Camera::main(rt);
        if (!camera) return true;
        const engine::vec2 screen(float(shape.width), float(shape.height));
        // A little margin under the horizon, for the rows the horizon's edge blends.
        const int top = int(horizonRow(*camera, rt.findObjectOfType<engine::CurvedWorldController>(), screen) -
                            0.02f * screen.y);
        ++frames;
        for (int x : {1, shape.width - 2})
            for (int y = 0; y < std::min(top, shape.height); y += 2)
                if (desktop::depthAt(x, y) >= 1) {
                    if (skyFrames++ == 0) {
                        firstSky = "column " + std::to_string(x) + ", row " + std::to_string(y) + " of " +
                                   std::to_string(top) + " below the horizon";
                        if (const char* shot = std::getenv("GROUND_SHOT"))
                            desktop::writeScreenshot(shot, shape.width, shape.height);
                    }
                    return true;
                }
        return true;
    });
    EXPECT_GT(frames, 300);
    EXPECT_EQ(skyFrames, 0) << "sky shows below the horizon at a side of the screen in " << skyFrames << " of "
                            << frames << " frames, first at " << firstSky;
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, GroundToTheEdges,
                         testing::Values(Shape{"4x3", 480, 360}, Shape{"16x9", 640, 360}, Shape{"21x9", 840, 360},
                                         Shape{"9x16", 360, 640}),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string("Aspect") + info.param.name; });

// Every object of the track with this name.
void collectNamed(engine::Transform& root, const std::string& name, std::vector<engine::Transform*>& out) {
    for (engine::Transform* child : root.children()) {
        if (child->gameObject().name() == name) out.push_back(child);
        collectNamed(*child, name, out);
    }
}

TEST(RunnerInSight, NothingCoversTheRunnerUnderAHighBarOrOverALowBar) {
    std::vector<engine::Transform*> highBars, lowBars;
    int underHigh = 0, overLow = 0, pastLow = 0, covered = 0;
    std::string firstCover;
    // Until it has passed a bar of each kind, or a minute and a half of run.
    playInWindow(480, 270, 90, [&](engine::Runtime& rt) {
        engine::GameObject* runner = rt.find("Unicorn");
        engine::Camera* camera = engine::Camera::main(rt);
        if (!runner || !camera) return true;
        if (highBars.empty()) {
            engine::Transform& track = rt.find("Track")->transform();
            collectNamed(track, "HighBar", highBars);
            collectNamed(track, "LowBar", lowBars);
        }
        const engine::vec3 at = runner->transform().position();
        // Running: not fallen into a gap (the ground in front hides it then, as it should) nor
        // crashed (the camera stops where it is).
        if (at.y < -0.1f || GameConstantValues::IsPlayerDead || !GameConstantValues::IsGameStarted) return true;
        // A bar on the runner's lane, from where the runner's front reaches it to a few units behind.
        auto near = [&](const std::vector<engine::Transform*>& bars, float from, float to) {
            return std::any_of(bars.begin(), bars.end(), [&](engine::Transform* bar) {
                if (!bar->gameObject().activeInHierarchy()) return false;
                const engine::vec3 p = bar->position();
                return std::abs(p.x - at.x) < 0.6f && p.z - at.z > from && p.z - at.z < to;
            });
        };
        const bool high = near(highBars, -0.8f, 0.8f), low = near(lowBars, -0.8f, 0.8f),
                   past = near(lowBars, -3.5f, -0.8f);
        if (!high && !low && !past) return underHigh < 8 || overLow + pastLow < 8;
        underHigh += high;
        overLow += low;
        pastLow += past;
        const engine::vec3 middle = bodyMiddle(*runner);
        const engine::vec2 screen(float(rt.screen().width), float(rt.screen().height));
        int seen = 0, looked = 0;
        for (float up : {-0.2f, 0.f, 0.2f}) {
            const engine::vec3 point = middle + engine::vec3(0, up, 0);
            const engine::vec3 s = camera->worldToScreenPoint(point, screen);
            if (s.x < 2 || s.y < 2 || s.x >= screen.x - 2 || s.y >= screen.y - 2) continue;
            // Along the view, as the depth buffer holds it: toward the screen's edges that is well
            // short of the straight distance.
            const float expected = glm::dot(point - camera->transform().position(), camera->transform().forward());
            // The nearest drawn surface round the point's pixel is the runner's (its rump and tail
            // reach up to a unit nearer than its middle), not anything nearer.
            float nearest = 1e9f;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    nearest = std::min(nearest, distanceAt(*camera, int(s.x) + dx, int(s.y) + dy));
            ++looked;
            seen += nearest > expected - 1.0f;
        }
        // Any of them hidden is the runner's body partly covered.
        if (seen < looked && covered++ == 0) {
            firstCover = high ? "under a high bar" : low ? "over a low bar" : "just past a low bar";
            if (const char* shot = std::getenv("RUNNER_IN_SIGHT_SHOT"))
                desktop::writeScreenshot(shot, rt.screen().width, rt.screen().height);
        }
        return true;
    });
    EXPECT_GE(underHigh, 8) << "the run passed under no high bar";
    EXPECT_GE(overLow + pastLow, 8) << "the run passed over no low bar";
    EXPECT_EQ(covered, 0) << "something nearer than the runner covers it in " << covered << " of "
                          << underHigh + overLow + pastLow << " frames at bars, first " << firstCover;
}

TEST(MagnetField, GlowsRoundTheRunnerWithoutTintingIt) {
    // A second of run without the magnet, then a second with it, as a pickup turns it on. Each
    // frame: the colour of the runner's back, and the strong reds in a box round the runner.
    constexpr int kOff = 50, kOn = 110;
    int frame = 0, offFrames = 0, onFrames = 0;
    engine::Color offBack{0, 0, 0, 0}, onBack{0, 0, 0, 0};
    double offReds = 0, onReds = 0;
    playInWindow(480, 270, 4, [&](engine::Runtime& rt) {
        engine::GameObject* runner = rt.find("Unicorn");
        engine::Camera* camera = engine::Camera::main(rt);
        if (!runner || !camera || GameConstantValues::IsPlayerDead) return false;
        if (++frame == kOff) runner->getComponent<MainCharacterController>()->UseMagnet();
        const bool on = frame > kOff + 10;
        if (frame < 10 || (frame >= kOff && !on)) return true;
        const engine::vec2 screen(float(rt.screen().width), float(rt.screen().height));
        const engine::TextureHandle shot = desktop::captureFramebuffer(rt.screen().width, rt.screen().height);
        const engine::vec3 middle = bodyMiddle(*runner), back = camera->worldToScreenPoint(middle, screen);
        engine::Color colour{0, 0, 0, 0};
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const engine::Color c = shot->getPixel(int(back.x) + dx, int(back.y) + dy);
                colour = {colour.r + c.r / 9, colour.g + c.g / 9, colour.b + c.b / 9, 1};
            }
        // A box a unit and a half round the runner's middle, in pixels.
        const float reach = std::abs(camera->worldToScreenPoint(middle + engine::vec3(1.5f, 0, 0), screen).x - back.x);
        int reds = 0;
        for (int y = int(back.y - reach); y <= int(back.y + reach); ++y)
            for (int x = int(back.x - reach); x <= int(back.x + reach); ++x) {
                const engine::Color c = shot->getPixel(x, y);
                reds += c.r > 0.6f && c.r - std::max(c.g, c.b) > 0.4f;
            }
        engine::Color& sum = on ? onBack : offBack;
        sum = {sum.r + colour.r, sum.g + colour.g, sum.b + colour.b, 1};
        (on ? onReds : offReds) += reds;
        ++(on ? onFrames : offFrames);
        return frame < kOn;
    });
    ASSERT_GT(offFrames, 20);
    ASSERT_GT(onFrames, 20) << "the run ended before the magnet had shown for a second";
    auto mean = [](engine::Color sum, int n) { return engine::Color(sum.r / n, sum.g / n, sum.b / n, 1); };
    const engine::Color off = mean(offBack, offFrames), on = mean(onBack, onFrames);
    EXPECT_LT(std::max({std::abs(on.r - off.r), std::abs(on.g - off.g), std::abs(on.b - off.b)}), 0.15f)
        << "the runner's back turns from " << off.r << " " << off.g << " " << off.b << " to " << on.r << " "
        << on.g << " " << on.b << " with the magnet on";
    EXPECT_GT(onReds / onFrames, 3 * offReds / offFrames + 40)
        << "strong reds round the runner: " << offReds / offFrames << " a frame without the magnet, "
        << onReds / onFrames << " with it";
}

TEST(MagnetField, ItsSparksGlowOverWhatLiesBehindThem) {
    // One moment of a run with the magnet on, drawn twice: with its sparks, then without them.
    // Sparks add their light: no pixel is darker for them, and they brighten a good many.
    constexpr int kMagnetAt = 20, kShotAt = 80;
    int frame = 0;
    engine::TextureHandle withSparks, without;
    Hold hold;
    playInWindow(
        640, 360, 4,
        [&](engine::Runtime& rt) {
            engine::GameObject* runner = rt.find("Unicorn");
            if (!runner || GameConstantValues::IsPlayerDead) return false;
            if (++frame == kMagnetAt) runner->getComponent<MainCharacterController>()->UseMagnet();
            if (frame < kShotAt) return true;
            const engine::TextureHandle shot = desktop::captureFramebuffer(rt.screen().width, rt.screen().height);
            if (frame > kShotAt) {
                without = shot;
                return false;
            }
            withSparks = shot;
            for (const char* sparks : {"Unicorn/MagnetGlow/RedSparks", "Unicorn/MagnetGlow/WhiteSparks"})
                if (engine::GameObject* o = rt.find(sparks)) o->setActive(false);
            hold.time = true;
            return true;
        },
        &hold);
    ASSERT_TRUE(withSparks && without) << "the run ended before the magnet had shown for a second";
    int brighter = 0, darker = 0;
    for (int y = 0; y < withSparks->height(); ++y)
        for (int x = 0; x < withSparks->width(); ++x) {
            const engine::Color a = withSparks->getPixel(x, y), b = without->getPixel(x, y);
            const float gain = a.r + a.g + a.b - b.r - b.g - b.b;
            darker += std::min({a.r - b.r, a.g - b.g, a.b - b.b}) < -2.5f / 255;
            brighter += gain > 0.1f;
        }
    EXPECT_EQ(darker, 0) << "pixels the sparks darken";
    EXPECT_GT(brighter, 150) << "pixels the sparks brighten";
}

// The mean change of colour over a square of pixels round (x, y), from one picture to another.
float changeAround(const engine::Texture2D& a, const engine::Texture2D& b, engine::vec3 at, int reach) {
    float sum = 0;
    int n = 0;
    for (int y = int(at.y) - reach; y <= int(at.y) + reach; ++y)
        for (int x = int(at.x) - reach; x <= int(at.x) + reach; ++x, ++n) {
            const engine::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / float(std::max(n, 1));
}

TEST(WaterInTheGaps, ItsRipplesRunWhileTheWorldStandsStill) {
    // Once a gap's water lies a little ahead, the track stops sliding, the world's bend stops
    // drifting and the bot rests; half a second apart, the water has moved and the verge has not.
    constexpr int kSettle = 20, kApart = 30;
    int stoppedAt = -1, frame = 0;
    float waterChange = -1, vergeChange = -1;
    engine::vec3 water{0}, verge{0};
    engine::TextureHandle before;
    Hold hold;
    playInWindow(
        640, 360, 30,
        [&](engine::Runtime& rt) {
            engine::GameObject* track = rt.find("Track");
            engine::GameObject* runner = rt.find("Unicorn");
            engine::Camera* camera = engine::Camera::main(rt);
            if (!track || !runner || !camera || (stoppedAt < 0 && GameConstantValues::IsPlayerDead)) return false;
            ++frame;
            const engine::vec2 screen(float(rt.screen().width), float(rt.screen().height));
            if (stoppedAt < 0) {
                std::vector<engine::Transform*> surfaces;
                collectNamed(track->transform(), "WaterSurface", surfaces);
                const engine::vec3 at = runner->transform().position();
                for (engine::Transform* surface : surfaces) {
                    const engine::vec3 p = surface->position();
                    if (!surface->gameObject().activeInHierarchy() || p.z - at.z < 6 || p.z - at.z > 9) continue;
                    stoppedAt = frame;
                    track->getComponent<CharacterMovingManagement>()->setEnabled(false);
                    if (auto* bend = rt.findObjectOfType<CurveControlling>()) bend->setEnabled(false);
                    hold.bot = true;
                    water = engine::vec3(surface->localToWorld() * engine::vec4(0, 0.5f, 0, 1));
                    verge = engine::vec3(p.x < at.x ? -4.5f : 4.5f, -0.1f, p.z);
                    break;
                }
                return true;
            }
            if (frame == stoppedAt + kSettle)
                before = desktop::captureFramebuffer(rt.screen().width, rt.screen().height);
            if (frame < stoppedAt + kSettle + kApart) return true;
            const engine::TextureHandle after = desktop::captureFramebuffer(rt.screen().width, rt.screen().height);
            waterChange = changeAround(*before, *after, camera->worldToScreenPoint(water, screen), 4);
            vergeChange = changeAround(*before, *after, camera->worldToScreenPoint(verge, screen), 4);
            return false;
        },
        &hold);
    ASSERT_GE(stoppedAt, 0) << "no water came into view";
    ASSERT_GE(waterChange, 0) << "the run ended before the water had been seen for a second";
    EXPECT_LT(vergeChange, 0.01f) << "the verge beside the water changed: the world did not stand still";
    EXPECT_GT(waterChange, 0.03f) << "the water's ripples stand still";
}

}  // namespace
