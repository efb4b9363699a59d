#pragma once
// Runs the game loop around the runner: menu, live run, pause, continue panel, game over,
// selection and shop; resets the run state, keeps the score, the speed ramp and the pickup
// counters, and performs the continue sequence once it is paid for.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"
#include "run/continue_spend.h"
#include "run/main_character_controller.h"
#include "track/pool_terrian.h"

class MenuOperaions;

class GameManger : public engine::Cloneable<GameManger> {
public:
    GameManger();

    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> PlayerCam;
    engine::Ref<engine::GameObject> PoolEffectsObject;
    engine::Ref<engine::Text> CurrentCoinsCount;
    engine::Ref<engine::Text> ScoreCounter;
    engine::Ref<engine::Text> XCounter;
    engine::Ref<engine::Text> RemainingScoreText;
    float SpeedHandler = 0.4f;
    engine::Ref<PoolTerrian> UnicornPoolTerrian;
    engine::Ref<MenuOperaions> menuManager;
    engine::Ref<engine::GameObject> Controls;
    engine::Ref<engine::GameObject> PauseDialogue;
    engine::Ref<engine::GameObject> SaveMeDialogue;
    engine::Ref<engine::GameObject> GameOverManager;
    engine::Ref<engine::GameObject> MainMenu;
    engine::Ref<engine::GameObject> MainGamePlay;
    engine::Ref<engine::GameObject> HighScore;
    engine::Ref<engine::GameObject> UnicornSelection;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> MainGameData;
    // The run screen's pause button, not offered while the runner is down.
    engine::Ref<engine::GameObject> PauseButton;
    // The carrots a continue took, counted down on the run screen as it goes on.
    engine::Ref<ContinueSpend> CarrotSpend;
    // The 3-2-1 shown after Resume before the run moves again.
    engine::Ref<engine::Text> ResumeCountdown;
    float ResumeStepSeconds = 0.6f;
    bool IsPaused = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // A full-screen ad (or anything else that takes the app away) pauses a live run.
    void OnApplicationPause(bool paused) override;

    void StartGame();
    void RebornPlayer();
    void ShowGameOver();
    void GamePause();
    void ResumeGame();
    void Home();
    void PlayAgain();
    void Shop();
    void ShowSelection();

    // Event handlers.
    void AddCoin();
    void AddApple();
    void AddCarrot();
    void PlayerDead();
    void TutorialEnd();

    // Timed routines.
    engine::Routine<> ScoreCalculator();
    engine::Routine<> UpdateGameSpeed();
    engine::Routine<> LoadSaveMe();
    engine::Routine<> Reborn();
    engine::Routine<> ShowControls();
    engine::Routine<> CountDownToResume();

    MainCharacterController* unicornController() const { return UnicornController.get(); }
    bool speedRampStarted() const { return isTimerStarted; }

private:
    void LoadMainMenu();
    void ResetData();
    void ResetDialogues();
    void ResetPowerUps();
    void StartTimer();
    void ResetCoinsCounter();
    void CheckHighScore();
    bool SpeedRampHeld() const;
    void StartScoreRoutine();
    void StopScoreRoutine();
    void BankPausedRunCoins();
    // Whether the pause button may act now: a run on screen, not paused, the runner not down
    // (a continue being carried out may be paused).
    bool CanPause() const;
    void PauseRun();
    // Leaving the run: every panel of the run closes and every routine of the run ends.
    void CloseRunPanels();
    void showCountdown(bool shown);

    static constexpr float kScoreFramesPerSecond = 60;

    bool isTimerStarted = false;
    engine::Ref<MainCharacterController> UnicornController;
    engine::RoutineHandle scoreRoutine;
    engine::RoutineHandle saveMeRoutine;
    engine::RoutineHandle rebornRoutine;
    engine::RoutineHandle controlsRoutine;
    engine::RoutineHandle resumeRoutine;
    bool liveBeforePause = false;
    bool controlsBeforePause = false;
};
