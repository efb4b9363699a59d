#include "desktop/desktop_app.h"

#include <chrono>
#include <functional>

#include "desktop/desktop_device.h"
#include "desktop/frame_limiter.h"
#include "desktop/input_mapper.h"
#include "desktop/scene_renderer.h"
#include "desktop/screen_capture.h"
#include "desktop/sdl_audio_backend.h"
#include "desktop/ui_renderer.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/audio/recording_audio_backend.h"
#include "platform/engine/log.h"

namespace desktop {
namespace {

// Draws in the runtime's render moment, after LateUpdate and before the end-of-frame routines,
// so a routine waiting for the end of the frame captures what was drawn.
class RenderMoment : public engine::RuntimeSystem {
public:
    explicit RenderMoment(engine::Runtime&) {}
    void render() override {
        if (draw) draw();
    }
    std::function<void()> draw;
};

void openSound(engine::Runtime& runtime) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log("No sound: ", SDL_GetError());
        return;
    }
    auto audio = std::make_unique<SdlAudioBackend>();
    if (audio->ready()) runtime.system<engine::AudioSystem>().setBackend(std::move(audio));
}

}  // namespace

int runInWindow(engine::Runtime& runtime, const DesktopOptions& options) {
    Window window;
    WindowOptions windowOptions = options.window;
    windowOptions.keepScreenAwake = runtime.app().sleepTimeout == engine::SleepTimeout::NeverSleep;
    if (!window.open(windowOptions)) return kNoWindow;

    TextureCache textures;
    SceneRenderer scene(textures);
    UiRenderer ui(textures);
    if (!scene.ready() || !ui.ready()) return kNoWindow;
    // Controllers plugged in now or later arrive as device events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) engine::log("No game controllers: ", SDL_GetError());
    InputMapper input(runtime);
    platform::Device& previousDevice = platform::Device::current();
    DesktopDevice device(previousDevice, window);
    platform::Device::setCurrent(&device);

    RenderMoment& moment = runtime.system<RenderMoment>();
    moment.draw = [&] {
        scene.draw(runtime, window.width(), window.height());
        ui.draw(runtime, window.width(), window.height(),
                {input.heldButton(), input.hoveredButton(), input.focusedButton()}, device.toasts());
    };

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
    bool shown = false;
    bool screenAwake = windowOptions.keepScreenAwake;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (window.handleDisplayKey(e)) continue;
            if (options.saveReplay && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F9 && !e.key.repeat) {
                device.toast(options.saveReplay(), platform::ToastLength::Long);
                continue;
            }
            if (options.frameTime) {  // a replay drives the game: only closing the window counts
                if (e.type == SDL_QUIT) running = false;
                continue;
            }
            // A run stops when the player looks away, as a phone's does when the app goes to the back.
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
                input.pressPause())
                engine::log(e.window.event == SDL_WINDOWEVENT_MINIMIZED ? "Window minimised" : "Window lost focus",
                            ": the run is paused");
            int pointsWide = 0, pointsHigh = 0;
            window.pointSize(pointsWide, pointsHigh);
            input.setPointScale(pointsWide > 0 ? float(window.width()) / float(pointsWide) : 1,
                                pointsHigh > 0 ? float(window.height()) / float(pointsHigh) : 1);
            running = input.handle(e, window.width(), window.height()) && running;
        }
        // The drawable follows the window every frame: a full-screen switch or a window manager
        // may resize it without a size event reaching us first.
        window.refreshSize();
        runtime.screen().width = window.width();
        runtime.screen().height = window.height();
        if (!options.frameTime) input.beginFrame(window.width(), window.height());

        const Uint64 now = SDL_GetPerformanceCounter();
        const auto dt = options.frameTime ? options.frameTime() : float(double(now - last) / frequency);
        last = now;
        if (options.beforeStep) options.beforeStep();
        runtime.step(dt);
        if (options.afterStep) options.afterStep();
        device.advance(dt);
        // The game may ask for a screen that never sleeps at any time (the track does on start).
        const bool awake = runtime.app().sleepTimeout == engine::SleepTimeout::NeverSleep;
        if (awake != screenAwake) {
            screenAwake = awake;
            awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }

        const bool timeUp = options.seconds > 0 && runtime.time().time >= options.seconds;
        if (timeUp && !options.screenshot.empty())
            writeScreenshot(options.screenshot, window.width(), window.height());
        if (timeUp || runtime.quitRequested() || device.quitRequested() || (options.stopWhen && options.stopWhen()))
            running = false;
        window.swap();
        if (!shown) {
            engine::log("First frame on screen ", processAgeSeconds(), " s after start");
            // What the first screen does not need comes after it.
            openSound(runtime);
            shown = true;
        }

        const auto workEnd = FrameLimiter::Clock::now();
        limiter.wait();
        const auto nextStart = FrameLimiter::Clock::now();
        const double cpu = processCpuSeconds();
        if (reporting) {
            DrawCounts counts = scene.lastCounts();
            counts += ui.lastCounts();
            report.add(options.frameKind ? options.frameKind() : FrameKind::Run,
                       std::chrono::duration<double, std::milli>(workEnd - frameStart).count(),
                       std::chrono::duration<double>(nextStart - frameStart).count(), cpu - cpuAtStart, counts);
        }
        frameStart = nextStart;
        cpuAtStart = cpu;
    }

    moment.draw = nullptr;
    platform::Device::setCurrent(&previousDevice);
    // The sound output goes with the window; the runtime goes back to recording requests.
    if (auto* audio = runtime.findSystem<engine::AudioSystem>())
        audio->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    if (options.fpsReport) engine::log(report.text());
    return 0;
}

}  // namespace desktop
