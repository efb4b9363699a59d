#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/press_button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_system.h"
#include "run/game_constant_values.h"
#include "support/menu_walk.h"

namespace {

using testing_support::MenuWalk;
using testing_support::RealGame;

constexpr const char* kBalances[] = {"TotalCoins", "TotalCarrots", "TotalApples"};
constexpr int kWatchFrames = 150;  // 2.5 s: long enough for a claim's count-up or a panel to open

// Counts how often each balance changes while the player is not running (a run's pickups are
// the run's, not the tap's).
class BalanceWatch {
public:
    explicit BalanceWatch(RealGame& game) : game_(game) {
        for (size_t i = 0; i < std::size(kBalances); ++i) last_[i] = game.settings().getInt(kBalances[i]);
    }
    void frame() {
        game_.frames(1);
        sample();
    }
    // What a press did at once, before the next frame.
    void sample() {
        const bool running = game_.active("Canvas/MainGamePlay") && GameConstantValues::IsGameStarted;
        for (size_t i = 0; i < std::size(kBalances); ++i) {
            const int now = game_.settings().getInt(kBalances[i]);
            if (now != last_[i] && !running) ++changes_[i];
            last_[i] = now;
        }
    }
    void expectAtMostOnce(const std::string& what) const {
        for (size_t i = 0; i < std::size(kBalances); ++i)
            EXPECT_LE(changes_[i], 1) << kBalances[i] << " changed " << changes_[i] << " times after " << what;
    }

private:
    RealGame& game_;
    int last_[std::size(kBalances)] = {};
    int changes_[std::size(kBalances)] = {};
};

// The same button twice, `apart` seconds apart (0: within one frame): one action, each balance
// changed at most once.
MenuWalk::Press doubleTap(double apart) {
    return [apart](RealGame& game, const std::string& path) {
        BalanceWatch watch(game);
        engine::pressButton(game.runtime(), path);
        watch.sample();
        for (double t = 0; t < apart; t += 1.0 / 60) watch.frame();
        engine::pressButton(game.runtime(), path);
        watch.sample();
        for (int f = 0; f < kWatchFrames; ++f) watch.frame();
        watch.expectAtMostOnce("two taps on " + path);
    };
}

// Two taps at a button's centre `apart` seconds apart, a finger bouncing: one press is taken, even
// when the first closes its panel and uncovers another button under the same point.
MenuWalk::Press doubleTapAtItsPoint(double apart) {
    return [apart](RealGame& game, const std::string& path) {
        engine::GameObject* object = game.find(path);
        ASSERT_NE(object, nullptr) << path;
        const engine::Rect r = object->getComponent<engine::RectTransform>()->screenRect();
        const engine::vec2 centre = r.min() + r.size() * 0.5f;
        engine::UiSystem& ui = game.runtime().system<engine::UiSystem>();
        std::vector<std::string> taken;
        int depth = 0;  // a press a listener makes is part of the tap's own
        const auto begins = ui.pressBegins.add(nullptr, [&](engine::Button& b) {
            if (depth++ == 0) taken.push_back(RealGame::pathOf(b.gameObject()));
        });
        const auto ends = ui.pressEnds.add(nullptr, [&](engine::Button&) { --depth; });
        engine::pressAt(game.runtime(), centre);
        for (double t = 0; t < apart; t += 1.0 / 60) game.frames(1);
        engine::pressAt(game.runtime(), centre);
        ui.pressBegins.remove(begins);
        ui.pressEnds.remove(ends);
        std::string pressed;
        for (const std::string& b : taken) pressed += " " + b;
        EXPECT_EQ(taken.size(), 1u) << "two taps at the centre of " << path << " pressed" << pressed;
        game.frames(kWatchFrames);
    };
}

// A tap, then 0.25 s later, while the panels it opens or closes are moving, a tap on whatever
// other button is reachable then: the walk checks that one screen is left.
void tapDuringTheAnimation(RealGame& game, const std::string& path) {
    engine::pressButton(game.runtime(), path);
    game.seconds(0.25);
    for (const std::string& other : game.reachableButtons())
        if (other != path) {
            engine::pressButton(game.runtime(), other);
            break;
        }
    game.frames(1);
}

void walk(MenuWalk::Press press) {
    MenuWalk walk({.game = {.stored = RealGame::richPlayer}, .press = std::move(press)});
    walk.run();
    EXPECT_TRUE(walk.faults().empty()) << walk.report();
    EXPECT_GT(walk.pressesMade(), 10u) << walk.report();
}

TEST(HurriedTapsWalk, TwiceInOneFrame) { walk(doubleTap(0)); }
TEST(HurriedTapsWalk, TwiceATenthOfASecondApart) { walk(doubleTap(0.1)); }
TEST(HurriedTapsWalk, TwiceAtOnePointATenthOfASecondApart) { walk(doubleTapAtItsPoint(0.1)); }
TEST(HurriedTapsWalk, ASecondTapWhilePanelsMove) { walk(tapDuringTheAnimation); }

}  // namespace
