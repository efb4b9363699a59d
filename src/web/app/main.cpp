// unicorn-run in a browser: the same game and window as the desktop's, its frames driven by the
// browser's animation frames. The page (src/web/page/) mounts the persistent data folder, packs
// the content files and passes the options of its address as the command line.
//
// main() returns at once: what the session needs lives on the heap for as long as the page, and
// each animation frame runs one frame of it. Nothing waits inside main, so no C++ frame is ever
// unwound by the browser's main-loop machinery (that would run the destructors of live objects).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "autoplay.h"
#include "command_line.h"
#include "desktop/desktop_app.h"
#include "frame_kind.h"
#include "game_host.h"
#include "page_query.h"
#include "platform/engine/log.h"
#include "program_boot.h"
#include "run_stats.h"
#include "scenes/asset_reader.h"
#include "scenes/game_scenes.h"
#include "storage_sync.h"
#include "summary_line.h"

namespace {

// Where the page puts the content files and mounts the browser's persistent storage.
constexpr const char* kAssetsFolder = "/assets";
constexpr const char* kDataFolder = "/data";

// A phone's or a tablet's browser: touch only, no keys to name.
EM_JS(int, touchOnly, (), { return matchMedia('(hover: none) and (pointer: coarse)').matches ? 1 : 0; });

EM_JS(void, reportToPage, (const char* what, const char* text), {
    if (Module.onGameReport) Module.onGameReport(UTF8ToString(what), UTF8ToString(text));
});

struct BrowserSession {
    BrowserSession(const CommandLine& o, uint64_t s)
        : options(o),
          seed(s),
          host({o.dataDir.empty() ? kDataFolder : o.dataDir, o.fps, s}, boot(o)),
          storage(host),
          query(host) {}

    // The program's boot, on a runtime that says it runs in a browser.
    static GameHost::Boot boot(const CommandLine& o) {
        return [game = programBoot({kAssetsFolder, o.adsOff, true})](engine::Runtime& rt) {
            rt.app().platform = "web";
            rt.app().hasKeyboard = !touchOnly();
            game(rt);
        };
    }

    CommandLine options;
    uint64_t seed;
    GameHost host;
    StorageSync storage;
    PageQuery query;
    RunStats stats;
    std::optional<Autoplay> bot;
    std::unique_ptr<desktop::WindowSession> window;
    desktop::FrameReport report;
    std::chrono::steady_clock::time_point wallStart;
    bool firstFrame = true;
    bool stopped = false;
    std::optional<desktop::FrameKind> shownKind;  // what the page was last told the game shows
};

BrowserSession* session = nullptr;

void finish(BrowserSession& s) {
    emscripten_cancel_main_loop();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.wallStart).count();
    s.window->close();
    engine::log(s.report.text());
    const std::string runs = s.stats.json();
    s.host.setAfterFrame(nullptr);
    s.host.stop();
    s.stopped = true;
    printSummaryLine(s.host, s.seed, wall, runs);
    s.storage.flush();
    reportToPage("stopped", s.host.progressUnsaved() ? "unsaved" : "saved");
}

void frame(void*) {
    BrowserSession& s = *session;
    bool going = false;
    try {
        going = s.window->frame();
    } catch (const AssetError& e) {
        engine::log("unicorn-run: ", e.what());
        reportToPage("error", e.what());
    }
    s.storage.afterFrame();
    if (s.firstFrame) {
        s.firstFrame = false;
        reportToPage("first-frame", "");
    }
    // The page (and its test) hears when the game moves between loading, menus and runs.
    if (const desktop::FrameKind kind = frameKindOf(s.host.runtime()); kind != s.shownKind) {
        s.shownKind = kind;
        reportToPage("showing", desktop::frameKindName(kind));
    }
    if (!going) finish(s);
}

int start(const CommandLine& options) {
    const uint64_t seed = options.seed.value_or(uint64_t(emscripten_get_now() * 1000) & 0xffffffffULL);
    session = new BrowserSession(options, seed);
    BrowserSession& s = *session;
    if (!s.host.start()) return 2;

    desktop::DesktopOptions d;
    d.seconds = options.seconds;
    d.maxFps = 0;  // the browser paces the frames
    d.report = &s.report;
    d.frameKind = [&s] { return frameKindOf(s.host.runtime()); };
    d.afterStep = [&s] { s.stats.frame(); };
    if (options.autoplay) {
        // The bot plays at the fixed frame time of the headless program, so a seed plays the same
        // game here as there.
        s.bot.emplace(s.host);
        d.beforeStep = [&s] { s.bot->decide(); };
        d.frameTime = [&s] { return 1.0f / s.host.fps(); };
    }
    s.window = std::make_unique<desktop::WindowSession>(s.host.runtime(), d);
    if (!s.window->open()) {
        engine::log("unicorn-run: no WebGL 2 context in this browser");
        reportToPage("error", "This browser cannot show the game: it has no WebGL 2.");
        return 2;
    }
    engine::log(options.autoplay ? "Autoplay in the browser" : "Playing in the browser");
    s.wallStart = std::chrono::steady_clock::now();
    emscripten_set_main_loop_arg(frame, nullptr, 0, false);
    return 0;
}

}  // namespace

// The page's window into the running game (page_query.h); the answer lasts until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* unicorn_query(const char* expr) {
    static std::string answer;
    if (!session || session->stopped)
        answer = R"({"error": "the game is not running"})";
    else
        answer = session->query.answer(expr ? expr : "");
    return answer.c_str();
}

int main(int argc, char** argv) {
    setenv("UNICORN_ASSETS", kAssetsFolder, 1);
    std::string error, exitNow;
    const auto options = CommandLine::parse(argc, argv, error, exitNow);
    if (!options) {
        std::fprintf(stderr, "unicorn-run: %s\n", error.c_str());
        reportToPage("error", error.c_str());
        return 2;
    }
    if (!exitNow.empty()) {
        std::printf("%s\n", exitNow.c_str());
        return 0;
    }
    try {
        return start(*options);
    } catch (const AssetError& e) {
        // A broken content file: say which and stop, leaving the stored data as it was.
        engine::log("unicorn-run: ", e.what());
        reportToPage("error", e.what());
        return 2;
    }
}
