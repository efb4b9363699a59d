#pragma once
// A scenario: one command per line, blank lines and # comments ignored.
//
//   wait SECONDS | frames N | swipe left|right|up|down | tap PATH | back
//   key [shift+]NAME                      (a key pressed and released: Left Right Up Down W A S D
//                                          Space Return Tab Escape P)
//   screenshot FILE                       (what the window shows, as PNG; headless: only logged)
//   set int|float|string KEY VALUE | clock +SECONDS | restart
//   print EXPR | expect EXPR OP VALUE     (OP: == != < <= > >=)
//   until EXPR OP VALUE within SECONDS    (frames until the check holds; a failure after SECONDS)
//   remember EXPR                         (keeps the value: since.EXPR is then the change from it)
//   network offline | network online MS   (the device's network from here on: no way out, or
//                                          every ping answered after MS milliseconds)
//   ad close | ad Admob|Unity|Applovin fill|nofill|complete|skip
//                                         (close the ad on screen; decide a network's next load
//                                          or next shown ad instead of its dice)
//
// Numbers have bounded ranges: wait and until's limit 0 to 86400 seconds, frames 0 to 10000000, clock +0 to
// +3153600000 seconds (a hundred years), network online 0 to 60000 ms, set int a 32-bit integer,
// set float a value a 32-bit float holds.
//
// Parsing checks every line before anything runs; a malformed line is reported as
// "FILE:LINE: what is wrong".

#include <optional>
#include <string>
#include <vector>

struct ScenarioCommand {
    enum class Verb { Wait, Frames, Swipe, Tap, Key, Screenshot, Back, Set, Clock, Restart, Print, Expect, Until, Remember, Network, Ad };
    Verb verb;
    int line = 0;
    std::string expr;   // print/expect expression, tap path, set key, ad network, key name, screenshot file
    std::string op;     // expect operator, set kind, swipe direction, network mode, ad outcome, "shift" of a key
    std::string value;  // expect/set value
    double number = 0;  // wait seconds, frame count, clock seconds, ping milliseconds, until's limit
};

// The keys a `key` line may press, by their names in SDL.
inline constexpr const char* kKeyNames[] = {"Left", "Right", "Up", "Down", "W", "A", "S", "D",
                                            "Space", "Return", "Tab", "Escape", "P"};

inline constexpr double kMaxWaitSeconds = 86400;
inline constexpr double kMaxFrames = 10000000;
inline constexpr double kMaxClockSeconds = 3153600000;
inline constexpr double kMaxPingMilliseconds = 60000;

struct ScenarioScript {
    std::string file;
    std::vector<ScenarioCommand> commands;

    // Reads and checks a scenario file; nullopt with `error` set ("FILE:LINE: ...") otherwise.
    static std::optional<ScenarioScript> load(const std::string& path, std::string& error);
    static std::optional<ScenarioScript> parse(const std::string& file, const std::string& text, std::string& error);
};
