/*
 * Drives a window session one frame at a time: open() brings up the window and, when needed, a
 * runtime starting beside it, then frame() takes input, steps the runtime, presents and sleeps
 * until the next frame is due. A set game_ marks an open session: open() fills it last, and
 * without it frame() and close() do nothing. Both runInWindow overloads loop over the same three
 * calls.
 */
#include "desktop/desktop_app.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "desktop/frame_limiter.h"
#include "desktop/game_window.h"
#include "desktop/screen_capture.h"
#include "platform/engine/log.h"

namespace desktop {

// What a session keeps from one frame to the next, made once its window is open.
struct WindowSession::Loop {
    // Figures go to the caller's report when one is given, which must then outlive the session,
    // otherwise to ownReport. Without maxFps the limiter takes the refresh rate only where vsync
    // is off; with vsync on it gets 0, no limit.
    Loop(const DesktopOptions& options, const Window& window)
        : report(options.report ? *options.report : ownReport), reporting(options.report || options.fpsReport),
          limiter(options.maxFps.value_or(window.vsync() ? 0.0 : double(window.refreshRate()))) {}

    FrameReport ownReport;
    FrameReport& report;
    bool reporting;
    FrameLimiter limiter;
    FrameLimiter::Clock::time_point frameStart = FrameLimiter::Clock::now();
    double cpuAtStart = processCpuSeconds();
    double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
};

WindowSession::WindowSession(engine::Runtime& runtime, DesktopOptions options)
    : runtime_(&runtime), options_(std::move(options)) {}

WindowSession::WindowSession(DesktopOptions options) : runtime_(nullptr), options_(std::move(options)) {}

WindowSession::~WindowSession() { close(); }

bool WindowSession::open() {
    std::future<engine::Runtime*> starting;
    // A runtime passed to the constructor wins: whileOpening is then not called.
    if (!runtime_ && options_.whileOpening) starting = std::async(std::launch::async, options_.whileOpening);
    auto game = std::make_unique<GameWindow>();
    // The runtime may be starting beside: its wish for a screen that stays awake is followed from
    // its first frame on.
    const bool opened = game->open(options_.window);
    // Collected before the check for a failed window, so the thread has ended by the time open()
    // returns; an exception from whileOpening is rethrown here, with game_ still empty.
    if (starting.valid()) runtime_ = starting.get();
    if (!opened || !runtime_) return false;
    game->attach(*runtime_);
    game->saveReplay = options_.saveReplay;
    game->finishEachPass = options_.finishEachPass;
    loop_ = std::make_unique<Loop>(options_, game->window());
    if (loop_->limiter.limiting()) engine::log("Frames are held to ", loop_->limiter.rate(), " per second");
    game_ = std::move(game);
    return true;
}

bool WindowSession::frame() {
    if (!game_) return false;
    GameWindow& game = *game_;
    Loop& loop = *loop_;
    Window& window = game.window();
    // A replay drives the game: only closing the window counts.
    bool running = game.beginFrame(!options_.frameTime);
    const Uint64 now = SDL_GetPerformanceCounter();
    const auto dt = options_.frameTime ? options_.frameTime() : float(double(now - loop.last) / loop.frequency);
    loop.last = now;
    if (options_.beforeStep) options_.beforeStep();
    game.step(dt);
    if (options_.afterStep) options_.afterStep();

    // Counted in the runtime's own time after the step, so replayed frame times count too; seconds
    // of 0 never runs out.
    const bool timeUp = options_.seconds > 0 && runtime_->time().time >= options_.seconds;
    if (timeUp && !options_.screenshot.empty()) writeScreenshot(options_.screenshot, window.width(), window.height());
    if (timeUp || runtime_->quitRequested() || game.quitRequested() || (options_.stopWhen && options_.stopWhen()))
        running = false;
    game.present();

    // Read before the limiter sleeps, so the report gets the work apart from the whole frame: 5 ms
    // of work held to 50 frames per second is added as 5 ms and about 0.02 s.
    const auto workEnd = FrameLimiter::Clock::now();
    loop.limiter.wait();
    const auto nextStart = FrameLimiter::Clock::now();
    const double cpu = processCpuSeconds();
    if (loop.reporting) {
        DrawCounts counts = game.sceneRenderer()->lastCounts();
        counts += game.uiRenderer()->lastCounts();
        loop.report.add(options_.frameKind ? options_.frameKind() : FrameKind::Run,
                        std::chrono::duration<double, std::milli>(workEnd - loop.frameStart).count(),
                        std::chrono::duration<double>(nextStart - loop.frameStart).count(), cpu - loop.cpuAtStart, counts,
                        game.lastPhases());
    }
    // The next frame starts where this one's measurement ended, so no time falls between two
    // reports.
    loop.frameStart = nextStart;
    loop.cpuAtStart = cpu;
    return running;
}

// Runs again from the destructor, where an already closed session returns at once. The report is
// logged before loop_ goes, since it may live inside it.
void WindowSession::close() {
    if (!game_) return;
    game_->detach();
    if (options_.fpsReport) engine::log(loop_->report.text());
    loop_.reset();
    game_.reset();
}

namespace {
int run(WindowSession& session) {
    if (!session.open()) return kNoWindow;
    while (session.frame()) {
    }
    session.close();
    return 0;
}
}  // namespace

int runInWindow(engine::Runtime& runtime, const DesktopOptions& options) {
    WindowSession session(runtime, options);
    return run(session);
}

int runInWindow(const DesktopOptions& options) {
    WindowSession session(options);
    return run(session);
}

}  // namespace desktop
