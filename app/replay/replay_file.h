#pragma once
// A recorded session: what it started from (program version, content, seed, frame rate or the
// real frame times, the device clock, every stored setting) and what happened (each input with the
// frame it arrived before, and a state hash at every whole second of game time). Saved as text,
// one record a line, so a bug report can carry it and a reader can see what is in it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/input_record.h"
#include "platform/settings/settings.h"
#include "replay/state_hash.h"

struct ReplayEvent {
    int64_t frame = 0;  // the number of frames played when it arrived
    engine::InputEvent event;
};

struct ReplayHash {
    int64_t second = 0;  // whole seconds of game time passed
    StateHash hash;
};

struct ReplayFile {
    std::string version;
    std::string content;  // fingerprint of the content files
    uint64_t seed = 0;
    bool adsOff = false;
    float fps = 60;
    std::vector<float> frameTimes;  // one a frame when the frames took real time (the window)
    int64_t clockTicks = 0;
    int zoneMinutes = 0;
    std::vector<platform::Settings::Stored> settings;
    std::vector<ReplayEvent> events;
    std::vector<ReplayHash> hashes;
    int64_t frames = 0;

    bool save(const std::string& path, std::string& error) const;
    // nullopt with the reason when the file is missing, damaged or cut short.
    static std::optional<ReplayFile> load(const std::string& path, std::string& error);
};

// The version a replay is checked against, and a fingerprint of the content files in `assets`.
std::string programVersion();
std::string contentFingerprint(const std::string& assets);
