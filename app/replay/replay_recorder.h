#pragma once
// Records a session as it is played, headless or in the window: it starts from the host's seed,
// clock and stored settings, sees every input through the runtime's input, notes each frame's
// time when frames take real time, and hashes the state at every whole second of game time.

#include <string>

#include "game_host.h"
#include "platform/engine/input_record.h"
#include "replay/replay_file.h"

class ReplayRecorder : public engine::InputRecorder {
public:
    // `realFrameTimes`: the frames take the time they took (the window), not 1/fps each.
    ReplayRecorder(GameHost& host, const std::string& assets, bool adsOff, bool realFrameTimes);
    ~ReplayRecorder() override;

    // Once the host has started, before its first frame: takes its seed, clock and settings.
    void begin();
    void record(const engine::InputEvent& event) override;
    // After each frame.
    void frameDone();

    // What was recorded so far, with the frames played.
    bool save(const std::string& path, std::string& error);

private:
    GameHost& host_;
    bool realFrameTimes_;
    ReplayFile file_;
    int64_t nextSecond_ = 1;
};
