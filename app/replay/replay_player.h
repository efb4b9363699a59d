#pragma once
// Plays a recorded session back on a host that started from the recording's seed, clock and
// settings: before each frame it feeds the inputs that arrived before that frame, steps with the
// frame's recorded time, and after it checks the state hash of each whole second reached.

#include <functional>
#include <string>

#include "game_host.h"
#include "replay/replay_file.h"

class ReplayPlayer {
public:
    // `script` runs a recorded scenario line (a scripted network or ad); may be empty.
    using ScriptLine = std::function<bool(const std::string& line, std::string& error)>;
    ReplayPlayer(GameHost& host, const ReplayFile& file, ScriptLine script);

    // The host a replay plays on (in a data folder of its own), and where it starts from.
    static HostOptions hostOptions(const ReplayFile& file, const std::string& dataDir);
    static void prepare(GameHost& host, const ReplayFile& file);

    bool finished() const;
    // The inputs of the next frame; returns the time to step it by.
    float beforeFrame();
    // After the frame; false with the reason when a second's state differs or an input fails.
    bool afterFrame(std::string& mismatch);

private:
    GameHost& host_;
    const ReplayFile& file_;
    ScriptLine script_;
    size_t nextEvent_ = 0;
    size_t nextHash_ = 0;
    std::string failed_;
};
