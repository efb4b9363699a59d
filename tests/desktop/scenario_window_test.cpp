// Scenarios played in the real window, every frame drawn: a tap is a left click on the button's
// centre (refused when something else would take the click), keys go through the window's event
// queue, and a screenshot is what the window shows. The screenshots then show what a player sees:
// the keyboard focus framed round the focused button, and the tutorial's announcements.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/game_window.h"
#include "game_host.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/settings/settings.h"
#include "program_boot.h"
#include "scenario/scenario_runner.h"
#include "scenes/game_scenes.h"
#include "support/scratch_folder.h"

namespace {

const engine::Color kFrame{1, 0.95f, 0.45f, 1};  // the focus frame's colour

class ScenarioWindow : public ::testing::Test {
protected:
    void TearDown() override {
        runner_.reset();
        host_.reset();
        window_.reset();
        RemoveScratchFolder(folder_);
    }

    // The game in a window (1280x720 unless given), on the menu's scene (the loading screen
    // skipped), stored settings as given.
    void open(const std::vector<std::pair<std::string, int>>& settings, int width = 1280, int height = 720) {
        folder_ = MakeScratchFolder();
        window_ = std::make_unique<desktop::GameWindow>();
        desktop::WindowOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        ASSERT_TRUE(window_->open(options)) << "no window with OpenGL 3.3";
        host_ = std::make_unique<GameHost>(HostOptions{folder_ + "/data", 60, 1},
                                           programBoot({defaultAssetsFolder(), true, true}));
        ASSERT_TRUE(host_->start());
        for (const auto& [key, value] : settings) platform::Settings::current().setInt(key, value);
        host_->runtime().scenes().loadScene("Gameplay");
        runner_ = std::make_unique<ScenarioRunner>(*host_, window_.get());
        run("wait 1");
    }

    void run(const std::string& lines) {
        std::string error;
        ASSERT_TRUE(runner_->runLine(lines, error)) << error;
    }

    // Takes a screenshot through the scenario command and reads it back.
    engine::Texture2D shot(const std::string& name) {
        const std::string path = folder_ + "/" + name + ".png";
        run("screenshot " + path);
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Texture2D image(1, 1, engine::TextureFormat::RGB24, false);
        EXPECT_TRUE(image.loadImage(bytes)) << path;
        return image;
    }

    engine::Rect rectOf(const std::string& path) {
        engine::GameObject* go = host_->runtime().findAnywhere(path);
        EXPECT_NE(go, nullptr) << path;
        auto* rect = go ? go->getComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->screenRect() : engine::Rect{};
    }

    std::string folder_;
    std::unique_ptr<desktop::GameWindow> window_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<ScenarioRunner> runner_;
};

bool near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
}

// The share of the pixels on the ring 3 to 7 pixels outside `r` that wear the focus frame's colour.
float frameAround(const engine::Texture2D& image, const engine::Rect& r) {
    int on = 0, all = 0;
    for (int y = int(r.y) - 7; y <= int(r.y + r.height) + 7; ++y)
        for (int x = int(r.x) - 7; x <= int(r.x + r.width) + 7; ++x) {
            const float dx = std::max(r.x - float(x), float(x) - (r.x + r.width));
            const float dy = std::max(r.y - float(y), float(y) - (r.y + r.height));
            const float out = std::max(dx, dy);
            if (out < 4.5f || out > 5.5f || x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
            ++all;
            on += near(image.getPixel(x, y), kFrame);
        }
    return all ? float(on) / float(all) : 0;
}

// The share of the pixels inside `r` far from the rect's own background (its lower left corner):
// the ink of a text or a drawing.
float inkIn(const engine::Texture2D& image, const engine::Rect& r) {
    const engine::Color ground = image.getPixel(int(r.x) + 2, int(r.y) + 2);
    int ink = 0, all = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x) {
            const engine::Color c = image.getPixel(x, y);
            ++all;
            ink += std::abs(c.r - ground.r) + std::abs(c.g - ground.g) + std::abs(c.b - ground.b) > 0.6f;
        }
    return all ? float(ink) / float(all) : 0;
}

TEST_F(ScenarioWindow, ATapIsAClickOnTheButtonAndAScreenshotIsTheWindowsPicture) {
    open({{"Policy", 1}, {"PrivacyAccept", 1}, {"Tutorial", 1}});
    const engine::Texture2D menu = shot("menu");
    EXPECT_EQ(menu.width(), 1280);
    EXPECT_EQ(menu.height(), 720);
    EXPECT_GT(inkIn(menu, rectOf("Canvas/MainMenu/Menu/Title")), 0.02f) << "the title is not drawn";

    run("tap Canvas/MainMenu/Menu/SettingsButton\nwait 0.5\nexpect active.Canvas/MainMenu/Settings == 1");
    // The settings pop-up lies over the shop button: a click on its centre does not reach it.
    std::string error;
    EXPECT_FALSE(runner_->runLine("tap Canvas/MainMenu/Menu/ShopButton", error));
    EXPECT_NE(error.find("a click on the centre of 'Canvas/MainMenu/Menu/ShopButton' reaches"), std::string::npos)
        << error;
    run("tap Canvas/MainMenu/Settings/Close\nwait 0.5\ntap Canvas/MainMenu/Menu/ShopButton\nwait 0.5\n"
        "expect active.Canvas/MainMenu/Shop == 1");
}

TEST_F(ScenarioWindow, TheFocusFrameIsDrawnRoundTheFocusedButtonAndMovesWithIt) {
    open({{"Policy", 1}, {"PrivacyAccept", 1}, {"Tutorial", 1}});
    const engine::Texture2D before = shot("no-focus");
    run("key Tab");
    const engine::Button* first = window_->focusedButton();
    ASSERT_NE(first, nullptr) << "Tab focused nothing";
    const engine::Rect firstRect = first->gameObject().getComponent<engine::RectTransform>()->screenRect();
    const engine::Texture2D tabbed = shot("tab");
    EXPECT_LT(frameAround(before, firstRect), 0.05f) << "a frame before any key";
    EXPECT_GT(frameAround(tabbed, firstRect), 0.9f) << "no frame round " << first->gameObject().name();

    run("key Down");
    const engine::Button* second = window_->focusedButton();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first) << "Down left the focus where it was";
    const engine::Rect secondRect = second->gameObject().getComponent<engine::RectTransform>()->screenRect();
    const engine::Texture2D moved = shot("down");
    EXPECT_GT(frameAround(moved, secondRect), 0.9f) << "no frame round " << second->gameObject().name();
    EXPECT_LT(frameAround(moved, firstRect), 0.3f) << "the frame stayed round " << first->gameObject().name();

    // Enter presses the focused button, as a click would.
    EXPECT_EQ(first->gameObject().name(), "ShopButton");
    EXPECT_EQ(second->gameObject().name(), "UnicornsButton");
    run("key Return\nwait 0.5\nexpect active.Canvas/UnicornSelection == 1");
}

// The share of the pixels inside `r` that differ from `ground` and have the chroma (the colour
// whatever its light) of `coat`, against all that differ from `ground`.
struct Drawn {
    float share;    // of the rectangle, unlike the ground
    float coated;   // of those, in the coat's colour
};
Drawn drawnIn(const engine::Texture2D& image, const engine::Rect& r, const engine::Color& ground, const engine::Color& coat) {
    auto chroma = [](const engine::Color& c) {
        const float sum = std::max(0.05f, c.r + c.g + c.b);
        return engine::vec3(c.r, c.g, c.b) / sum;
    };
    const engine::vec3 want = chroma(coat);
    int unlike = 0, coated = 0, all = 0;
    for (int y = int(r.y) + 2; y < int(r.y + r.height) - 2; ++y)
        for (int x = int(r.x) + 2; x < int(r.x + r.width) - 2; ++x) {
            const engine::Color c = image.getPixel(x, y);
            ++all;
            if (near(c, ground)) continue;
            ++unlike;
            coated += glm::length(chroma(c) - want) < 0.04f;
        }
    return {all ? float(unlike) / float(all) : 0, unlike ? float(coated) / float(unlike) : 0};
}

// Each card of the carousel shows its own unicorn's 3D model in its look, all twelve of them as a
// player clicks through, and the neighbour beside the card shown has its model too.
TEST_F(ScenarioWindow, EveryCarouselCardShowsItsUnicornsModelInItsLook) {
    open({{"Policy", 1}, {"PrivacyAccept", 1}, {"Tutorial", 1}});
    run("tap Canvas/MainMenu/Menu/UnicornsButton\nwait 1\nexpect active.Canvas/UnicornSelection == 1");
    const std::string strip = "Canvas/UnicornSelection/Carousel/Strip/Unicorn";
    auto coatOf = [&](int i) {
        const auto* body = host_->runtime().findAnywhere(strip + std::to_string(i) + "/Look/Unicorn/Model/Body");
        EXPECT_NE(body, nullptr);
        return body->getComponent<engine::MeshRenderer>()->material->mainTexture()->getPixel(0, 0);
    };
    auto stageOf = [&](int i) {
        return host_->runtime().findAnywhere(strip + std::to_string(i) + "/Look")->getComponent<engine::Image>()->color;
    };
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("unicorn " + std::to_string(i));
        const engine::Texture2D picture = shot("card" + std::to_string(i));
        const Drawn shown = drawnIn(picture, rectOf(strip + std::to_string(i) + "/Look"), stageOf(i), coatOf(i));
        EXPECT_GT(shown.share, 0.08f) << "no model on the card shown";
        EXPECT_GT(shown.coated, 0.3f) << "the model does not wear its unicorn's coat";
        if (i + 1 < 12) {
            const Drawn next = drawnIn(picture, rectOf(strip + std::to_string(i + 1) + "/Look"), stageOf(i + 1),
                                       coatOf(i + 1));
            EXPECT_GT(next.share, 0.08f) << "no model on the next card";
            EXPECT_GT(next.coated, 0.3f) << "the next card's model does not wear its coat";
            run("tap Canvas/UnicornSelection/Carousel/Right\nwait 0.8");
        }
    }
}

// The game over's progress view shows the unicorn it offers as that unicorn's own model in its
// look, drawn on its stage with the stage round it, never the flat strip of its palette.
TEST_F(ScenarioWindow, TheProgressViewShowsTheOfferedUnicornsModel) {
    open({{"Policy", 1}, {"PrivacyAccept", 1}, {"Tutorial", 1}, {"BestScore", 100000}}, 640, 360);
    run("tap Canvas/MainMenu/Menu/TapToPlay\nuntil active.Canvas/GameOver/Results/RunCoins/ClaimBTN == 1 within 20\n"
        "wait 2\ntap Canvas/GameOver/Results/RunCoins/ClaimBTN\n"
        "until active.Canvas/GameOver/ProgressPanel == 1 within 5\nuntil ad.showing == none within 20\nwait 1\n"
        "expect setting.int.FirstUnlocked == 1\nexpect active.Canvas/GameOver/ProgressPanel/Preview == 1");
    const std::string preview = "Canvas/GameOver/ProgressPanel/Preview";
    const auto* body = host_->runtime().findAnywhere(preview + "/Unicorn/Model/Body");
    ASSERT_NE(body, nullptr) << "the preview holds no unicorn model";
    const engine::Color coat = body->getComponent<engine::MeshRenderer>()->material->mainTexture()->getPixel(0, 0);
    const engine::Color stage = host_->runtime().findAnywhere(preview)->getComponent<engine::Image>()->color;
    const Drawn shown = drawnIn(shot("progress"), rectOf(preview), stage, coat);
    EXPECT_GT(shown.share, 0.08f) << "no model on the preview";
    EXPECT_LT(shown.share, 0.7f) << "the preview is covered edge to edge, not a model on its stage";
    EXPECT_GT(shown.coated, 0.3f) << "the model does not wear the offered unicorn's coat";
}

// A new best score's fireworks burst in sparks, four-pointed stars with trails, not in squares: the
// sparks are what changes when the fireworks are moved off the screen, and a square fills its
// box where a spark fills about a third of it.
TEST_F(ScenarioWindow, TheBestScoresFireworksBurstInSparks) {
    open({{"Policy", 1}, {"PrivacyAccept", 1}, {"Tutorial", 1}, {"BestScore", 1}});
    run("tap Canvas/MainMenu/Menu/TapToPlay\nuntil active.Canvas/GameOver/BestScorePanel == 1 within 40\nwait 0.35");
    const engine::Texture2D with = shot("fireworks");
    engine::Transform& fireworks = host_->runtime().findAnywhere("Canvas/GameOver/BestScorePanel/Fireworks")->transform();
    fireworks.setLocalPosition(fireworks.localPosition() + engine::vec3(100000, 0, 0));
    const engine::Texture2D without = shot("no-fireworks");
    const int w = with.width(), h = with.height();
    std::vector<char> spark(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color a = with.getPixel(x, y), b = without.getPixel(x, y);
            spark[size_t(y * w + x)] = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.05f;
        }
    // Each piece of what differs (pixels side by side), by the share of its box it fills.
    std::vector<float> fills;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!spark[size_t(start)]) continue;
        int count = 0, x0 = w, y0 = h, x1 = 0, y1 = 0;
        stack = {start};
        spark[size_t(start)] = 0;
        while (!stack.empty()) {
            const int i = stack.back(), x = i % w, y = i / w;
            stack.pop_back();
            ++count;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            for (const int n : {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1, y + 1 < h ? i + w : -1})
                if (n >= 0 && spark[size_t(n)]) {
                    spark[size_t(n)] = 0;
                    stack.push_back(n);
                }
        }
        if (count >= 12) fills.push_back(float(count) / float((x1 - x0 + 1) * (y1 - y0 + 1)));
    }
    ASSERT_GT(fills.size(), 3u) << "no burst of sparks on the best score's view";
    std::sort(fills.begin(), fills.end());
    EXPECT_LT(fills[fills.size() / 2], 0.6f) << "the sparks fill their boxes, as squares do";
}

// A new player's first run in the window: before each taught move the run screen announces it,
// swipe and key, with the hand pointing its way, and the key it names passes the obstacle.
TEST_F(ScenarioWindow, TheTutorialAnnouncesEachMoveWithItsHandAndItsKeyPassesIt) {
    open({}, 640, 360);  // a small window: the run is drawn for half a minute
    run("tap Canvas/MainMenu/Privacy/Accept\nwait 3\ntap Canvas/MainMenu/Menu/TapToPlay\nwait 1");
    const std::string move = "Canvas/MainGamePlay/TutorialPrompt/Move";
    int shots = 0;
    auto announced = [&](const std::string& message, const std::string& hand) {
        SCOPED_TRACE(message);
        // Each shows once the obstacle before it is behind the runner.
        run("until text." + move + "/Message == " + message + " within 2\nexpect active." + move +
            " == 1\nexpect text." + move + "/Hand == " + hand);
        const engine::Texture2D picture = shot("tutorial" + std::to_string(shots++));
        EXPECT_GT(inkIn(picture, rectOf(move + "/Message")), 0.04f) << "the announcement is not drawn";
        EXPECT_GT(inkIn(picture, rectOf(move + "/Hand")), 0.02f) << "the hand is not drawn";
    };
    // The obstacles' timing is the tutorial scenario's; here the keys play every move.
    announced("Jump: swipe up (or press Up / Space)", "\u2191");
    run("key Up\nwait 2.433\nkey Space\nwait 1\nexpect setting.int.TutorialStep == 2");
    announced("Slide: swipe down (or press Down)", "\u2193");
    run("wait 1.383\nkey Down\nwait 2.433\nkey Down\nwait 2.213");
    announced("Change lane: swipe left (or press Left)", "\u2190");
    run("key Left");
    announced("Change lane: swipe right (or press Right)", "\u2192");
    run("wait 1.433\nkey Right\nwait 2.433\nkey Right\nwait 2.433\nkey Left\nwait 2.5");
    run("expect setting.int.Tutorial == 1\nexpect active." + move + " == 0\nexpect runner.dead == 0");
}

// Tells the window what a window manager would: the focus lost or back, the window minimised.
void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A live run stops when the window loses the focus or is minimised, as a phone's game stops when
// it goes to the back, and waits for Resume.
TEST_F(ScenarioWindow, ARunPausesWhenTheWindowLosesTheFocusOrIsMinimised) {
    open({{"Policy", 1}, {"PrivacyAccept", 1}, {"Tutorial", 1}});
    run("tap Canvas/MainMenu/Menu/TapToPlay\nuntil state.IsGameStarted == 1 within 2\nwait 1");
    for (const Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(event == SDL_WINDOWEVENT_MINIMIZED ? "minimised" : "focus lost");
        pushWindowEvent(event);
        run("wait 0.2\nexpect active.Canvas/PauseDialogue == 1\nexpect state.IsGameStarted == 0");
        // The pause's ad, if one came, goes before Resume can be tapped.
        run("until ad.showing == none within 8\nwait 0.5\ntap Canvas/PauseDialogue/Resume\nwait 3\nexpect state.IsGameStarted == 1");
    }
}

// Away from the window, the continue offer's countdown holds where it was (its pause button is
// hidden, so nothing else would stop it) and goes on once the focus is back; the resume's 3-2-1
// stops and brings the pause dialogue back.
TEST_F(ScenarioWindow, TimedPanelsHoldWhileTheWindowHasNoFocus) {
    open({{"Policy", 1}, {"PrivacyAccept", 1}, {"Tutorial", 1}, {"TotalCarrots", 0}});
    // The resume's 3-2-1.
    run("tap Canvas/MainMenu/Menu/TapToPlay\nuntil state.IsGameStarted == 1 within 2\nwait 0.5\nkey P\nwait 0.2");
    run("until ad.showing == none within 8\nwait 0.5\ntap Canvas/PauseDialogue/Resume\nwait 0.5");
    run("expect active.Canvas/MainGamePlay/ResumeCountdown == 1");
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    run("wait 4\nexpect state.IsGameStarted == 0\nexpect active.Canvas/PauseDialogue == 1");
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    run("until ad.showing == none within 8\nwait 0.5\ntap Canvas/PauseDialogue/Resume\nwait 3.2\nexpect state.IsGameStarted == 1");
    // The continue offer: the player does nothing and meets a hurdle.
    run("until active.Canvas/SaveMe == 1 within 12\nwait 1");
    for (const Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(event == SDL_WINDOWEVENT_MINIMIZED ? "minimised" : "focus lost");
        pushWindowEvent(event);
        run("wait 0.1");
        run("expect fill.Canvas/SaveMe/Cooldown < 0.7\nexpect fill.Canvas/SaveMe/Cooldown > 0.3");
        run("wait 5\nexpect active.Canvas/SaveMe == 1\nexpect active.Canvas/GameOver == 0");
        run("expect fill.Canvas/SaveMe/Cooldown > 0.3");
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        run("wait 0.2\nexpect active.Canvas/SaveMe == 1");
    }
    // Back at the window, the countdown drains the rest of the way.
    run("until active.Canvas/SaveMe == 0 within 3\nexpect active.Canvas/GameOver == 1");
}

}  // namespace
