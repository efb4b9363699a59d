#pragma once
// The program's options.

#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
    // The ranges of the numbers an option takes.
    static constexpr double kMinFps = 1, kMaxFps = 1000;
    static constexpr double kMaxSeconds = 100000;

    bool headless = false;
    float fps = 60;
    float seconds = 0;  // 0: the mode's default
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string script;
    std::string dumpScene;  // --dump-scene NAME: print that scene's built tree and stop
    std::string record;  // write the session as a replay here
    std::string replay;  // play this replay back
    int simulate = 0;    // runs of the difficulty report (0: none)
    std::string skill = "casual";
    std::string reportDir = "difficulty-report";
    bool adsOff = false;
    bool autoplay = false;
    // Window options.
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::string screenshot;
    bool fpsReport = false;
    bool vsync = true;
    std::optional<int> maxFps;  // unset: the display's rate where vsync does not hold

    // Parses argv; on a bad option or value returns nullopt with a one-line `error`.
    // `--help` and `--version` set `exitNow` with the text to print.
    static std::optional<CommandLine> parse(int argc, char** argv, std::string& error, std::string& exitNow);
};

extern const char* const kUsage;
extern const char* const kVersion;
