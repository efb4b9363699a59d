/*
 * Extends the runner scene with the user interface of a run: a canvas with its panels and texts,
 * the continue panel with its closing animation, and the run manager that refers to them. The work
 * is done by static functions handed to the base constructor, which calls them after its own
 * objects exist and before the first frame. They write to pointers kept in the base class, and the
 * manager is wired last because it needs the objects made before it.
 */
#pragma once
// The runner scene with the run manager, its panels and texts, and the continue panel, wired as
// the gameplay scene wires them. Header-only so any test folder can build one.

#include <memory>
#include <string>

#include "platform/engine/animation/animator.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "run/game_manger.h"
#include "run/runner_fixture.h"
#include "run/save_me.h"

namespace runtest {

class GameScene : public RunnerScene {
public:
    // addManager runs inside the base constructor, before this class's own part exists, so it is
    // static and receives the base scene. A field added here with an initializer would be set
    // after addManager had run and lose what it stored; new pointers belong in RunnerScene.
    GameScene() : RunnerScene(&addManager) {}

private:
    static engine::GameObject& panel(RunnerScene& s, const std::string& name, engine::Transform* parent, bool active) {
        engine::GameObject& o = s.rt.createObject(name, parent);
        o.setActive(active);
        return o;
    }

    static engine::Text& text(RunnerScene& s, const std::string& name, engine::Transform* parent) {
        return s.rt.createObject(name, parent).addComponent<engine::Text>();
    }

    static void addSaveMe(RunnerScene& s, engine::Transform* canvas) {
        s.saveMeDialogue = &panel(s, "SaveMe", canvas, false);
        engine::Transform* t = &s.saveMeDialogue->transform();
        s.payButton = &panel(s, "PayCarrots", t, true);
        s.videoButton = &panel(s, "WatchVideo", t, true);
        s.cooldown = &s.rt.createObject("Cooldown", t).addComponent<engine::Image>();
        s.priceText = &text(s, "Price", t);
        s.balanceText = &text(s, "Balance", t);
        s.videoPriceText = &text(s, "VideoPrice", t);
        // The closing animation hides the panel when it ends.
        auto controller = std::make_shared<engine::AnimatorController>("SaveMePanel");
        controller->addParameter("TriClose", engine::AnimatorParameterType::Trigger);
        controller->addState({"Open", clip("open", 1), 1, true, engine::StateEndAction::None});
        // The closing clip lasts 0.2 s, so the panel stays active for a while after TriClose. A
        // test that expects it hidden has to step past that time.
        controller->addState({"Close", clip("close", 0.2f), 1, false, engine::StateEndAction::DeactivateObject});
        controller->addTransition({"Open", "Close", {{"TriClose", engine::ConditionMode::If, 0}}});
        s.saveMeDialogue->addComponent<engine::Animator>().setController(controller);
        SaveMe& saveMe = s.saveMeDialogue->addComponent<SaveMe>();
        saveMe.iconCooldown = s.cooldown;
        saveMe.textKey = s.priceText;
        saveMe.totalTextKey = s.balanceText;
        saveMe.totalTextKeyForReward = s.videoPriceText;
        saveMe.SaveMeCarrots = s.payButton;
        saveMe.SaveMeVideo = s.videoButton;
        s.saveMe = &saveMe;
    }

    static void addManager(RunnerScene& s) {
        engine::Transform* c = &s.rt.createObject("Canvas").transform();
        // The starting flags are those of the menu: MainGameData and MainMenu are on and the other
        // panels off. A test that later finds MainGamePlay on knows that the manager switched it.
        s.mainGameData = &panel(s, "MainGameData", c, true);
        s.mainGamePlay = &panel(s, "MainGamePlay", c, false);
        s.controls = &panel(s, "Controls", &s.mainGamePlay->transform(), false);
        s.pauseDialogue = &panel(s, "PauseDialogue", c, false);
        s.gameOver = &panel(s, "GameOver", c, false);
        s.mainMenu = &panel(s, "MainMenu", c, true);
        s.highScore = &panel(s, "HighScore", &s.mainGamePlay->transform(), false);
        s.selection = &panel(s, "UnicornSelection", c, false);
        s.loading = &panel(s, "Loading", c, false);
        s.coinText = &text(s, "Coins", &s.mainGameData->transform());
        s.scoreText = &text(s, "Score", &s.mainGameData->transform());
        s.xText = &text(s, "X", &s.mainGameData->transform());
        s.remainingText = &text(s, "Remaining", &s.highScore->transform());
        // This must come before the manager is wired, because it sets the saveMeDialogue and
        // saveMe pointers used below.
        addSaveMe(s, c);

        s.manager = &s.rt.createObject("GameManager");
        GameManger& game = s.manager->addComponent<GameManger>();
        game.player = s.runner;
        game.PlayerCam = s.camera;
        game.PoolEffectsObject = s.effects;
        game.CurrentCoinsCount = s.coinText;
        game.ScoreCounter = s.scoreText;
        game.XCounter = s.xText;
        game.RemainingScoreText = s.remainingText;
        game.UnicornPoolTerrian = s.pool;
        game.Controls = s.controls;
        game.PauseDialogue = s.pauseDialogue;
        game.SaveMeDialogue = s.saveMeDialogue;
        game.GameOverManager = s.gameOver;
        game.MainMenu = s.mainMenu;
        game.MainGamePlay = s.mainGamePlay;
        game.HighScore = s.highScore;
        game.UnicornSelection = s.selection;
        game.Loading = s.loading;
        game.MainGameData = s.mainGameData;
        // The link runs both ways: the manager holds the panel's object, and the panel's component
        // holds the manager. The second half can be set only once both exist.
        s.saveMe->GameManager = &game;
        s.game = &game;
    }
};

}  // namespace runtest
