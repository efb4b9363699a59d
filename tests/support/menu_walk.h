#pragma once
// A walk over every screen of the real game a player can reach by tapping: from the first screen it
// presses every button a tap can reach on every screen it comes to, and lets a run go on by
// itself (a run ends with no input), until no new screen turns up. After each press it checks
// what a player would see: exactly one screen, no dialogue without its screen, no routine refused
// on an inactive object, no loading cover left, and a way on (a button to press or a run going on).
//
// Each screen is reached again by replaying its taps on a fresh copy of the game, so every press
// meets the state the taps before it leave.
//
//   testing_support::MenuWalk walk({.stored = RealGame::returningPlayer});
//   walk.run();
//   EXPECT_TRUE(walk.faults().empty()) << walk.report();

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/real_game.h"

namespace testing_support {

class MenuWalk {
public:
    // One tap on the button at `path` as the walk makes it (a double tap, a tap during an
    // animation ... are other presses).
    using Press = std::function<void(RealGame& game, const std::string& path)>;
    static void singleTap(RealGame& game, const std::string& path);

    struct Options {
        RealGame::Options game;
        Press press = singleTap;
        // After each press the walk waits until the screen stays the same for a little while,
        // at most this long, before it checks.
        double settleSeconds = 4;
        int replaysAtMost = 600;   // a walk that needs more has found an endless screen space
    };

    explicit MenuWalk(Options options);

    void run();

    // What a player would find wrong, one line each: "after TAPS: what".
    const std::vector<std::string>& faults() const { return faults_; }
    // Every (screen, button) pair pressed, and the screens seen.
    size_t pressesMade() const { return pressed_.size(); }
    const std::set<std::string>& screensSeen() const { return seen_; }
    std::string report() const;

    // The action that lets a live run go on untouched until it ends.
    static constexpr const char* kWait = "(wait for the run to end)";

private:
    using Taps = std::vector<std::string>;
    std::unique_ptr<RealGame> replay(const Taps& taps);
    void act(RealGame& game, const std::string& action);
    void settle(RealGame& game);
    // Past the loading screen unless it waits for the consent, then settled.
    void openTheGame(RealGame& game);
    // What the player sees: the screens, dialogues and the buttons a tap reaches.
    static std::string signature(RealGame& game);
    std::vector<std::string> actions(RealGame& game);
    // False when it found a fault.
    bool check(RealGame& game, const Taps& taps);

    Options options_;
    std::set<std::string> seen_;
    std::set<std::string> pressed_;  // signature + action
    std::vector<std::string> faults_;
    int replays_ = 0;
};

std::string describe(const std::vector<std::string>& taps);

}  // namespace testing_support
