#include "desktop/input_mapper.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/ui/press_button.h"

namespace desktop {
namespace {
constexpr float kTapDistance = 20;  // a press that moved less than this is a tap
// The game's swipe thresholds are shares of the screen's width and height, so a key's swipe runs a
// share of the axis it moves along: one move at any window shape.
constexpr float kKeySwipeShare = 0.25f;
// Seconds of real time a run's keys linger after it stops by itself (a crash): the player is still
// steering, and an arrow and a Space that come then must not focus and press the continue offer
// that came up under them.
constexpr float kRunKeysLinger = 1.0f;

bool looksLikePause(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("pause") != std::string::npos;
}
}  // namespace

int InputMapper::fingerFor(SDL_FingerID id) {
    for (size_t i = 0; i < touchIds_.size(); ++i)
        if (touchUsed_[i] && touchIds_[i] == id) return int(i) + 1;
    for (size_t i = 0; i < touchIds_.size(); ++i)
        if (!touchUsed_[i]) {
            touchUsed_[i] = true;
            touchIds_[i] = id;
            return int(i) + 1;
        }
    return -1;
}

void InputMapper::pointerDown(int finger, engine::vec2 p) {
    runtime_.input().fingerDown(finger, p);
    pressStart_ = p;
    held_ = engine::buttonAt(runtime_, p);
}

void InputMapper::pointerUp(int finger, engine::vec2 p) {
    runtime_.input().fingerUp(finger, p);
    if (glm::distance(p, pressStart_) < kTapDistance) engine::pressAt(runtime_, pressStart_);
    held_.reset();
}

void InputMapper::key(SDL_Keycode key, bool shift) {
    engine::vec2 d(0);
    switch (key) {
        case SDLK_LEFT: case SDLK_a: d = {-1, 0}; break;
        case SDLK_RIGHT: case SDLK_d: d = {1, 0}; break;
        case SDLK_UP: case SDLK_w: case SDLK_SPACE: d = {0, 1}; break;
        case SDLK_DOWN: case SDLK_s: d = {0, -1}; break;
        case SDLK_RETURN: case SDLK_KP_ENTER: steeredAt_ = kLongAgo; focus_.press(); return;
        case SDLK_TAB: steeredAt_ = kLongAgo; focus_.next(shift); return;
        case SDLK_ESCAPE: steeredAt_ = kLongAgo; runtime_.input().pressBack(); return;
        case SDLK_p: pressPause(); return;
        default: return;
    }
    const float now = runtime_.time().realtimeSinceStartup;
    if (runGoing()) {
        keySwipes_.push_back(d);
        return;
    }
    // Each key of the burst holds it open: a player still hammering steers nothing else.
    if (now - steeredAt_ < kRunKeysLinger) {
        steeredAt_ = now;
        return;
    }
    if (key == SDLK_SPACE)
        focus_.press();
    else
        focus_.move(d);
}

engine::Button* InputMapper::pauseButton() {
    if (!pause_) {
        buttons_.clear();
        runtime_.findObjectsOfType(buttons_, true);
        for (engine::Button* b : buttons_)
            if (looksLikePause(b->gameObject().name())) {
                pause_ = b;
                break;
            }
    }
    return pause_.get();
}

bool InputMapper::runGoing() {
    const engine::Button* pause = pauseButton();
    if (!pause || !pause->canBePressed()) return false;
    steeredAt_ = runtime_.time().realtimeSinceStartup;
    return true;
}

InputMapper::~InputMapper() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

void InputMapper::controllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        engine::log("Game controller ", deviceIndex, " could not be opened: ", SDL_GetError());
        return;
    }
    // A controller already open reports itself again when it is added.
    for (SDL_GameController* open : controllers_)
        if (open == c) return;
    controllers_.push_back(c);
    engine::log("Game controller connected: ", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
}

void InputMapper::controllerRemoved(SDL_JoystickID id) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
            engine::log("Game controller disconnected");
            return;
        }
}

void InputMapper::controllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key(SDLK_LEFT); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key(SDLK_RIGHT); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: key(SDLK_UP); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key(SDLK_DOWN); break;
        case SDL_CONTROLLER_BUTTON_A: key(SDLK_SPACE); break;
        case SDL_CONTROLLER_BUTTON_B: key(SDLK_ESCAPE); break;
        case SDL_CONTROLLER_BUTTON_START: key(SDLK_p); break;
        default: break;
    }
}

void InputMapper::controllerAxis(Uint8 axis, Sint16 value) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // One move per push: past half way it fires, back inside a third it re-arms.
    const float v = float(value) / 32767.0f;
    int& held = stickHeld_[axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1];
    const int dir = v > 0.5f ? 1 : v < -0.5f ? -1 : 0;
    if (std::abs(v) < 0.33f) held = 0;
    if (dir == 0 || dir == held) return;
    held = dir;
    // The stick's y grows downward.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        key(dir > 0 ? SDLK_RIGHT : SDLK_LEFT);
    else
        key(dir > 0 ? SDLK_DOWN : SDLK_UP);
}

bool InputMapper::pressPause() {
    engine::Button* pause = pauseButton();
    if (!pause || !pause->canBePressed()) return false;
    steeredAt_ = kLongAgo;  // a run stopped on purpose: the keys are the pause dialogue's at once
    engine::pressButton(runtime_, engine::pathOf(pause->transform()));  // by path: a replay repeats it
    return true;
}

bool InputMapper::handle(const SDL_Event& e, int w, int h) {
    // Touch positions are shares of the window; mouse positions are in window units.
    auto screen = [h](float x, float y) { return engine::vec2(x, float(h) - y); };
    auto mouse = [&](int x, int y) { return screen(float(x) * pointScale_.x, float(y) * pointScale_.y); };
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                steeredAt_ = kLongAgo;
                focus_.clear();
                pointerDown(kMouseFinger, mouse(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (mouseDown_)
                runtime_.input().fingerMove(kMouseFinger, mouse(e.motion.x, e.motion.y));
            else
                hovered_ = engine::buttonAt(runtime_, mouse(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                pointerUp(kMouseFinger, mouse(e.button.x, e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
            if (int f = fingerFor(e.tfinger.fingerId); f > 0)
                pointerDown(f, screen(e.tfinger.x * float(w), e.tfinger.y * float(h)));
            break;
        case SDL_FINGERMOTION:
            if (int f = fingerFor(e.tfinger.fingerId); f > 0)
                runtime_.input().fingerMove(f, screen(e.tfinger.x * float(w), e.tfinger.y * float(h)));
            break;
        case SDL_FINGERUP:
            if (int f = fingerFor(e.tfinger.fingerId); f > 0) {
                pointerUp(f, screen(e.tfinger.x * float(w), e.tfinger.y * float(h)));
                touchUsed_[size_t(f - 1)] = false;
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) key(e.key.keysym.sym, (e.key.keysym.mod & KMOD_SHIFT) != 0);
            break;
        case SDL_CONTROLLERDEVICEADDED: controllerAdded(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN: controllerButton(e.cbutton.button); break;
        case SDL_CONTROLLERAXISMOTION: controllerAxis(e.caxis.axis, e.caxis.value); break;
        default: break;
    }
    return true;
}

void InputMapper::beginFrame(int w, int h) {
    runGoing();  // notes the last moment a run was seen going
    // One keyboard swipe at a time, from the lower middle of the window.
    if (!swipe_.active() && !keySwipes_.empty()) {
        const engine::vec2 length = engine::vec2(float(w), float(h)) * kKeySwipeShare;
        swipe_.start(engine::vec2(float(w) * 0.5f, float(h) * 0.4f), keySwipes_.front() * length);
        keySwipes_.erase(keySwipes_.begin());
    }
    swipe_.advance(runtime_.input());
}

}  // namespace desktop
