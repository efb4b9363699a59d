#pragma once
// What the program's summary line reports about the runs played: counted from the game's own
// events and run state, across restarts of the game.

#include <cstdint>
#include <string>

class RunStats {
public:
    RunStats();
    ~RunStats();
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

    // Call once per frame, after the frame.
    void frame();
    // The summary's fields from "runs_started" on, as JSON members without braces; reads the
    // stored balances, so call it while the game is running.
    std::string json() const;

private:
    int64_t runs_ = 0, deaths_ = 0, continues_ = 0;
    int64_t coins_ = 0, apples_ = 0, carrots_ = 0;
    float lastScore_ = 0;
    bool running_ = false;  // a run has started and not yet died or been left
    float scoreSeen_ = 0;   // the run's score at the last frame
    int saveMeAtDeath_ = 0;
};
