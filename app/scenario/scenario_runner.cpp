/*
 * Runs a parsed scenario against a game host, one command after another, and stops at the first
 * that fails. run() hands the commands to execute(), which feeds input, runs frames, changes
 * settings, clock, network or ads, or checks a value. Checks go through evaluate(), which turns a
 * dotted expression into text, and compare(), which decides whether two texts are matched as
 * numbers or as strings. Commands that change the world around the game are also noted on the host
 * as script lines, and runLine() can run such a line again. frames_ exists with a window or once a
 * script needs keys.
 */
#include "scenario/scenario_runner.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "desktop/focus_navigator.h"
#include "platform/ads/simulated_ads.h"
#include "platform/engine/log.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/swipe_gesture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/press_button.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"
#include "run/main_character_controller.h"
#include "run/sound_manager.h"

namespace {
using Verb = ScenarioCommand::Verb;
constexpr int kSwipeFrames = 4;
constexpr float kSwipeLength = 0.3f;  // of the screen's shorter side

std::string text(double v) {
    // Whole numbers in full, so an exact compare sees every digit.
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(int64_t(v));
    // Fractions and very large values take the stream's default six significant digits: 12.345678
    // becomes 12.3457. The 1e15 limit above keeps the cast to int64_t in range, so infinities end
    // up here too.
    std::ostringstream out;
    out << v;
    return out.str();
}
// Written as digits so that a check may say either 1 or true: toNumber turns true and false into
// the same digits.
std::string text(bool v) { return v ? "1" : "0"; }
// Whole numbers in full, so a compare sees every digit.
std::string whole(int64_t v) { return std::to_string(v); }

// The run state's scalar fields by name.
const std::map<std::string, std::function<std::string()>>& stateFields() {
    using G = GameConstantValues;
    // The entries read the game's statics when they are called, not when the table is built, so
    // one table made on first use stays current across runs and restarts.
    static const std::map<std::string, std::function<std::string()>> fields = {
        {"PlayerID", [] { return whole(G::PlayerID); }},
        {"GameSpeed", [] { return text(double(G::GameSpeed)); }},
        {"StartGameSpeed", [] { return text(double(G::StartGameSpeed)); }},
        {"GameSpeedIncreamentInterval", [] { return text(double(G::GameSpeedIncreamentInterval)); }},
        {"GameSpeedIncreamentValue", [] { return text(double(G::GameSpeedIncreamentValue)); }},
        {"IsGameStarted", [] { return text(G::IsGameStarted); }},
        {"IsPlayerDead", [] { return text(G::IsPlayerDead); }},
        {"CurrentCoinsCount", [] { return whole(G::CurrentCoinsCount); }},
        {"IsToturial", [] { return text(G::IsToturial); }},
        {"MagnetPowerTime", [] { return text(double(G::MagnetPowerTime)); }},
        {"MaxMagnetPowerTime", [] { return text(double(G::MaxMagnetPowerTime)); }},
        {"ScoreBooster", [] { return text(double(G::ScoreBooster)); }},
        {"ScoreBoosterTime", [] { return text(double(G::ScoreBoosterTime)); }},
        {"MaxScoreBoosterTime", [] { return text(double(G::MaxScoreBoosterTime)); }},
        {"CurrentScore", [] { return text(double(G::CurrentScore)); }},
        {"SaveMeCount", [] { return whole(G::SaveMeCount); }},
        {"TotalCarrots", [] { return whole(G::TotalCarrots); }},
        {"BestScore", [] { return whole(G::BestScore); }},
        {"AppleCount", [] { return whole(G::AppleCount); }},
    };
    return fields;
}

// The runner's movement state by name.
const std::map<std::string, std::function<std::string(const MainCharacterController&)>>& runnerFields() {
    using R = MainCharacterController;
    // The runner is passed in at call time, so the table holds no pointer to an object that a
    // restart could replace. Note that "jumping" is the opposite of jumpDone().
    static const std::map<std::string, std::function<std::string(const R&)>> fields = {
        {"lane", [](const R& r) { return whole(r.LaneNoOld); }},
        {"targetLane", [](const R& r) { return whole(r.LaneNoNew); }},
        {"sliding", [](const R& r) { return text(r.sliding()); }},
        {"jumping", [](const R& r) { return text(!r.jumpDone()); }},
        {"queued", [](const R& r) { return whole(r.queuedMove()); }},
        {"dead", [](const R& r) { return text(r.IsPlayerDead); }},
        {"allowMove", [](const R& r) { return text(r.allowMove); }},
        {"rewinding", [](const R& r) { return text(r.InProcess); }},
    };
    return fields;
}

// The component T on the object at `path`; null with `error` saying which is missing.
template <class T>
T* componentAt(engine::Runtime& rt, const std::string& path, const char* what, std::string& error) {
    // `what` is just the word used in the message. On success `error` is left untouched, so
    // callers test the returned pointer and not the text.
    engine::GameObject* go = rt.findAnywhere(path);
    T* found = go ? go->getComponent<T>() : nullptr;
    if (!go) error = "no object at '" + path + "'";
    else if (!found) error = "'" + path + "' has no " + what;
    return found;
}

bool isAxis(char c) { return c == 'x' || c == 'y' || c == 'z'; }

// `rest` is written only on a match, and is empty when the text is exactly the prefix. evaluate()
// shares one `rest` along its chain of tests and relies on a failed test leaving it alone.
bool startsWith(const std::string& s, const std::string& prefix, std::string& rest) {
    if (s.rfind(prefix, 0) != 0) return false;
    rest = s.substr(prefix.size());
    return true;
}

// The whole text has to be a number: "12" passes, while "12 coins" fails because stod stops after
// two characters. Empty text and values out of range make stod throw, which comes back as false.
// On false, `out` may already have been written, so callers must not use it.
bool toNumber(std::string v, double& out) {
    if (v == "true") v = "1";
    if (v == "false") v = "0";
    try {
        size_t used = 0;
        out = std::stod(v, &used);
        return used == v.size();
    } catch (...) {
        return false;
    }
}

// Whole numbers (settings, balances, counts) compare exactly; others within a small tolerance.
bool compare(const std::string& actual, const std::string& op, const std::string& expected) {
    double a, b;
    if (toNumber(actual, a) && toNumber(expected, b)) {
        // The exact compare needs both sides whole: 3 and 4 differ, and so do 1000000 and 1000001.
        // If either side has a fraction the tolerance scales with the expected value: for 250.5 it
        // is 0.02505, so 250.52 still counts as equal. Below 1 it stays at 0.0001.
        const bool whole = a == std::floor(a) && b == std::floor(b);
        const double eps = whole ? 0 : 1e-4 * std::max(1.0, std::abs(b));
        if (op == "==") return std::abs(a - b) <= eps;
        if (op == "!=") return std::abs(a - b) > eps;
        // The strict operators ignore the tolerance, while <= and >= are widened by it. So 0.99995
        // is both == 1 and < 1.
        if (op == "<") return a < b;
        if (op == "<=") return a <= b + eps;
        if (op == ">") return a > b;
        return a >= b - eps;
    }
    // Reached when either side is not a number. The order is then by character: "10" comes before
    // "9a". The last return takes >= and any operator not named above it.
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    if (op == "<") return actual < expected;
    if (op == "<=") return actual <= expected;
    if (op == ">") return actual > expected;
    return actual >= expected;
}
}  // namespace

// Answers the three sound expressions by matching the clips the recording backend heard with
// SoundManager's table. It needs both of them and fails with the reason when one is missing.
// `name` matters for sound.count alone; the other two ignore it.
bool ScenarioRunner::hearing(const std::string& expr, const std::string& name, std::string& value, std::string& error) {
    engine::Runtime& rt = host_.runtime();
    const auto* sounds = rt.findObjectOfType<SoundManager>(true);
    engine::RecordingAudioBackend* heard = rt.system<engine::AudioSystem>().recorder();
    if (!sounds || !heard) {
        error = sounds ? "the sound output is not recorded here" : "there is no sound manager";
        return false;
    }
    // The identifier a clip belongs to, by the manager's table.
    auto identifierOf = [&](const engine::AudioClip* clip) -> std::string {
        // The first row holding the clip gives the name, so a clip listed under two identifiers is
        // reported by the earlier one. The star clips sit in a list of their own and are searched
        // last.
        for (const AudioClips& row : sounds->audioClips)
            for (const engine::AudioClipHandle& c : row.audioClip)
                if (c.get() == clip) return SoundTypeClass::Name(row.soundType);
        for (const engine::AudioClipHandle& c : sounds->starClips)
            if (c.get() == clip) return "Star";
        return "none";
    };
    if (expr == "sound.last") {
        value = heard->lastOneShot() ? identifierOf(heard->lastOneShot()) : "none";
    } else if (expr == "music") {
        // Music that is stopped or has no clip reads as "none", so a script can check for silence
        // without an error.
        const engine::AudioSource* music = sounds->BgMusic.get();
        value = music && music->isPlaying() && music->clip ? identifierOf(music->clip.get()) : "none";
    } else {
        // Star has no need of a row in the table, so it is known from the start. Plays are summed
        // over the clips of a name, since one identifier may have several. A misspelt name is an
        // error and not a count of 0, which would let a check for 0 pass by mistake.
        bool known = name == "Star";
        int64_t count = 0;
        if (known)
            for (const engine::AudioClipHandle& c : sounds->starClips) count += heard->oneShotsOf(c.get());
        for (const AudioClips& row : sounds->audioClips) {
            if (name != SoundTypeClass::Name(row.soundType)) continue;
            known = true;
            for (const engine::AudioClipHandle& c : row.audioClip) count += heard->oneShotsOf(c.get());
        }
        if (!known) {
            error = "no sound is called '" + name + "'";
            return false;
        }
        value = whole(count);
    }
    return true;
}

// Tests the prefixes in order and lets the first match answer. The result is text whatever its
// type, and compare() or toNumber() reads it as a number later. No branch runs a frame, so Until
// can call this again and again between frames. On false, `error` holds the reason.
bool ScenarioRunner::evaluate(const std::string& expr, std::string& value, std::string& error) {
    platform::Settings& s = platform::Settings::current();
    engine::Runtime& rt = host_.runtime();
    std::string rest;
    auto object = [&](const std::string& path) -> engine::GameObject* {
        engine::GameObject* go = rt.findAnywhere(path);
        if (!go) error = "no object at '" + path + "'";
        return go;
    };
    if (startsWith(expr, "setting.int.", rest)) {
        value = whole(s.getInt(rest));
    } else if (startsWith(expr, "setting.float.", rest)) {
        value = text(double(s.getFloat(rest)));
    } else if (startsWith(expr, "setting.string.", rest)) {
        value = s.getString(rest);
    } else if (startsWith(expr, "setting.has.", rest)) {
        value = text(s.hasKey(rest));
    } else if (startsWith(expr, "state.", rest)) {
        auto it = stateFields().find(rest);
        if (it == stateFields().end()) {
            error = "the run state has no field '" + rest + "'";
            return false;
        }
        value = it->second();
    } else if (startsWith(expr, "runner.", rest)) {
        auto it = runnerFields().find(rest);
        const auto* runner = rt.findObjectOfType<MainCharacterController>(true);
        // `it` is dereferenced only after both checks, and a missing runner is reported ahead of
        // an unknown field name.
        if (it == runnerFields().end() || !runner) {
            error = runner ? "the runner has no field '" + rest + "'" : "there is no runner";
            return false;
        }
        value = it->second(*runner);
    } else if (startsWith(expr, "active.", rest)) {
        // A missing object reads as 0 here and not as an error, unlike the object lookups below.
        // That lets a script wait for something to be created, or check that it is gone.
        engine::GameObject* go = rt.findAnywhere(rest);
        value = text(go && go->activeInHierarchy());
    } else if (startsWith(expr, "text.", rest)) {
        const auto* t = componentAt<engine::Text>(rt, rest, "text", error);
        if (!t) return false;
        value = t->text;
    } else if (startsWith(expr, "fill.", rest)) {
        const auto* i = componentAt<engine::Image>(rt, rest, "image", error);
        if (!i) return false;
        value = text(double(i->fillAmount()));
    } else if (startsWith(expr, "texture.", rest)) {
        engine::GameObject* go = object(rest);
        // An object with both components is read through its mesh renderer. The image is the
        // fallback, and its sprite's name comes before its material's texture. A material without
        // a texture gives "none".
        auto* r = go ? go->getComponent<engine::MeshRenderer>() : nullptr;
        auto* i = go ? go->getComponent<engine::Image>() : nullptr;
        if (go && !r && !i) error = "'" + rest + "' has no mesh renderer and no image";
        if (!r && !i) return false;
        const engine::MaterialHandle& m = r ? r->material : i->material;
        if (!r && i->sprite)
            value = i->sprite->name();  // an image shows its sprite (an icon of the atlas)
        else
            value = m && m->mainTexture() ? m->mainTexture()->name() : "none";
    } else if (startsWith(expr, "interactable.", rest)) {
        const auto* b = componentAt<engine::Selectable>(rt, rest, "button", error);
        if (!b) return false;
        value = text(b->enabled() && b->isInteractable());  // a switched-off control takes no press either
    } else if (startsWith(expr, "position.", rest) && rest.size() > 2 && rest[1] == '.' && isAxis(rest[0])) {
        // The older spelling of pos.PATH.x|y|z.
        return evaluate("pos." + rest.substr(2) + "." + rest[0], value, error);
    } else if ((startsWith(expr, "pos.", rest) || startsWith(expr, "rot.", rest)) && rest.size() > 2 &&
               rest[rest.size() - 2] == '.' && isAxis(rest.back())) {
        // For "pos.Track/Coin.y" `rest` is "Track/Coin.y": dropping two characters leaves the
        // path, and 'y' - 'x' gives index 1. The first letter of the expression tells position
        // from rotation, which is read as Euler angles.
        engine::GameObject* go = object(rest.substr(0, rest.size() - 2));
        if (!go) return false;
        const int axis = rest.back() - 'x';
        value = text(double(expr[0] == 'p' ? go->transform().position()[axis] : go->transform().eulerAngles()[axis]));
    } else if (startsWith(expr, "slider.", rest)) {
        const auto* slider = componentAt<engine::Slider>(rt, rest, "slider", error);
        if (!slider) return false;
        value = text(double(slider->value()));
    } else if (startsWith(expr, "camera.", rest) && rest.size() == 1 && isAxis(rest[0])) {
        engine::Camera* camera = engine::Camera::main(rt);
        if (!camera) {
            error = "there is no main camera";
            return false;
        }
        value = text(double(camera->transform().position()[rest[0] - 'x']));
    } else if (expr == "bend.x" || expr == "bend.y") {
        const auto* bend = rt.findObjectOfType<engine::CurvedWorldController>(true);
        if (!bend) {
            error = "there is no world bend";
            return false;
        }
        value = text(double(expr == "bend.x" ? bend->XBend : bend->YBend));
    } else if (startsWith(expr, "sound.count.", rest) || expr == "sound.last" || expr == "music") {
        // For sound.last and music no prefix has matched, so `rest` is still empty, which
        // hearing() does not look at.
        return hearing(expr, rest, value, error);
    } else if (startsWith(expr, "ad.shown.", rest)) {
        // The number is cast to AdNetwork below, so it has to agree with the values of that enum;
        // reordering the enum means changing this line.
        const int network = rest == "Admob" ? 0 : rest == "Unity" ? 1 : rest == "Applovin" ? 2 : -1;
        if (network < 0) {
            error = "ad.shown takes Admob, Unity or Applovin, got '" + rest + "'";
            return false;
        }
        value = whole(platform::ads::SimulatedAds::of(rt).shownCount(platform::ads::AdNetwork(network)));
    } else if (startsWith(expr, "log.count.", rest)) {
        value = whole(host_.logCount(rest));
    } else if (startsWith(expr, "since.", rest)) {
        // Gives the change since the same expression was remembered. With
        // since.setting.int.TotalCoins, 40 kept and 55 now give 15. What follows the prefix is a
        // full expression of its own, evaluated by a nested call.
        double kept, now;
        if (!rememberedNumber(rest, kept, error) || !evaluateNumber(rest, now, error)) return false;
        value = text(now - kept);
    } else if (expr == "focus") {
        // Without a frame driver there is no key mapping that could hold a focus, so the answer is
        // "none" and not an error.
        const engine::Button* focused = frames_ ? frames_->focusedButton() : nullptr;
        value = focused ? engine::pathOf(focused->transform()) : "none";
    } else if (expr == "ad.showing") {
        const platform::ads::ShowingAd* ad = platform::ads::SimulatedAds::of(rt).showing();
        value = ad ? platform::ads::networkName(ad->network) : "none";
    } else {
        error = "unknown expression '" + expr + "'";
        return false;
    }
    return true;
}

// The right side of a check is taken literally unless it starts with "remembered.", in which case
// the kept number takes its place. It is written by the same text() that evaluate() uses, so both
// sides are rounded alike.
bool ScenarioRunner::expectedValue(const std::string& value, std::string& expected, std::string& error) {
    std::string rest;
    if (!startsWith(value, "remembered.", rest)) {
        expected = value;
        return true;
    }
    double kept;
    if (!rememberedNumber(rest, kept, error)) return false;
    expected = text(kept);
    return true;
}

// Used where arithmetic follows, by Remember and since. A readable value that is not a number,
// such as "none", fails here with the text it had.
bool ScenarioRunner::evaluateNumber(const std::string& expr, double& number, std::string& error) {
    std::string value;
    if (!evaluate(expr, value, error)) return false;
    if (toNumber(value, number)) return true;
    error = "'" + expr + "' is not a number: " + value;
    return false;
}

// The key is the expression exactly as written. "position.x.Player" and "pos.Player.x" read the
// same value but are remembered separately.
bool ScenarioRunner::rememberedNumber(const std::string& expr, double& number, std::string& error) const {
    auto kept = remembered_.find(expr);
    if (kept == remembered_.end()) {
        error = "'" + expr + "' was not remembered";
        return false;
    }
    number = kept->second;
    return true;
}

void ScenarioRunner::swipe(const std::string& direction) {
    const engine::ScreenInfo& screen = host_.runtime().screen();
    const engine::vec2 centre(float(screen.width) * 0.5f, float(screen.height) * 0.4f);
    // The shorter side keeps the swipe the same length in portrait and landscape: at 720 by 1280
    // or 1280 by 720 it is 216 pixels.
    const float length = float(std::min(screen.width, screen.height)) * kSwipeLength;
    // The y axis points up here, so "up" is +1. Any direction other than left, right and up is
    // taken as down.
    const engine::vec2 d = direction == "left"    ? engine::vec2(-1, 0)
                           : direction == "right" ? engine::vec2(1, 0)
                           : direction == "up"    ? engine::vec2(0, 1)
                                                  : engine::vec2(0, -1);
    engine::SwipeGesture gesture;
    gesture.start(centre, d * length, kSwipeFrames);
    // Each step of the gesture is fed in before the frame that reads it. The call returns after a
    // frame has followed the last step, so the next command sees a finished swipe.
    while (gesture.active()) {
        gesture.advance(host_.runtime().input());
        host_.frame();
    }
}

// With a window the frame driver is in place from the start. Without one the host keeps its own
// way of running frames until attachKeyboard() is called.
ScenarioRunner::ScenarioRunner(GameHost& host, desktop::GameWindow* window) : host_(host) {
    if (!window) return;
    frames_ = std::make_unique<ScenarioFrames>(window);
    host_.setFrameDriver(frames_.get());
}

ScenarioRunner::~ScenarioRunner() {
    // The host was given a plain pointer to the driver. It has to be cleared here, before frames_
    // is destroyed along with the other members.
    if (frames_) host_.setFrameDriver(nullptr);
}

// Headless, the button is pressed by its path, with no test of what lies over it. With a window it
// goes through a real click, so a covered button fails. This method runs no frame itself, unlike
// swipe() and the Back command.
bool ScenarioRunner::tap(const std::string& path, std::string& error) {
    desktop::GameWindow* window = frames_ ? frames_->window() : nullptr;
    if (!window) {
        if (engine::pressButton(host_.runtime(), path)) return true;
        error = "the button at '" + path + "' cannot be pressed";
        return false;
    }
    // In the window a tap is a click on the button's centre: it has to be the button a click there
    // reaches.
    engine::Runtime& rt = host_.runtime();
    auto* button = componentAt<engine::Button>(rt, path, "button", error);
    if (!button) return false;
    if (!button->canBePressed()) {
        error = "the button at '" + path + "' cannot be pressed";
        return false;
    }
    // The centre is computed once and used both for the test and for the click, so the button
    // tested is the one at the point clicked.
    const engine::vec2 centre = desktop::buttonCentre(*button);
    if (engine::Button* reached = engine::buttonAt(rt, centre); reached != button) {
        error = "a click on the centre of '" + path + "' reaches " +
                (reached ? "'" + engine::pathOf(reached->transform()) + "'" : std::string("no button"));
        return false;
    }
    // Each line is a tap of its own, however soon after the last one it comes.
    rt.system<engine::UiSystem>().endPointerBounce();
    // The y axis is turned over for the window: at a height of 1280, a centre at y 200 is clicked
    // at 1080.
    window->click({centre.x, float(window->window().height()) - centre.y});
    return true;
}

void ScenarioRunner::key(const ScenarioCommand& c) {
    static const std::map<std::string, SDL_Keycode> codes = {
        {"Left", SDLK_LEFT}, {"Right", SDLK_RIGHT}, {"Up", SDLK_UP},         {"Down", SDLK_DOWN},
        {"W", SDLK_w},       {"A", SDLK_a},         {"S", SDLK_s},           {"D", SDLK_d},
        {"Space", SDLK_SPACE}, {"Return", SDLK_RETURN}, {"Tab", SDLK_TAB}, {"Escape", SDLK_ESCAPE},
        {"P", SDLK_p},
    };
    auto code = codes.find(c.expr);
    if (code == codes.end()) return;  // the script's reader knows no other names
    // Does nothing if run() has attached the keyboard already. It guarantees that frames_ is set
    // before the next line uses it.
    attachKeyboard();
    frames_->pressKey(code->second, c.op == "shift");
}

// An existing driver is kept, so this changes nothing when there is a window. The null window
// makes ScenarioFrames use a key mapper of its own.
void ScenarioRunner::attachKeyboard() {
    if (frames_) return;
    frames_ = std::make_unique<ScenarioFrames>(nullptr);
    host_.setFrameDriver(frames_.get());
}

// Headless, this logs a line and counts as done, so the same script can run both ways. No file is
// written then, so success does not mean that one exists.
bool ScenarioRunner::screenshot(const std::string& path, std::string& error) {
    desktop::GameWindow* window = frames_ ? frames_->window() : nullptr;
    if (!window) {
        engine::log("No window: the screenshot ", path, " is not taken");
        return true;
    }
    if (window->screenshot(path)) return true;
    error = "the screenshot " + path + " could not be written";
    return false;
}

// Builds a new network from online_ and pingMilliseconds_, dropping the one before it. Those two
// fields outlive the network object, which is how Restart can set up the same conditions again.
void ScenarioRunner::useNetwork() {
    network_ = std::make_unique<platform::ScriptedNetwork>(host_.runtime());
    network_->reachability = online_ ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                     : platform::NetworkReachability::NotReachable;
    network_->defaultAnswer = {pingMilliseconds_, online_};
    platform::Network::setCurrent(network_.get());
}

bool ScenarioRunner::ad(const ScenarioCommand& c, std::string& error) {
    using platform::ads::AdNetwork;
    using platform::ads::ShowOutcome;
    auto& ads = platform::ads::SimulatedAds::of(host_.runtime());
    if (c.op == "close") {
        // Closing needs an ad on screen. A frame runs after it so that the game has a chance to
        // react before the next command; the scripted load and show outcomes below run none.
        if (!ads.showing()) {
            error = "no ad is on screen to close";
            return false;
        }
        ads.closeShowing();
        host_.frame();
        return true;
    }
    // Names other than Admob and Unity fall through to Applovin, and below an operator other than
    // complete means Skip. Checking the spelling is left to whoever built the command.
    const AdNetwork network = c.expr == "Admob" ? AdNetwork::Admob : c.expr == "Unity" ? AdNetwork::Unity : AdNetwork::Applovin;
    if (c.op == "fill" || c.op == "nofill")
        ads.scriptLoad(network, c.op == "fill");
    else
        ads.scriptShow(network, c.op == "complete" ? ShowOutcome::Complete : ShowOutcome::Skip);
    return true;
}

namespace {

// The line of a command that changes the world around the game, as a recording keeps it; empty
// for the others (waits, checks and inputs, which are recorded as what they feed the game).
std::string worldLine(const ScenarioCommand& c) {
    using Verb = ScenarioCommand::Verb;
    // runLine() parses these texts again, so they must stay valid script syntax: a Clock command
    // of 90 becomes "clock +90". A new verb that changes the world needs a case here, or the
    // default leaves it out of the recording.
    switch (c.verb) {
        case Verb::Set: return "set " + c.op + " " + c.expr + " " + c.value;
        case Verb::Clock: return "clock +" + text(c.number);
        case Verb::Restart: return "restart";
        case Verb::Network: return c.op == "online" ? "network online " + text(c.number) : "network offline";
        case Verb::Ad: return c.op == "close" ? "ad close" : "ad " + c.expr + " " + c.op;
        default: return {};
    }
}

}  // namespace

// Puts one line through the same parser and run() as a whole script. "replay" takes the place of
// the file name in error messages. A line that does not parse returns false before anything is
// run.
bool ScenarioRunner::runLine(const std::string& line, std::string& error) {
    const auto script = ScenarioScript::parse("replay", line, error);
    return script && run(*script, error);
}

bool ScenarioRunner::execute(const ScenarioCommand& c, std::string& error) {
    platform::Settings& s = platform::Settings::current();
    // The note is made before the command acts. "ad close" runs a frame of its own, so noting it
    // afterwards would place it a frame too late in the recording.
    if (const std::string line = worldLine(c); !line.empty())
        host_.note(engine::InputEvent::named(engine::InputEvent::Kind::Script, line));
    switch (c.verb) {
        case Verb::Wait: host_.seconds(c.number); return true;
        case Verb::Frames: host_.frames(int64_t(c.number)); return true;
        case Verb::Swipe: swipe(c.op); return true;
        case Verb::Tap: return tap(c.expr, error);
        case Verb::Key: key(c); return true;
        case Verb::Screenshot: return screenshot(c.expr, error);
        case Verb::Back:
            // The press is input for the next frame, so one is run here; otherwise a check on the
            // following line would see the state from before it.
            host_.runtime().input().pressBack();
            host_.frame();
            return true;
        case Verb::Set:
            // A fraction given for an int is cut toward zero, so 3.9 stores 3. An operator other
            // than int and float stores the text unchanged.
            if (c.op == "int")
                s.setInt(c.expr, int(std::stod(c.value)));
            else if (c.op == "float")
                s.setFloat(c.expr, std::stof(c.value));
            else
                s.setString(c.expr, c.value);
            return true;
        // The amount is rounded to a whole number, halves away from zero: 1.5 advances by 2. No
        // frame is run here.
        case Verb::Clock: host_.clock().advance(int64_t(std::llround(c.number))); return true;
        case Verb::Restart: {
            // A scripted network counts time by the runtime it was made for: it goes with it.
            const bool scripted = network_ != nullptr;
            // Released before the restart and built again only after it succeeds, so the new
            // network is tied to the new runtime. A failed restart leaves none in place.
            network_.reset();
            if (!host_.restart()) {
                error = "the game could not start again";
                return false;
            }
            if (scripted) useNetwork();
            return true;
        }
        case Verb::Network:
            online_ = c.op == "online";
            // Rounded to whole milliseconds, so 80.4 becomes 80. Both fields have to be set before
            // useNetwork(), which reads them.
            pingMilliseconds_ = int(std::lround(c.number));
            useNetwork();
            return true;
        case Verb::Ad: return ad(c, error);
        case Verb::Print: {
            std::string value;
            if (!evaluate(c.expr, value, error)) return false;
            // Printed beside the log, not into it: a print never counts as a log line.
            std::fprintf(stderr, "%s = %s\n", c.expr.c_str(), value.c_str());
            return true;
        }
        case Verb::Remember: {
            double v;
            if (!evaluateNumber(c.expr, v, error)) return false;
            // Remembering the same expression again replaces the earlier number, and later since
            // and remembered lines use the new one.
            remembered_[c.expr] = v;
            return true;
        }
        case Verb::Expect: {
            std::string value, expected;
            // Checks the state as it is now, once, without running a frame. Until is the command
            // that waits.
            if (!evaluate(c.expr, value, error) || !expectedValue(c.value, expected, error)) return false;
            if (!compare(value, c.op, expected)) {
                // Shows the right side as the script wrote it, so a remembered value appears by
                // its name and not its number.
                error = "expected " + c.expr + " " + c.op + " " + c.value + ", got " + value;
                return false;
            }
            return true;
        }
        case Verb::Until: {
            // The limit is counted in game seconds from the moment the command starts, not in real
            // time.
            const double limit = host_.gameSeconds() + c.number;
            std::string value, expected;
            // Worked out once before the loop, so the target stays fixed while the left side is
            // read afresh on every pass.
            if (!expectedValue(c.value, expected, error)) return false;
            while (true) {
                // An expression that cannot be read ends the wait at once. Waiting on the text of
                // an object that does not exist yet fails, so a script should first wait for its
                // "active." value to become 1.
                if (!evaluate(c.expr, value, error)) return false;
                if (compare(value, c.op, expected)) return true;
                // Tested after the compare, so a condition that already holds passes without a
                // frame, and the state after the last frame still gets its check. A limit of 0
                // means one check and no frames.
                if (host_.gameSeconds() >= limit) break;
                host_.frame();
            }
            error = "expected " + c.expr + " " + c.op + " " + c.value + " within " + text(c.number) + " s, got " + value;
            return false;
        }
    }
    // The cases above return on their own paths, so this is reached just for a verb value the
    // switch does not list, which then counts as a failure.
    return false;
}

bool ScenarioRunner::run(const ScenarioScript& script, std::string& error) {
    // A script that presses keys has its keyboard from the first frame, as the window has: what a
    // key does may depend on what came before it (a run's keys linger after a crash).
    if (std::any_of(script.commands.begin(), script.commands.end(),
                    [](const ScenarioCommand& c) { return c.verb == ScenarioCommand::Verb::Key; }))
        attachKeyboard();
    for (const ScenarioCommand& c : script.commands) {
        std::string problem;
        bool done = execute(c, problem);
        // A command can succeed although the window was closed while it ran. That is turned into a
        // failure here, so the script stops at this command and does not go on with a closed
        // window.
        if (done && frames_ && frames_->window() && frames_->window()->closed()) {
            done = false;
            problem = "the window was closed";
        }
        if (!done) {
            // The message has the form file:line: problem, where the line is that of the command
            // that failed. Commands after it are not run, and what the earlier ones changed stays
            // changed.
            error = script.file + ":" + std::to_string(c.line) + ": " + problem;
            return false;
        }
    }
    return true;
}
