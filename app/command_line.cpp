#include "command_line.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

const char* const kVersion = "unicorn-run 0.1";
const char* const kUsage =
    "usage: unicorn-run [options]\n"
    "  --headless          run without a window (the default when there is no display)\n"
    "  --fps N             virtual frames per second when headless (default 60)\n"
    "  --seconds N         game time to run (default: 60 headless, until closed in a window)\n"
    "  --seed N            seeds the game's random source (default: from the clock)\n"
    "  --data-dir DIR      stored settings, log and caches (default: ~/.local/share/unicorn-run)\n"
    "  --script FILE       runs a scenario script headless\n"
    "  --autoplay          a bot plays through swipes and button presses\n"
    "  --ads on|off        the simulated ad networks fill requests (on) or never (off; default on)\n"
    "  --fullscreen        window: fill the screen\n"
    "  --size WxH          window: size in pixels (default 1280x720)\n"
    "  --screenshot FILE   window: write the last frame as PNG when stopping\n"
    "  --fps-report        window: print frame-time percentiles at exit\n"
    "  --help, --version";

namespace {
bool positive(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text && std::isfinite(out) && out > 0;
}
}  // namespace

std::optional<CommandLine> CommandLine::parse(int argc, char** argv, std::string& error, std::string& exitNow) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        double n = 0;
        if (arg == "--help") {
            exitNow = kUsage;
            return c;
        } else if (arg == "--version") {
            exitNow = kVersion;
            return c;
        } else if (arg == "--headless") {
            c.headless = true;
        } else if (arg == "--ads") {
            const char* v = value();
            if (!v) return std::nullopt;
            if (std::string(v) != "on" && std::string(v) != "off") {
                error = "--ads takes on or off, got '" + std::string(v) + "'";
                return std::nullopt;
            }
            c.adsOff = std::string(v) == "off";
        } else if (arg == "--autoplay") {
            c.autoplay = true;
        } else if (arg == "--fullscreen") {
            c.fullscreen = true;
        } else if (arg == "--fps-report") {
            c.fpsReport = true;
        } else if (arg == "--fps" || arg == "--seconds") {
            const char* v = value();
            if (!v) return std::nullopt;
            if (!positive(v, n) || (arg == "--fps" && n > 1000)) {
                error = arg + " needs a positive number" + (arg == "--fps" ? " up to 1000" : "") + ", got '" + v + "'";
                return std::nullopt;
            }
            (arg == "--fps" ? c.fps : c.seconds) = float(n);
        } else if (arg == "--seed") {
            const char* v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            const unsigned long long s = std::strtoull(v, &end, 10);
            if (!end || *end || end == v || v[0] == '-') {
                error = "--seed needs a whole number of 0 or more, got '" + std::string(v) + "'";
                return std::nullopt;
            }
            c.seed = uint64_t(s);
        } else if (arg == "--data-dir" || arg == "--script" || arg == "--screenshot") {
            const char* v = value();
            if (!v) return std::nullopt;
            if (!*v) {
                error = arg + " needs a non-empty value";
                return std::nullopt;
            }
            (arg == "--data-dir" ? c.dataDir : arg == "--script" ? c.script : c.screenshot) = v;
        } else if (arg == "--size") {
            const char* v = value();
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 160 || h < 120 || w > 8192 || h > 8192) {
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
    return c;
}
