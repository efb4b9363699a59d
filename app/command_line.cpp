/*
 * Turns argv into a CommandLine in one pass from left to right, starting from the struct's
 * defaults and overwriting fields as options name them, so a repeated option keeps its last value.
 * Numbers go through strict checks that refuse trailing text and values out of range. A bad option
 * or value ends the pass at once with nullopt and a message in `error`, while a request for help
 * or the version ends it with the text in `exitNow`. Rules between options are checked after the
 * pass, when their order no longer matters.
 */
#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

const char* const kVersion = "unicorn-run 0.1";
// The ranges and defaults in this text are written by hand. A change to kMaxFps, to the default
// window size or to a limit in parse() has to be made here too, and in the error message of that
// option.
const char* const kUsage =
    "usage: unicorn-run [options]\n"
    "  --headless          run without a window (the default when there is no display)\n"
    "  --fps N             virtual frames per second when headless, 1 to 1000 (default 60)\n"
    "  --seconds N         game time to run, above 0 up to 100000 (default: 60 headless, until\n"
    "                      closed in a window)\n"
    "  --seed N            seeds the game's random source, 0 to 2^64-1 (default: from the clock)\n"
    "  --data-dir DIR      stored settings, log and caches (default: ~/.local/share/unicorn-run)\n"
    "  --script FILE       plays a scenario script (in the window when there is a display)\n"
    "  --dump-scene NAME   prints the built object tree of Loading or Gameplay and stops\n"
    "  --record FILE       writes the session as a replay (its seed, settings, inputs and a state\n"
    "                      check every second of game time)\n"
    "  --replay FILE       plays a replay back (headless, or watchable in the window) and stops with\n"
    "                      1 at the first second whose state differs\n"
    "  --autoplay          a bot plays through swipes and button presses\n"
    "  --simulate N        the difficulty report: N runs (1 to 10000) of the bot after the tutorial,\n"
    "                      each to its first death, with survival times and causes of death\n"
    "  --skill LEVEL       the report's bot: perfect, good, casual (default) or new\n"
    "  --report-dir DIR    where the report's JSON and survival plot go (default difficulty-report)\n"
    "  --ads on|off        the simulated ad networks fill requests (on) or never (off; default on)\n"
    "  --fullscreen        window: fill the screen\n"
    "  --size WxH          window: size in pixels (default 1280x720)\n"
    "  --screenshot FILE   window: write the last frame as PNG when stopping\n"
    "  --fps-report        window: print the frame times of the run, the menus and the loading screen\n"
    "                      apart, with draw calls and CPU time per second, at exit\n"
    "  --vsync on|off      window: wait for the display's vertical sync (default on)\n"
    "  --max-fps N         window: frames per second at most, 0 for no limit (default: the display's\n"
    "                      refresh rate, 60 when unknown, where vsync does not hold the rate)\n"
    "  --help, --version";

namespace {
// A decimal number in [low, high]; false for anything else (words, NaN, out of range).
bool numberIn(const char* text, double low, double high, double& out) {
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    out = std::strtod(text, &end);
    // `end` stops at the first character not read: "60fps" leaves it on 'f' and an empty text
    // leaves it at the start, so both are refused. strtod also reads "nan" and "inf", which
    // isfinite turns away. `out` is written even on failure, so callers must use it only after
    // true.
    return end && *end == '\0' && end != text && errno == 0 && std::isfinite(out) && out >= low && out <= high;
}

// A whole decimal number of 0 or more that fits in 64 bits.
bool unsigned64(const char* text, uint64_t& out) {
    // strtoull would accept a minus sign and wrap "-1" round to 2^64-1, so the text has to begin
    // with a digit. This also refuses an empty text and leading spaces.
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    // A number too large comes back as 2^64-1, which is itself a valid seed. Only errno tells the
    // two apart: 18446744073709551615 passes and 18446744073709551616 does not.
    if (!end || *end || errno == ERANGE) return false;
    out = uint64_t(v);
    return true;
}

// A whole decimal number in [low, high], read from text[0, length).
bool wholeIn(std::string_view text, long low, long high, int& out) {
    // At most nine digits keeps the value under 1,000,000,000, so stol below cannot throw and the
    // cast to int cannot overflow. Leading zeros count toward the nine.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    const long v = std::stol(std::string(text));
    if (v < low || v > high) return false;
    out = int(v);
    return true;
}
}  // namespace

std::optional<CommandLine> CommandLine::parse(int argc, char** argv, std::string& error, std::string& exitNow) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as this option's value and moves `i` past it, so the loop does
        // not read it as an option. It takes whatever stands there: in "--fps --headless" the
        // value is "--headless", which then fails as a number. Call it once per option, as a
        // second call would use up another argument.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        double n = 0;
        if (arg == "--help") {
            // Returning here leaves later arguments unread and skips the --replay check, but a bad
            // argument before this one has already ended the parse with an error.
            exitNow = kUsage;
            return c;
        } else if (arg == "--version") {
            exitNow = kVersion;
            return c;
        } else if (arg == "--headless") {
            c.headless = true;
        } else if (arg == "--ads" || arg == "--vsync") {
            const char* v = value();
            if (!v) return std::nullopt;
            if (std::string(v) != "on" && std::string(v) != "off") {
                error = arg + " takes on or off, got '" + std::string(v) + "'";
                return std::nullopt;
            }
            const bool on = std::string(v) == "on";
            // The ads field is stored the other way round: "on" clears adsOff, while "on" sets
            // vsync.
            if (arg == "--ads")
                c.adsOff = !on;
            else
                c.vsync = on;
        } else if (arg == "--max-fps") {
            const char* v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            const long fps = std::strtol(v, &end, 10);
            // errno is not needed here: strtol clamps a number too large to the limits of long,
            // which lie outside 0 to 1000. An accepted 0 means no limit and differs from leaving
            // maxFps unset.
            if (!end || *end || end == v || fps < 0 || fps > 1000) {
                error = "--max-fps needs a whole number from 0 (no limit) to 1000, got '" + std::string(v) + "'";
                return std::nullopt;
            }
            c.maxFps = int(fps);
        } else if (arg == "--autoplay") {
            c.autoplay = true;
        } else if (arg == "--fullscreen") {
            c.fullscreen = true;
        } else if (arg == "--fps-report") {
            c.fpsReport = true;
        } else if (arg == "--fps" || arg == "--seconds") {
            const char* v = value();
            if (!v) return std::nullopt;
            const bool fps = arg == "--fps";
            // numberIn includes both its bounds, so 0 seconds needs the extra test. A stored 0
            // would read as "use the mode's default".
            if (!numberIn(v, fps ? kMinFps : 0, fps ? kMaxFps : kMaxSeconds, n) || (!fps && n <= 0)) {
                error = arg + (fps ? " needs a number from 1 to 1000" : " needs a number above 0 up to 100000") +
                        ", got '" + v + "'";
                return std::nullopt;
            }
            (fps ? c.fps : c.seconds) = float(n);
        } else if (arg == "--seed") {
            const char* v = value();
            if (!v) return std::nullopt;
            uint64_t seed = 0;
            if (!unsigned64(v, seed)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, got '" + std::string(v) + "'";
                return std::nullopt;
            }
            // Filling the optional marks the seed as given, so --seed 0 is not confused with
            // having no seed.
            c.seed = seed;
        } else if (arg == "--dump-scene") {
            const char* v = value();
            if (!v) return std::nullopt;
            if (std::string(v) != "Loading" && std::string(v) != "Gameplay") {
                error = "--dump-scene takes Loading or Gameplay, got '" + std::string(v) + "'";
                return std::nullopt;
            }
            c.dumpScene = v;
        } else if (arg == "--data-dir" || arg == "--script" || arg == "--screenshot" || arg == "--record" ||
                   arg == "--replay") {
            const char* v = value();
            if (!v) return std::nullopt;
            // In script, record and replay an empty string means the option was not given, as the
            // check after the loop reads them, so an empty value would silently switch the option
            // off.
            if (!*v) {
                error = arg + " needs a non-empty value";
                return std::nullopt;
            }
            (arg == "--data-dir" ? c.dataDir
             : arg == "--script" ? c.script
             : arg == "--record" ? c.record
             : arg == "--replay" ? c.replay
                                 : c.screenshot) = v;
        } else if (arg == "--simulate") {
            const char* v = value();
            if (!v) return std::nullopt;
            // The lower bound of 1 keeps 0 free to mean that no report was asked for.
            if (!wholeIn(v, 1, 10000, c.simulate)) {
                error = "--simulate needs a whole number of runs from 1 to 10000, got '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--skill" || arg == "--report-dir") {
            const char* v = value();
            if (!v) return std::nullopt;
            // Only emptiness is checked here. An unknown level passes the parse, so the code that
            // looks the skill up has to deal with it.
            if (!*v) {
                error = arg + " needs a non-empty value";
                return std::nullopt;
            }
            (arg == "--skill" ? c.skill : c.reportDir) = v;
        } else if (arg == "--size") {
            const char* v = value();
            if (!v) return std::nullopt;
            const std::string_view size(v);
            const size_t x = size.find('x');
            int w = 0, h = 0;
            // The split is at the first 'x': "1280x720" gives "1280" and "720", while "1280x720x2"
            // leaves "720x2", which the digit check refuses. The npos test must come first, as
            // both substr calls rely on a found position.
            if (x == std::string_view::npos || !wholeIn(size.substr(0, x), 160, 8192, w) ||
                !wholeIn(size.substr(x + 1), 120, 8192, h)) {
                error = "--size needs WxH between 160x120 and 8192x8192, got '" + std::string(v) + "'";
                return std::nullopt;
            }
            c.width = w;
            c.height = h;
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return std::nullopt;
        }
    }
    // Done after the loop so that "--autoplay --replay f" and "--replay f --autoplay" are refused
    // alike.
    if (!c.replay.empty() && (!c.script.empty() || !c.record.empty() || c.autoplay)) {
        error = "--replay plays a recording as it was: it takes no --script, --record or --autoplay";
        return std::nullopt;
    }
    return c;
}
