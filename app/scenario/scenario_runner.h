#pragma once
// Runs a scenario against a running game, as a player would: swipes, button presses, the back
// key, plus changes to stored settings and the device clock, restarts, and checks.
//
// Expressions: setting.int.KEY, setting.float.KEY, setting.string.KEY, setting.has.KEY,
// state.FIELD (the run state), active.PATH, text.PATH, fill.PATH, interactable.PATH,
// texture.PATH (the name of the main texture its mesh renderer's or image's material wears),
// log.count.TEXT (lines holding TEXT exactly as written), focus (the path of the button the keys
// focus, or "none"), ad.showing (the network whose ad is on
// screen, or "none"), ad.shown.NETWORK (ads it has shown), position.x|y|z.PATH and pos.PATH.x|y|z
// (an object's world position), rot.PATH.x|y|z (its world angles), slider.PATH, camera.x|y|z,
// bend.x|y, sound.count.NAME (effects played by identifier; Star: the
// rate panel's stars), sound.last, music, runner.FIELD (lane, targetLane, sliding, jumping, queued, dead,
// allowMove, rewinding), and since.EXPR: how much a numeric EXPR has changed since
// `remember EXPR` (whose kept value an expectation names as remembered.EXPR). Booleans read as 1
// and 0 (and compare equal to true and false). Whole numbers compare exactly, other numbers
// within a relative 1e-4.
//
// In the window (given one) every frame goes through it: its events, input and drawing. A `tap`
// there is a left click on the button's centre, refused when something else would take the click;
// `key` presses go through the window's event queue; `screenshot` writes what it shows. Headless,
// keys reach the game through the same key mapping, and a screenshot is only logged.
//
// A `network` command replaces the device's network with a scripted one for the rest of the
// scenario (restarts included): nothing is sent anywhere and every answer is the script's.

#include <map>
#include <memory>
#include <string>

#include "game_host.h"
#include "platform/network/scripted_network.h"
#include "scenario/scenario_frames.h"
#include "scenario/scenario_script.h"

class ScenarioRunner {
public:
    // `window`: the open window to play in (it shows the host's runtime from here on), or null.
    explicit ScenarioRunner(GameHost& host, desktop::GameWindow* window = nullptr);
    ~ScenarioRunner();

    // Runs every command; false after the first failure, with `error` set
    // ("FILE:LINE: expected EXPR OP VALUE, got ACTUAL" or what went wrong).
    bool run(const ScenarioScript& script, std::string& error);

    // One scenario line, as a replay runs the lines it recorded.
    bool runLine(const std::string& line, std::string& error);

    // The value of an expression as text; false with `error` set when it cannot be read.
    bool evaluate(const std::string& expr, std::string& value, std::string& error);

private:
    bool execute(const ScenarioCommand& c, std::string& error);
    // sound.count.NAME, sound.last and music.
    bool hearing(const std::string& expr, const std::string& name, std::string& value, std::string& error);
    // The VALUE of an expect or until: as written, or remembered.EXPR for a remembered value.
    bool expectedValue(const std::string& value, std::string& expected, std::string& error);
    bool evaluateNumber(const std::string& expr, double& number, std::string& error);
    bool rememberedNumber(const std::string& expr, double& number, std::string& error) const;
    void swipe(const std::string& direction);
    bool tap(const std::string& path, std::string& error);
    void key(const ScenarioCommand& c);
    // Headless, the window's key mapping without a window.
    void attachKeyboard();
    bool screenshot(const std::string& path, std::string& error);
    bool ad(const ScenarioCommand& c, std::string& error);
    // Puts the scripted network in place on the running game (after each restart, too).
    void useNetwork();

    GameHost& host_;
    std::unique_ptr<ScenarioFrames> frames_;  // the window's, or made by the first key headless
    std::unique_ptr<platform::ScriptedNetwork> network_;
    bool online_ = false;
    int pingMilliseconds_ = 30;
    std::map<std::string, double> remembered_;
};
