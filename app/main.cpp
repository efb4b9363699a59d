// unicorn-run: the game's program.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "autoplay.h"
#include "command_line.h"
#include "difficulty/difficulty_report.h"
#include "run_stats.h"
#include "summary_line.h"
#include "desktop/desktop_app.h"
#include "desktop/game_window.h"
#include "frame_kind.h"
#include "game_host.h"
#include "program_boot.h"
#include "scene_dump.h"
#include "replay/replay_file.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "platform/engine/log.h"
#include "scenario/scenario_runner.h"
#include "scenes/asset_reader.h"
#include "scenes/game_scenes.h"

namespace {

// Exit statuses: 1 a scenario's expectation failed, 2 a bad option, script or content file,
// 3 the progress of this session could not be saved.
constexpr int kExitUnsaved = 3;

// A variable that is set but empty counts as no display.
bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Declared here because main() uses them and their bodies come after it, in the second unnamed
// namespace block, which is the same namespace.
int play(GameHost& host, const CommandLine& options, const std::optional<ScenarioScript>& script,
         uint64_t seed);
int runScenario(GameHost& host, const CommandLine& options, const ScenarioScript& script);
int replay(const CommandLine& options);
std::string replayFileName();

// Builds the scene on a data folder of its own (nothing stored is read or touched) and prints it.
int dumpScene(const std::string& name) {
    std::string folder = (std::filesystem::temp_directory_path() / "unicorn-dump-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own buffer, and folder
    // then holds the real name.
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "unicorn-run: no scratch folder for the scene dump\n");
        return 2;
    }
    engine::setLogToStderr(false);
    int rc = 0;
    {
        // The inner block ends the host's life, closing its log and settings store, before the
        // folder is removed. Frame rate and seed are fixed, and ads are off.
        GameHost host({folder, 60, 1}, programBoot({defaultAssetsFolder(), true, false}));
        try {
            if (!host.start()) {
                rc = 2;
            } else {
                if (name != "Loading") host.runtime().scenes().loadScene(name);
                host.frame();
                std::fputs(dumpSceneTree(host.runtime()).c_str(), stdout);
            }
        } catch (const AssetError& e) {
            // Caught inside the block, so the host still shuts down and the scratch folder is
            // still removed. An ordinary exit is fine here because no player data is involved.
            std::fprintf(stderr, "unicorn-run: %s\n", e.what());
            rc = 2;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return rc;
}

}  // namespace

// Picks one mode, and the first match wins: text to print and exit, scene dump, difficulty report,
// replay, then ordinary play with or without a scenario. With both a replay and a script given,
// only the replay runs.
int main(int argc, char** argv) {
    std::string error, exitNow;
    const auto options = CommandLine::parse(argc, argv, error, exitNow);
    if (!options) {
        std::fprintf(stderr, "unicorn-run: %s\n", error.c_str());
        return 2;
    }
    if (!exitNow.empty()) {
        std::printf("%s\n", exitNow.c_str());
        return 0;
    }
    if (!options->dumpScene.empty()) return dumpScene(options->dumpScene);

    if (options->simulate > 0) {
        const auto skill = BotSkill::named(options->skill);
        if (!skill) {
            std::fprintf(stderr, "unicorn-run: --skill takes perfect, good, casual or new, got '%s'\n", options->skill.c_str());
            return 2;
        }
        // Filled by position, so the values must follow the field order of DifficultyOptions. A
        // run still alive after 300 seconds is counted as lasting 300.
        DifficultyOptions report{options->simulate, *skill, options->reportDir, 300, defaultAssetsFolder()};
        try {
            if (!runDifficultyReport(report, error)) {
                std::fprintf(stderr, "unicorn-run: %s\n", error.c_str());
                return 2;
            }
            return 0;
        } catch (const AssetError& e) {
            engine::log("unicorn-run: ", e.what());
            // _Exit runs no destructors or exit handlers and need not flush streams, so the
            // message is pushed out first.
            std::fflush(stderr);
            std::_Exit(2);
        }
    }
    if (!options->replay.empty()) {
        try {
            return replay(*options);
        } catch (const AssetError& e) {
            engine::log("unicorn-run: ", e.what());
            std::fflush(stderr);
            std::_Exit(2);
        }
    }

    // Loaded before the host exists, so a bad script ends with status 2 without the data folder
    // being opened.
    std::optional<ScenarioScript> script;
    if (!options->script.empty()) {
        script = ScenarioScript::load(options->script, error);
        if (!script) {
            std::fprintf(stderr, "unicorn-run: %s\n", error.c_str());
            return 2;
        }
    }

    // Without a given seed, the low 32 bits of the clock's count are used, so it is at most
    // 4294967295. The value goes to the summary line as well as to the host.
    const uint64_t seed = options->seed.value_or(
        uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) & 0xffffffffULL);
    const std::string assets = defaultAssetsFolder();
    const bool window = !options->headless && displayAvailable();
    // Declared outside the try block on purpose: when an AssetError is caught the host is still
    // alive, and _Exit then skips its destructor, so stop() does not save the settings.
    GameHost host({options->dataDir, options->fps, seed}, programBoot({assets, options->adsOff, window}));
    try {
        return play(host, *options, script, seed);
    } catch (const AssetError& e) {
        // A broken content file: say which and stop at once, leaving the stored data as it was.
        engine::log("unicorn-run: ", e.what());
        std::fflush(stderr);
        std::_Exit(2);
    }
}

namespace {

// A scenario plays in a window when there is a display (and no --headless), each frame drawn.
int runScenario(GameHost& host, const CommandLine& options, const ScenarioScript& script) {
    // Declared before the runner, which holds a pointer to it, so the window is destroyed after
    // the runner.
    std::optional<desktop::GameWindow> window;
    if (!options.headless && displayAvailable()) {
        window.emplace();
        desktop::WindowOptions w;
        w.width = options.width;
        w.height = options.height;
        w.fullscreen = options.fullscreen;
        w.vsync = options.vsync;
        if (window->open(w)) {
            engine::log("Playing the scenario in a window");
        } else {
            engine::log("No window could be opened: the scenario plays headless");
            // Emptied so that the tests of window below mean an open window, not merely one that
            // was wanted.
            window.reset();
        }
    }
    std::string error;
    ScenarioRunner runner(host, window ? &*window : nullptr);
    if (!runner.run(script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Reached only when the script has passed, so the picture shows the state at its end. Having
    // no window is logged but still gives 0, while a screenshot that fails gives 1.
    if (options.screenshot.empty()) return 0;
    if (!window) {
        engine::log("No window: the screenshot ", options.screenshot, " is not taken");
        return 0;
    }
    return window->screenshot(options.screenshot) ? 0 : 1;
}

// Runs one session from start to summary line. The game is driven by the desktop loop, a scenario,
// the bot or plain stepping, and each path meets again below for saving the recording, stopping
// the host and choosing the exit status. A window that cannot be opened falls through to the
// headless paths.
int play(GameHost& host, const CommandLine& options, const std::optional<ScenarioScript>& script,
         uint64_t seed) {
    std::string error;
    RunStats stats;
    // False for a scenario, because runScenario() opens its own window.
    const bool window = !script && !options.headless && displayAvailable();
    // The window always keeps the session so far, for F9 to save it as a replay. A scenario's
    // frames are 1/fps long, in the window too.
    std::optional<ReplayRecorder> recorder;
    if (window || !options.record.empty()) recorder.emplace(host, defaultAssetsFolder(), options.adsOff, window);
    // This hook fires only for frames stepped through GameHost::frame. The desktop loop steps the
    // runtime itself, so d.afterStep below does the same work for window frames and none is
    // counted twice.
    host.setAfterFrame([&] {
        stats.frame();
        if (recorder) recorder->frameDone();
    });
    bool started = false;
    // Recording begins right after a successful start, before the first frame, so no frame is
    // missed. The flag tells a failed game start from a failed window later.
    const auto start = [&] {
        started = host.start();
        if (started && recorder) recorder->begin();
        return started;
    };
    // In a window the game starts while the window and its driver do, on a thread of its own.
    if (!window && !start()) return 2;
    // Headless, the game has already started by now; in a window, the start happens inside
    // runInWindow() and counts towards the wall time.
    const auto wallStart = std::chrono::steady_clock::now();
    int rc = 0;

    // This starting value also serves when no window was wanted, so one test below covers both
    // that case and a window that failed to open.
    int windowRc = desktop::kNoWindow;
    if (window) {
        engine::log(options.autoplay ? "Autoplay in a window" : "Playing in a window");
        desktop::DesktopOptions d;
        d.window.width = options.width;
        d.window.height = options.height;
        d.window.fullscreen = options.fullscreen;
        d.seconds = options.seconds;
        d.screenshot = options.screenshot;
        d.fpsReport = options.fpsReport;
        d.window.vsync = options.vsync;
        if (options.maxFps) d.maxFps = double(*options.maxFps);
        d.frameKind = [&host] { return frameKindOf(host.runtime()); };
        // Lives outside the inner block because beforeStep keeps a reference to it for as long as
        // runInWindow() runs. The bot only decides here; the desktop loop steps the frame.
        std::optional<Autoplay> bot;
        if (options.autoplay) {
            bot.emplace(host);
            d.beforeStep = [&bot] { bot->decide(); };
        }
        d.afterStep = [&] {
            stats.frame();
            // No check is needed: the recorder is made whenever window is true.
            recorder->frameDone();
        };
        // Returns a message for either outcome. The folder error in ec is not examined, because
        // save() gives the result that counts and the reason for the log.
        d.saveReplay = [&]() -> std::string {
            const std::string path = host.dataFolder() + "/replays/" + replayFileName();
            std::error_code ec;
            std::filesystem::create_directories(host.dataFolder() + "/replays", ec);
            std::string why;
            if (recorder->save(path, why)) return "Replay saved to " + path;
            engine::log("The replay could not be saved: ", why);
            return "The replay could not be saved";
        };
        // A null result tells the desktop code that the game did not start.
        d.whileOpening = [&]() -> engine::Runtime* { return start() ? &host.runtime() : nullptr; };
        windowRc = desktop::runInWindow(d);
        // Tested before the headless fallback, which would otherwise step a runtime that does not
        // exist.
        if (!started) return 2;
        if (windowRc == desktop::kNoWindow) engine::log("No window could be opened: running headless");
    }
    if (windowRc != desktop::kNoWindow) {
        rc = windowRc;
    } else if (script) {
        rc = runScenario(host, options, *script);
    } else {
        engine::log(options.autoplay ? "Autoplay, headless" : "Running headless (no display, or --headless)");
        const double seconds = options.seconds > 0 ? options.seconds : 60;
        if (options.autoplay) {
            Autoplay bot(host);
            // The same rounding as GameHost::seconds(): 10 s at 60 fps is 600 frames, and a tiny
            // excess from the multiplication does not add one.
            const int64_t frames = int64_t(std::ceil(seconds * double(host.fps()) - 1e-6));
            for (int64_t i = 0; i < frames; ++i) bot.frame();
        } else {
            host.seconds(seconds);
        }
    }

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const std::string runs = stats.json();
    // Done while the host is still running. A recorder exists here because a record path alone is
    // enough to create it. An earlier failure keeps its status: a scenario that ended with 1 stays
    // 1.
    if (!options.record.empty() && !recorder->save(options.record, error)) {
        std::fprintf(stderr, "unicorn-run: %s\n", error.c_str());
        if (rc == 0) rc = 2;
    }
    // The hook refers to stats and recorder, which are locals of this function, while the host
    // outlives the call.
    host.setAfterFrame(nullptr);
    host.stop();
    // Comes after stop(), which has by then added the last runtime to the totals and set the
    // unsaved flag tested next.
    printSummaryLine(host, seed, wall, runs);
    // The player's progress of this session is not on disk: say so with the exit status too.
    if (host.progressUnsaved() && rc == 0) rc = kExitUnsaved;
    return rc;
}

// A replay in the data folder's replays/, named by the moment it was saved.
std::string replayFileName() {
    // Local time to the second. With a four-digit year the name is 26 characters, well inside the
    // buffer.
    const std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof name, "replay-%Y%m%d-%H%M%S.txt", std::localtime(&now));
    return name;
}

// Plays a recorded session again and compares it with the recording. Returns 2 when the file, the
// program version, the content or the folder does not fit, 1 when the game's course differs from
// the recording, and 0 when it matches.
int replay(const CommandLine& options) {
    std::string error;
    const auto file = ReplayFile::load(options.replay, error);
    if (!file) {
        std::fprintf(stderr, "unicorn-run: %s\n", error.c_str());
        return 2;
    }
    const std::string assets = defaultAssetsFolder();
    // The comparison is exact: changed game code could take the same inputs to a different course,
    // and a mismatch would then say nothing about the recording.
    if (file->version != programVersion()) {
        std::fprintf(stderr, "unicorn-run: %s was recorded by %s; this is %s\n", options.replay.c_str(),
                     file->version.c_str(), programVersion().c_str());
        return 2;
    }
    if (file->content != contentFingerprint(assets)) {
        std::fprintf(stderr, "unicorn-run: %s was recorded with other content files than those in %s\n",
                     options.replay.c_str(), assets.c_str());
        return 2;
    }
    // A replay plays in a data folder of its own, which starts from the recorded settings.
    std::string folder = options.dataDir;
    // Remembered before folder is filled in, because only a folder made here may be deleted at the
    // end; one named by the user stays.
    const bool ownFolder = folder.empty();
    if (ownFolder) {
        char pattern[] = "/tmp/unicorn-replay-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "unicorn-run: no folder for the replay could be made in /tmp\n");
            return 2;
        }
        folder = pattern;
    }
    const bool window = !options.headless && displayAvailable();
    int rc = 0;
    {
        // As in dumpScene(), the block makes sure the host is gone before its folder is removed.
        GameHost host(ReplayPlayer::hostOptions(*file, folder), programBoot({assets, file->adsOff, window}));
        RunStats stats;
        host.setAfterFrame([&stats] { stats.frame(); });
        // Must come before start(), which uses the initial settings on the first start only and
        // before the game boots.
        ReplayPlayer::prepare(host, *file);
        if (!host.start()) return 2;
        ScenarioRunner scripts(host);
        // Script lines in the recording go through a scenario runner on the same host. The
        // player's callback refers to that runner, so the runner is declared first and outlives
        // it.
        ReplayPlayer player(host, *file, [&scripts](const std::string& line, std::string& why) { return scripts.runLine(line, why); });
        const auto wallStart = std::chrono::steady_clock::now();
        std::string mismatch;
        bool watched = false;
        if (window) {
            engine::log("Playing ", options.replay, " back in a window");
            desktop::DesktopOptions d;
            d.window.width = options.width;
            d.window.height = options.height;
            d.window.fullscreen = options.fullscreen;
            d.window.vsync = options.vsync;
            d.frameKind = [&host] { return frameKindOf(host.runtime()); };
            // The frame length comes from the player instead of real time, so the game advances by
            // the same steps however fast the window draws.
            d.frameTime = [&player] { return player.beforeFrame(); };
            d.afterStep = [&] {
                stats.frame();
                // Keeps the first mismatch: once one is set, later frames are no longer checked.
                if (mismatch.empty()) player.afterFrame(mismatch);
            };
            d.stopWhen = [&player] { return player.finished(); };
            watched = desktop::runInWindow(host.runtime(), d) != desktop::kNoWindow;
        }
        // Runs when no window was wanted or none could be opened. It stops at the first mismatch,
        // since the frames after it would differ as well.
        if (!watched) {
            while (!player.finished()) {
                host.frame(player.beforeFrame());
                if (!player.afterFrame(mismatch)) break;
            }
        }
        if (!mismatch.empty()) {
            std::fprintf(stderr, "unicorn-run: replay %s: %s\n", options.replay.c_str(), mismatch.c_str());
            rc = 1;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const std::string runs = stats.json();
        host.setAfterFrame(nullptr);
        // Stopping first completes the frame and time totals for the summary line.
        host.stop();
        printSummaryLine(host, file->seed, wall, runs);
    }
    if (ownFolder) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    return rc;
}

}  // namespace
