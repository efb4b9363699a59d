#pragma once
// The real game, booted headless as the program boots it on a scratch folder of its own, past its
// loading screen and straight onto the patches (the tutorial counted as done), with the bot ready
// to play: where the window tests of a run start from. They draw it with desktop::runInWindow,
// letting the bot decide before each step.
//
//   testing_support::BotRun run;
//   ASSERT_TRUE(run.started());
//   options.beforeStep = [&] { run.bot().decide(); };

#include <memory>
#include <string>

#include "autoplay.h"
#include "game_host.h"

namespace testing_support {

class BotRun {
public:
    BotRun();
    ~BotRun();
    BotRun(const BotRun&) = delete;
    BotRun& operator=(const BotRun&) = delete;

    // False when the program did not start; nothing else is then ready.
    bool started() const { return bot_ != nullptr; }
    GameHost& host() { return host_; }
    engine::Runtime& runtime() { return host_.runtime(); }
    Autoplay& bot() { return *bot_; }

private:
    std::string folder_;
    GameHost host_;
    std::unique_ptr<Autoplay> bot_;
};

}  // namespace testing_support
