#include "desktop/game_window.h"

#include <chrono>

#include "desktop/frame_report.h"
#include "desktop/screen_capture.h"
#include "desktop/sdl_audio_backend.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/audio/recording_audio_backend.h"
#include "platform/engine/log.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;
float millisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<float, std::milli>(b - a).count();
}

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

GameWindow::~GameWindow() { detach(); }

bool GameWindow::open(const WindowOptions& options) {
    keepAwake_ = options.keepScreenAwake;
    if (!window_.open(options)) return false;
    textures_ = std::make_unique<TextureCache>();
    scene_ = std::make_unique<SceneRenderer>(*textures_);
    ui_ = std::make_unique<UiRenderer>(*textures_);
    if (!scene_->ready() || !ui_->ready()) return false;
    modelViews_ = std::make_unique<ModelViewPass>(*scene_);
    ui_->drawModelView = [this](const engine::ModelView& view, const engine::Rect& area, float alpha) {
        modelViews_->draw(view, area, alpha, window_.width(), window_.height());
    };
    // Controllers plugged in now or later arrive as device events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) engine::log("No game controllers: ", SDL_GetError());
    screenAwake_ = keepAwake_;
    return true;
}

void GameWindow::attach(engine::Runtime& runtime) {
    detach();
    runtime_ = &runtime;
    input_ = std::make_unique<InputMapper>(runtime);
    previousDevice_ = &platform::Device::current();
    device_ = std::make_unique<DesktopDevice>(*previousDevice_, window_);
    platform::Device::setCurrent(device_.get());
    runtime.system<RenderMoment>().draw = [this] { draw(); };
    // The first window's sound waits for its first frame: the first screen does not need it.
    if (shown_) openSound(runtime);
}

void GameWindow::detach() {
    if (!runtime_) return;
    if (auto* moment = runtime_->findSystem<RenderMoment>()) moment->draw = nullptr;
    if (&platform::Device::current() == device_.get()) platform::Device::setCurrent(previousDevice_);
    // The sound output goes with the window; the runtime goes back to recording requests.
    if (auto* audio = runtime_->findSystem<engine::AudioSystem>())
        audio->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    input_.reset();
    device_.reset();
    runtime_ = nullptr;
}

void GameWindow::draw() {
    if (!runtime_) return;
    const auto start = Clock::now();
    scene_->draw(*runtime_, window_.width(), window_.height());
    if (finishEachPass) glFinish();
    const auto sceneEnd = Clock::now();
    ui_->draw(*runtime_, window_.width(), window_.height(),
              {input_->heldButton(), input_->hoveredButton(), input_->focusedButton()});
    if (finishEachPass) glFinish();
    phases_.sceneMs += millisecondsBetween(start, sceneEnd);
    phases_.uiMs += millisecondsBetween(sceneEnd, Clock::now());
}

long long GameWindow::uploads() const {
    return textures_->uploads() + scene_->meshUploads() + ui_->glyphsAdded();
}

bool GameWindow::handle(const SDL_Event& e, bool passInput, const std::function<bool(const SDL_Event&)>& onEvent) {
    if (window_.handleDisplayKey(e)) return true;
    if (saveReplay && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F9 && !e.key.repeat) {
        device_->toast(saveReplay(), platform::ToastLength::Long);
        return true;
    }
    if (onEvent && onEvent(e)) return true;
    if (!passInput) return e.type != SDL_QUIT;
    // A run stops when the player looks away, as a phone's does when the app goes to the back, and
    // the game hears that its app has left (a timed panel holds its clock) until the focus returns.
    if (e.type == SDL_WINDOWEVENT) {
        const bool away = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                          e.window.event == SDL_WINDOWEVENT_HIDDEN;
        if (away && input_->pressPause())
            engine::log(e.window.event == SDL_WINDOWEVENT_MINIMIZED ? "Window minimised"
                        : e.window.event == SDL_WINDOWEVENT_HIDDEN  ? "Window hidden"
                                                                    : "Window lost focus",
                        ": the run is paused");
        if (away != playerAway_ && (away || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
            playerAway_ = away;
            runtime_->playerLeavesApplication(away);
        }
    }
    int pointsWide = 0, pointsHigh = 0;
    window_.pointSize(pointsWide, pointsHigh);
    input_->setPointScale(pointsWide > 0 ? float(window_.width()) / float(pointsWide) : 1,
                          pointsHigh > 0 ? float(window_.height()) / float(pointsHigh) : 1);
    return input_->handle(e, window_.width(), window_.height());
}

bool GameWindow::pumpEvents(bool passInput, const std::function<bool(const SDL_Event&)>& onEvent) {
    if (!runtime_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!handle(e, passInput, onEvent)) closed_ = true;
    return !closed_;
}

bool GameWindow::beginFrame(bool passInput, const std::function<bool(const SDL_Event&)>& onEvent) {
    if (!pumpEvents(passInput, onEvent)) return false;
    // The drawable follows the window every frame: a full-screen switch or a window manager
    // may resize it without a size event reaching us first.
    window_.refreshSize();
    runtime_->screen().width = window_.width();
    runtime_->screen().height = window_.height();
    if (passInput) input_->beginFrame(window_.width(), window_.height());
    return !closed_;
}

void GameWindow::step(float dt) {
    if (!runtime_) return;
    phases_ = {};
    uploadsBefore_ = uploads();
    const auto start = Clock::now();
    runtime_->step(dt);
    phases_.gameMs = millisecondsBetween(start, Clock::now()) - phases_.sceneMs - phases_.uiMs;
    // The game may ask for a screen that never sleeps at any time (the track does on start).
    const bool awake = runtime_->app().sleepTimeout == engine::SleepTimeout::NeverSleep;
    if (awake != screenAwake_) {
        screenAwake_ = awake;
        awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
}

void GameWindow::present() {
    const auto start = Clock::now();
    window_.swap();
    phases_.swapMs = millisecondsBetween(start, Clock::now());
    phases_.uploads = float(uploads() - uploadsBefore_);
    if (shown_ || !runtime_) return;
    engine::log("First frame on screen ", processAgeSeconds(), " s after start");
    // What the first screen does not need comes after it.
    openSound(*runtime_);
    shown_ = true;
}

bool GameWindow::screenshot(const std::string& path) {
    if (!runtime_) return false;
    draw();
    const bool written = writeScreenshot(path, window_.width(), window_.height());
    window_.swap();
    return written;
}

void GameWindow::pressKey(SDL_Keycode key, bool shift) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window_.handle());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    pumpEvents();
}

void GameWindow::click(engine::vec2 pixel) {
    // Mouse positions are in the window's units, which may be fewer than its pixels.
    int pointsWide = 0, pointsHigh = 0;
    window_.pointSize(pointsWide, pointsHigh);
    const int x = int(pixel.x * float(pointsWide) / float(std::max(1, window_.width())));
    const int y = int(pixel.y * float(pointsHigh) / float(std::max(1, window_.height())));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window_.handle());
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window_.handle());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    pumpEvents();
}

}  // namespace desktop
