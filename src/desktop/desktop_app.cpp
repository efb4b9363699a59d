#include "desktop/desktop_app.h"

#include <chrono>
#include <functional>

#include "desktop/frame_limiter.h"
#include "desktop/game_window.h"
#include "desktop/screen_capture.h"
#include "platform/engine/log.h"

namespace desktop {

int runInWindow(engine::Runtime& runtime, const DesktopOptions& options) {
    GameWindow game;
    WindowOptions windowOptions = options.window;
    windowOptions.keepScreenAwake = runtime.app().sleepTimeout == engine::SleepTimeout::NeverSleep;
    if (!game.open(windowOptions)) return kNoWindow;
    game.attach(runtime);
    game.saveReplay = options.saveReplay;
    Window& window = game.window();

    FrameReport ownReport;
    FrameReport& report = options.report ? *options.report : ownReport;
    const bool reporting = options.report || options.fpsReport;
    FrameLimiter limiter(options.maxFps.value_or(window.vsync() ? 0.0 : double(window.refreshRate())));
    if (limiter.limiting()) engine::log("Frames are held to ", limiter.rate(), " per second");
    auto frameStart = FrameLimiter::Clock::now();
    double cpuAtStart = processCpuSeconds();

    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    while (running) {
        // A replay drives the game: only closing the window counts.
        running = game.beginFrame(!options.frameTime);
        const Uint64 now = SDL_GetPerformanceCounter();
        const auto dt = options.frameTime ? options.frameTime() : float(double(now - last) / frequency);
        last = now;
        if (options.beforeStep) options.beforeStep();
        game.step(dt);
        if (options.afterStep) options.afterStep();

        const bool timeUp = options.seconds > 0 && runtime.time().time >= options.seconds;
        if (timeUp && !options.screenshot.empty())
            writeScreenshot(options.screenshot, window.width(), window.height());
        if (timeUp || runtime.quitRequested() || game.quitRequested() || (options.stopWhen && options.stopWhen()))
            running = false;
        game.present();

        const auto workEnd = FrameLimiter::Clock::now();
        limiter.wait();
        const auto nextStart = FrameLimiter::Clock::now();
        const double cpu = processCpuSeconds();
        if (reporting) {
            DrawCounts counts = game.sceneRenderer()->lastCounts();
            counts += game.uiRenderer()->lastCounts();
            report.add(options.frameKind ? options.frameKind() : FrameKind::Run,
                       std::chrono::duration<double, std::milli>(workEnd - frameStart).count(),
                       std::chrono::duration<double>(nextStart - frameStart).count(), cpu - cpuAtStart, counts);
        }
        frameStart = nextStart;
        cpuAtStart = cpu;
    }
    game.detach();
    if (options.fpsReport) engine::log(report.text());
    return 0;
}

}  // namespace desktop
