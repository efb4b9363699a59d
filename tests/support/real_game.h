#pragma once
// The real game, booted headless as the program boots it (the device services, then the loading
// scene, whose bar loads "Gameplay"), on a scratch data folder of its own. Tests drive it as a
// player would: press buttons by their docs/SCENE.md paths, press the back key, step frames, and
// read what the screens show.
//
//   testing_support::RealGame game;
//   game.toMenu();                                   // past the loading screen
//   ASSERT_TRUE(game.press("Canvas/MainMenu/Menu/ShopButton"));
//   game.seconds(0.5);
//   EXPECT_TRUE(game.active("Canvas/MainMenu/Shop"));
//   EXPECT_EQ(game.refusals(), 0);

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game_host.h"
#include "platform/settings/settings.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace testing_support {

class RealGame {
public:
    struct Options {
        uint64_t seed = 1;
        // Stored settings written before the first start, as an earlier play would have left them.
        std::function<void(platform::Settings&)> stored;
        // Runs on each fresh runtime before the game boots on it (a loopback server, an
        // addresses file in the data folder).
        std::function<void(engine::Runtime&)> beforeBoot;
    };

    RealGame();
    explicit RealGame(Options options);
    ~RealGame();
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    // A player who has accepted the consent and finished the tutorial (stored settings for
    // `Options::stored`).
    static void returningPlayer(platform::Settings& s);
    // A returning player who can buy and continue everything.
    static void richPlayer(platform::Settings& s);

    // Starts the program on the loading screen (once; later calls do nothing).
    void start();
    // The loading screen's consent panel, shown to a new player.
    static constexpr const char* kConsentPanel = "Canvas/LoadingScreen/PrivacyPanel";

    // Starts when needed and steps until "Gameplay" is loaded and its main menu shows.
    void toMenu();
    // Closes the program and starts it again on the same data folder, as closing the app would.
    void restart();

    // From the main menu or a live run: taps to play (on the menu), lets the run end untouched, lets the continue offer run
    // out, taps through the best-score view, claims the coins and waits for the game over's way
    // on (play again, home, shop, unicorns).
    void playUntilGameOver();
    // Steps until `path` is active, at most `seconds`; false when it never was.
    bool waitFor(std::string_view path, double seconds);

    // Presses the button at `path` (through active objects) and steps one frame. False when it
    // cannot be pressed: missing, inactive or not interactable.
    bool press(std::string_view path);
    // The back key (Escape in the window), then one frame.
    void back();
    void frames(int64_t count);
    void seconds(double seconds);

    engine::GameObject* find(std::string_view path);  // inactive objects included
    bool active(std::string_view path);               // active in the hierarchy
    // The text of the label at `path`; "" when there is none.
    std::string text(std::string_view path);
    std::string sceneName();
    // The path of an object as find() takes it ("Canvas/MainMenu/Menu").
    static std::string pathOf(const engine::GameObject& object);

    // The buttons a tap can reach now: active, interactable and on top at their centre.
    std::vector<std::string> reachableButtons();
    // The screens shown now, of the player's top-level screens (the loading screen, the menu's
    // front page, shop, daily reward, unicorn selection, the run and the game over); exactly one
    // when settled.
    std::vector<std::string> shownScreens();
    // Dialogues shown without the screen they belong to (the pause dialogue under the menu).
    std::vector<std::string> strayDialogues();

    // Routines and delayed calls refused since the start because their object was inactive.
    int64_t refusals() const;
    // The refusal lines themselves, for a failure message.
    std::vector<std::string> refusalLines() const;
    int64_t logCount(std::string_view text) const { return host_.logCount(text); }

    engine::Runtime& runtime() { return host_.runtime(); }
    GameHost& host() { return host_; }
    platform::Settings& settings() { return platform::Settings::current(); }
    const std::string& dataFolder() const { return folder_; }

private:
    Options options_;
    std::string folder_;
    GameHost host_;
    bool started_ = false;
    bool firstBoot_ = true;
};

}  // namespace testing_support
