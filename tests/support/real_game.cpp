/*
 * Runs the whole game inside a GameHost and drives it by object paths. The constructor only
 * prepares the host and its boot function; start() launches it, and toMenu() calls start() itself
 * before stepping to the main menu. Actions such as press() and back() step a frame afterwards so
 * that their effect can be read at once, while waitFor() steps until an object shows. The screen
 * and dialogue checks compare the live hierarchy with two fixed tables of paths. The methods that
 * use ASSERT macros return void, as GoogleTest requires.
 */
#include "support/real_game.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/press_button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "program_boot.h"
#include "progression/stored_keys.h"
#include "scenes/game_scenes.h"
#include "support/scratch_folder.h"

namespace testing_support {

namespace {
constexpr float kFps = 60;
// Part of the log message that refusals() and refusalLines() search for. It has to match the
// logged wording, or refusals would go uncounted.
constexpr const char* kRefusal = "couldn't be started because the game object";
// In virtual seconds: at 60 frames a second toMenu() steps at most 1800 frames.
constexpr double kLoadingSecondsAtMost = 30;
// The game's services are process-wide (stored settings, clock, log): one copy runs at a time.
int gamesAlive = 0;

// shownScreens() reports in this order, so an expected list with several screens must follow it.
constexpr const char* kScreens[] = {
    "Canvas/LoadingScreen",       "Canvas/MainMenu/Menu",       "Canvas/MainMenu/Shop", "Canvas/MainMenu/DailyReward",
    "Canvas/UnicornSelection",    "Canvas/MainGamePlay",  "Canvas/GameOver",
};

// A dialogue and the screen it shows over.
struct Dialogue {
    const char* path;
    const char* over;
};
constexpr Dialogue kDialogues[] = {
    {"Canvas/PauseDialogue", "Canvas/MainGamePlay"},
    {"Canvas/SaveMe", "Canvas/MainGamePlay"},
    {"Canvas/MainMenu/Settings", "Canvas/MainMenu/Menu"},
    {"Canvas/MainMenu/Privacy", "Canvas/MainMenu/Menu"},
    {"Canvas/MainMenu/RateUs", "Canvas/MainMenu/Menu"},
    {"Canvas/MainMenu/BigAchievmentBox", "Canvas/MainMenu/Menu"},
    {"Canvas/MainMenu/AchievmentBox", "Canvas/MainMenu/Menu"},
    {"Canvas/MainMenu/ClaimBox", "Canvas/MainMenu/Menu"},
};
}  // namespace

RealGame::RealGame() : RealGame(Options{}) {}

// The boot function keeps `this` and reads options_ and firstBoot_. Since firstBoot_ is declared
// after host_, the function must not run until construction is over; start() is what sets it off.
// programBoot() is called once here, and its result serves each later boot too.
RealGame::RealGame(Options options)
    : options_(std::move(options)),
      folder_(MakeScratchFolder()),
      host_({folder_, kFps, options_.seed}, [this, boot = programBoot({defaultAssetsFolder(), false, false})](
                                                 engine::Runtime& rt) {
          // Written on the first boot only, so that restart() finds what the earlier run saved
          // instead of the initial values again.
          if (firstBoot_ && options_.stored) options_.stored(platform::Settings::current());
          firstBoot_ = false;
          if (options_.beforeBoot) options_.beforeBoot(rt);
          boot(rt);
      }) {
    // The first copy turns the log's stderr output off and the last one to go turns it back on.
    // The expectation below marks the test as failed but lets construction finish, so the count
    // stays balanced with the destructor.
    if (gamesAlive++ == 0) engine::setLogToStderr(false);
    EXPECT_EQ(gamesAlive, 1) << "a second copy of the game while one runs shares its stored settings";
}

RealGame::~RealGame() {
    // The host stops first, while its data folder still exists and the log is still kept off
    // stderr.
    host_.stop();
    if (--gamesAlive == 0) engine::setLogToStderr(true);
    RemoveScratchFolder(folder_);
}

void RealGame::returningPlayer(platform::Settings& s) {
    s.setInt(StoredKeys::PrivacyAccept, 1);
    s.setInt(StoredKeys::Policy, 1);
    s.setInt(StoredKeys::Tutorial, 1);
}

void RealGame::richPlayer(platform::Settings& s) {
    returningPlayer(s);
    s.setInt(StoredKeys::TotalCoins, 100000);
    s.setInt(StoredKeys::TotalApples, 5000);
    s.setInt(StoredKeys::TotalCarrots, 60);
}

void RealGame::start() {
    if (started_) return;
    // Set before the attempt, so a start that failed is not tried again by a later start() or
    // toMenu().
    started_ = true;
    ASSERT_TRUE(host_.start()) << "the game could not use " << folder_;
}

void RealGame::toMenu() {
    start();
    const int64_t limit = int64_t(kLoadingSecondsAtMost * kFps);
    for (int64_t i = 0; i < limit && !(sceneName() == "Gameplay" && active("Canvas/MainMenu")); ++i) host_.frame();
    ASSERT_EQ(sceneName(), "Gameplay") << "the loading screen never loaded the game";
    ASSERT_TRUE(active("Canvas/MainMenu")) << "the main menu never showed";
}

void RealGame::restart() {
    ASSERT_TRUE(host_.restart()) << "the game could not start again";
}

bool RealGame::waitFor(std::string_view path, double seconds) {
    // Looks before each frame, so a path that is already active costs no frame. The check after
    // the loop also counts a path that became active on the very last one.
    for (double t = 0; t < seconds && !active(path); t += 1 / double(kFps)) host_.frame();
    return active(path);
}

void RealGame::playUntilGameOver() {
    if (active("Canvas/MainMenu/Menu/TapToPlay")) ASSERT_TRUE(press("Canvas/MainMenu/Menu/TapToPlay"));
    ASSERT_TRUE(waitFor("Canvas/GameOver", 60)) << "the run never ended";
    // The best-score view is optional: when it does not show within 2 seconds, the results are
    // expected directly.
    if (waitFor("Canvas/GameOver/BestScorePanel/TapToContinue", 2))
        ASSERT_TRUE(press("Canvas/GameOver/BestScorePanel/TapToContinue"));
    ASSERT_TRUE(waitFor("Canvas/GameOver/Results/RunCoins/ClaimBTN", 5));
    ASSERT_TRUE(press("Canvas/GameOver/Results/RunCoins/ClaimBTN"));
    ASSERT_TRUE(waitFor("Canvas/GameOver/ProgressPanel/MainGameBTNs", 10)) << "the game over offers no way on";
}

bool RealGame::press(std::string_view path) {
    // The result is taken before the frame, because the press may itself hide or disable the
    // button. The frame is stepped even when the press was refused.
    const bool pressed = engine::pressButton(host_.runtime(), path);
    host_.frame();
    return pressed;
}

void RealGame::back() {
    host_.runtime().input().pressBack();
    host_.frame();
}

void RealGame::frames(int64_t count) { host_.frames(count); }
void RealGame::seconds(double s) { host_.seconds(s); }

engine::GameObject* RealGame::find(std::string_view path) {
    return host_.runtime().findAnywhere(path);
}

bool RealGame::active(std::string_view path) {
    engine::GameObject* o = find(path);
    return o && o->activeInHierarchy();
}

std::string RealGame::text(std::string_view path) {
    engine::GameObject* o = find(path);
    const auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string();
}

std::string RealGame::sceneName() {
    return host_.runtime().scenes().activeSceneName();
}

std::string RealGame::pathOf(const engine::GameObject& object) {
    std::string path = object.name();
    // Climbs to the root and puts each parent's name in front: "Menu" becomes "MainMenu/Menu",
    // then "Canvas/MainMenu/Menu".
    for (const engine::Transform* p = object.transform().parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

std::vector<std::string> RealGame::reachableButtons() {
    std::vector<engine::Button*> buttons;
    runtime().findObjectsOfType(buttons);
    std::vector<std::string> out;
    for (engine::Button* b : buttons) {
        if (!b->canBePressed()) continue;
        const auto* rect = b->gameObject().getComponent<engine::RectTransform>();
        // Asks which button is hit at this one's centre. A button covered there by another one is
        // left out, even though it can be pressed by path.
        if (rect && engine::buttonAt(runtime(), rect->screenRect().center()) == b) out.push_back(pathOf(b->gameObject()));
    }
    // Sorted so that the result does not depend on the order in which the objects were found.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> RealGame::shownScreens() {
    std::vector<std::string> out;
    for (const char* path : kScreens)
        if (active(path)) out.emplace_back(path);
    return out;
}

std::vector<std::string> RealGame::strayDialogues() {
    std::vector<std::string> out;
    // Tests only the pair in the table: a dialogue whose own screen is active is not stray,
    // whatever else is showing.
    for (const Dialogue& d : kDialogues)
        if (active(d.path) && !active(d.over)) out.emplace_back(d.path);
    return out;
}

int64_t RealGame::refusals() const { return host_.logCount(kRefusal); }

std::vector<std::string> RealGame::refusalLines() const { return host_.logLines(kRefusal); }

}  // namespace testing_support
