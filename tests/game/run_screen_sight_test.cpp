// The tutorial's announcement over the run leaves the runner in sight: at 4:3, 16:9 and on an
// upright 9:16 phone it keeps clear of the unicorn.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "support/real_game.h"

namespace {

using engine::Rect;
using testing_support::RealGame;

// The screen box round the runner's drawn meshes.
Rect runnerOnScreen(engine::Runtime& rt, const engine::GameObject& runner) {
    // The function returns a value, so a fatal ASSERT can't be used here. The empty box returned
    // instead fails the caller's width check.
    const engine::Camera* camera = engine::Camera::main(rt);
    EXPECT_NE(camera, nullptr);
    if (!camera) return {};
    const engine::vec2 screen(float(rt.screen().width), float(rt.screen().height));
    std::vector<engine::MeshRenderer*> parts;
    runner.getComponentsInChildren(parts);
    // The box starts inside out, so the first projected corner sets both ends. If no part is
    // drawn, the width stays at about -2e9, which the caller's width check also rejects.
    engine::vec2 lo(1e9f), hi(-1e9f);
    for (const engine::MeshRenderer* part : parts) {
        if (!part->isActiveAndEnabled() || !part->mesh) continue;
        engine::vec3 min, max;
        part->mesh->bounds(min, max);
        // The three bits of corner choose min or max on each axis: 5 is binary 101, so max.x,
        // min.y, max.z. All eight are projected because rotation and perspective can put any of
        // them at the edge of the screen box.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::vec3 local(corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z);
            const engine::vec3 at = camera->worldToScreenPoint(part->transform().transformPoint(local), screen);
            lo = glm::min(lo, engine::vec2(at));
            hi = glm::max(hi, engine::vec2(at));
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(RunScreenSight, TheTutorialsAnnouncementNeverCoversTheRunner) {
    RealGame game({.stored = [](platform::Settings& s) {
        s.setInt("Policy", 1);
        s.setInt("PrivacyAccept", 1);
    }});
    game.toMenu();
    ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/TapToPlay"));
    const std::string move = "Canvas/MainGamePlay/TutorialPrompt/Move";
    ASSERT_TRUE(game.waitFor(move, 10)) << "no move was announced";
    engine::Runtime& rt = game.runtime();
    engine::GameObject* runner = game.find("Unicorn");
    ASSERT_NE(runner, nullptr);
    auto* canvas = game.find("Canvas")->getComponent<engine::Canvas>();
    // No frame runs between the sizes, so the runner and the announcement are compared at the same
    // moment of the run throughout. That is also why the canvas is laid out by hand after each
    // change of size.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1024, 768}, {1280, 720}, {1920, 1080}, {540, 960}}) {
        rt.screen().width = width;
        rt.screen().height = height;
        canvas->layout();
        const Rect body = runnerOnScreen(rt, *runner);
        // A runner that is missing or off to nothing would overlap no prompt, and the checks below
        // would pass for the wrong reason.
        ASSERT_GT(body.width, 10) << "the runner is not on screen at " << width << "x" << height;
        for (const char* part : {"", "/Hand", "/Message"}) {
            const Rect prompt = game.find(move + part)->getComponent<engine::RectTransform>()->screenRect();
            EXPECT_FALSE(overlap(prompt, body))
                << move + part << " covers the runner at " << width << "x" << height << ": the runner spans y " << body.y
                << ".." << body.y + body.height << ", the announcement " << prompt.y << ".." << prompt.y + prompt.height;
        }
    }
}

}  // namespace
