#include "run/game_manger.h"

#include <cmath>
#include <string>

#include "platform/ads/simulated_ads.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "progression/menu_operaions.h"
#include "run/game_constant_values.h"
#include "run/run_calls.h"
#include "services/assign_ad_ids_zor.h"
#include "track/effects_manager.h"
#include "track/hurdle_crossed.h"
#include "track/information_of_item.h"

using GCV = GameConstantValues;
using Sound = SoundTypeClass::SoundType;
using engine::vec3;

namespace {
void show(const engine::Ref<engine::GameObject>& object, bool active, const char* what) {
    if (object)
        object->setActive(active);
    else
        engine::log("Run manager has no ", what);
}

void setText(const engine::Ref<engine::Text>& label, std::string text, const char* what) {
    if (label)
        label->text = std::move(text);
    else
        engine::log("Run manager has no ", what, " text");
}

AssignAdIds_ZOR* adHolder() {
    AssignAdIds_ZOR* holder = AssignAdIds_ZOR::instance;
    if (!holder) engine::log("No ad holder in the scene");
    return holder;
}
}  // namespace

GameManger::GameManger() {
    method<&GameManger::StartGame>("StartGame");
    method<&GameManger::GamePause>("GamePause");
    method<&GameManger::ResumeGame>("ResumeGame");
    method<&GameManger::PlayAgain>("PlayAgain");
    method<&GameManger::Home>("Home");
    method<&GameManger::Shop>("Shop");
    method<&GameManger::ShowSelection>("ShowSelection");
}

// ---- Activation ----

void GameManger::OnEnable() {
    LoadMainMenu();
    InformationOfItem::OnCollectCoin.add(this, [this] { AddCoin(); });
    InformationOfItem::OnCollectApple.add(this, [this] { AddApple(); });
    InformationOfItem::OnCollectCarrot.add(this, [this] { AddCarrot(); });
    MainCharacterController::OnPlayerDead.add(this, [this] { PlayerDead(); });
    HurdleCrossed::OnTutorialEnded.add(this, [this] { TutorialEnd(); });
}

void GameManger::OnDisable() {
    InformationOfItem::OnCollectCoin.removeAll(this);
    InformationOfItem::OnCollectApple.removeAll(this);
    InformationOfItem::OnCollectCarrot.removeAll(this);
    MainCharacterController::OnPlayerDead.removeAll(this);
    HurdleCrossed::OnTutorialEnded.removeAll(this);
}

void GameManger::Start() {
    UnicornController = player ? player->getComponent<MainCharacterController>() : nullptr;
    if (!UnicornController) engine::log("Run manager has no runner controller");
}

void GameManger::LoadMainMenu() {
    platform::Settings& settings = platform::Settings::current();
    if (settings.getFloat("MagnetPower") == 0) settings.setFloat("MagnetPower", 10);
    if (settings.getFloat("ScorePower") == 0) settings.setFloat("ScorePower", 10);

    GCV::PlayerTrans = player ? &player->transform() : nullptr;
    GCV::EffectsManager = PoolEffectsObject ? PoolEffectsObject->getComponent<EffectsManager>() : nullptr;
    if (!player) engine::log("Run manager has no runner");
    if (!GCV::EffectsManager) engine::log("Run manager has no effect player");
    GCV::IsToturial = false;
    GCV::GameSpeed = GCV::StartGameSpeed;
    GCV::CurrentScore = 0;
    GCV::CurrentCoinsCount = 0;
    GCV::SaveMeCount = 0;
    GCV::MagnetPowerTime = settings.getFloat("MagnetPower");
    GCV::ScoreBoosterTime = settings.getFloat("ScorePower");

    if (UnicornPoolTerrian)
        UnicornPoolTerrian->ReloadData();
    else
        engine::log("Run manager has no terrain pool");
    show(GameOverManager, false, "game-over panel");
    show(MainGamePlay, false, "run interface");
    // Whatever the last run left open goes with it: the menu shows its own balances.
    show(PauseDialogue, false, "pause dialogue");
    show(SaveMeDialogue, false, "continue panel");
    show(MainGameData, false, "gameplay display");
    show(UnicornSelection, false, "unicorn selection");
    show(MainMenu, true, "main menu");
    runcalls::PlayMusic(Sound::Menu);
    IsPaused = false;
}

// ---- Run start ----

void GameManger::StartGame() {
    if (AssignAdIds_ZOR* holder = AssignAdIds_ZOR::instance; holder && holder->adCaller) holder->adCaller->DropGameEndRequest();
    ResetData();
    if (UnicornController)
        UnicornController->StartMoving();
    else
        engine::log("Run manager has no runner controller to start");
    ResetDialogues();
    ResetPowerUps();
    if (!GCV::IsGameStarted) {
        GCV::IsGameStarted = true;
        StartTimer();
        ResetCoinsCounter();
    }
    SpeedHandler = 0.4f;
    StartScoreRoutine();
}

void GameManger::ResetData() {
    GCV::IsGameStarted = false;
    GCV::IsPlayerDead = false;
    GCV::GameSpeed = GCV::StartGameSpeed;
    GCV::CurrentScore = 0;
    GCV::CurrentCoinsCount = 0;
    GCV::SaveMeCount = 0;
    show(MainMenu, false, "main menu");
    show(MainGamePlay, true, "run interface");
    show(MainGameData, true, "gameplay display");
}

void GameManger::ResetDialogues() {
    show(PauseButton, true, "pause button");
    show(PauseDialogue, false, "pause dialogue");
    show(SaveMeDialogue, false, "continue panel");
    if (platform::Settings::current().getInt("Tutorial") == 1) show(Controls, true, "controls");
}

void GameManger::ResetPowerUps() {
    if (UnicornController) UnicornController->ResetPowerUps();
}

void GameManger::ResetCoinsCounter() {
    GCV::CurrentCoinsCount = 0;
    setText(CurrentCoinsCount, "0", "coin counter");
}

// ---- Score and speed ----

// One chain of ticks at any time: starting the score again replaces a chain still running.
void GameManger::StartScoreRoutine() {
    StopScoreRoutine();
    scoreRoutine = startCoroutine(ScoreCalculator());
}

void GameManger::StopScoreRoutine() {
    if (scoreRoutine) stopCoroutine(scoreRoutine);
}

// One tick per pass, at most one per frame, until the run stops being live.
engine::Routine<> GameManger::ScoreCalculator() {
    float since = runtime().time().time;
    while (true) {
        co_await engine::WaitForSecondsRealtime(runtime().time().fixedDeltaTime * 0.5f);
        if (!GCV::IsGameStarted || GCV::IsPlayerDead) co_return;
        // A tick is worth one 60 fps frame's points for each 1/60 s of game time it covers: the
        // score grows at the same rate on every machine, however fast it draws.
        const float now = runtime().time().time;
        const float frames = (now - since) * kScoreFramesPerSecond;
        since = now;
        GCV::CurrentScore += GCV::GameSpeed * SpeedHandler * GCV::ScoreBooster * frames;
        setText(ScoreCounter, std::to_string(int64_t(std::floor(GCV::CurrentScore))), "score");
        setText(XCounter, "x" + std::to_string(int64_t(std::floor(GCV::ScoreBooster))), "multiplier");
        CheckHighScore();
    }
}

void GameManger::CheckHighScore() {
    const int64_t remaining = int64_t(std::floor(float(GCV::BestScore) - GCV::CurrentScore));
    if (GCV::CurrentScore < float(GCV::BestScore)) {
        show(HighScore, true, "high-score hint");
        setText(RemainingScoreText, std::to_string(remaining), "remaining score");
    } else if (HighScore && HighScore->activeSelf()) {
        runcalls::PlaySound(Sound::HighScoreGameplay);
        HighScore->setActive(false);
    }
}

void GameManger::StartTimer() {
    if (isTimerStarted) return;
    isTimerStarted = true;
    startCoroutine(UpdateGameSpeed());
}

bool GameManger::SpeedRampHeld() const {
    const auto* ads = runtime().findSystem<platform::ads::SimulatedAds>();
    // Held from the pause button until the resume countdown has run out.
    return GCV::RunOnHold || (ads && ads->showing());
}

// Raises the speed each time the interval has passed, for as long as the manager lives. The clock
// stands still while the run is paused or an advertisement covers the screen: a long pause must
// not hand the player a faster run.
engine::Routine<> GameManger::UpdateGameSpeed() {
    double waited = 0;
    while (true) {
        co_await engine::NextFrame();
        if (SpeedRampHeld()) continue;
        waited += runtime().time().deltaTime;
        if (waited + 1e-5 < GCV::GameSpeedIncreamentInterval) continue;
        waited -= GCV::GameSpeedIncreamentInterval;
        GCV::GameSpeed += GCV::GameSpeedIncreamentValue;
        if (UnicornController) UnicornController->UpdateAnimSpeed();
    }
}

// ---- Pickups ----

void GameManger::AddCoin() {
    ++GCV::CurrentCoinsCount;
    setText(CurrentCoinsCount, std::to_string(GCV::CurrentCoinsCount), "coin counter");
    runcalls::ReportProgress(1, Achievment::AchievmentType::Coins);
}

void GameManger::AddApple() {
    ++GCV::AppleCount;
    runcalls::PlaySound(Sound::Apple);
    runcalls::ReportProgress(1, Achievment::AchievmentType::Apple);
}

void GameManger::AddCarrot() {
    ++GCV::TotalCarrots;
    // Banked at once: the continue panel reloads the balance from the store when it opens, and
    // every run ends there, so a carrot kept only in the run state would never count.
    platform::Settings& settings = platform::Settings::current();
    settings.setInt("TotalCarrots", settings.getInt("TotalCarrots") + 1);
    runcalls::PlaySound(Sound::Apple);
    runcalls::ReportProgress(1, Achievment::AchievmentType::Carrot);
}

// ---- Death and continue ----

void GameManger::PlayerDead() {
    show(Controls, false, "controls");
    show(PauseButton, false, "pause button");
    GCV::CurrentScore -= 1;
    StopScoreRoutine();
    saveMeRoutine = startCoroutine(LoadSaveMe());
}

engine::Routine<> GameManger::LoadSaveMe() {
    co_await engine::WaitForSecondsRealtime(0.3f);
    // A player who left the run meanwhile (home from the pause) has no run to continue.
    if (!MainGamePlay || !MainGamePlay->activeSelf()) co_return;
    show(SaveMeDialogue, true, "continue panel");
    ResetPowerUps();
}

void GameManger::RebornPlayer() {
    const int price = GCV::CarrotRequired();
    if (GCV::TotalCarrots < price) {
        engine::log("Show game fail here ");
        return;
    }
    if (UnicornController) UnicornController->PlayParticles();
    GCV::TotalCarrots -= price;
    platform::Settings::current().setInt("TotalCarrots", GCV::TotalCarrots);
    if (CarrotSpend)
        CarrotSpend->Show(GCV::TotalCarrots + price, GCV::TotalCarrots);
    else
        engine::log("Run manager has no carrot spend to show");
    if (UnicornPoolTerrian)
        UnicornPoolTerrian->HideHurdles();
    else
        engine::log("Run manager has no terrain pool");
    runcalls::PlaySound(Sound::reborn);
    show(PauseButton, true, "pause button");
    rebornRoutine = startCoroutine(Reborn());
}

engine::Routine<> GameManger::Reborn() {
    engine::Ref<engine::GameObject> runner = player;
    if (!runner || !UnicornController) {
        engine::log("Run manager has no runner to revive");
        co_return;
    }
    runner->setTag("Untagged");
    UnicornController->HandleGravity(false);
    // The fall that killed the runner ends here.
    UnicornController->RemoveForceHero(false);
    runner->transform().setPosition(vec3(0, 1, 0));
    co_await engine::WaitForSecondsRealtime(0.3f);
    if (!runner || !UnicornController) co_return;
    UnicornController->HandleGravity(true);
    UnicornController->RebornPlayerNow();
    co_await engine::WaitForSecondsRealtime(0.2f);
    // Paused meanwhile: the run goes on only once Resume has counted down.
    co_await engine::WaitWhile([] { return GCV::RunOnHold; });
    if (!runner || !UnicornController) co_return;
    ++GCV::SaveMeCount;
    GCV::IsGameStarted = true;
    GCV::IsPlayerDead = false;
    runner->setTag("Player");
    runner->transform().setPosition(vec3(0));
    UnicornController->StartMoving();
    StartScoreRoutine();
    controlsRoutine = startCoroutine(ShowControls());
}

engine::Routine<> GameManger::ShowControls() {
    co_await engine::WaitForSecondsRealtime(2);
    show(Controls, true, "controls");
}

void GameManger::ShowGameOver() {
    // The run is over: a pause dialogue still open goes, and its coins are the claim's to bank.
    IsPaused = false;
    show(PauseDialogue, false, "pause dialogue");
    show(MainGameData, false, "gameplay display");
    show(MainGamePlay, false, "run interface");
    show(GameOverManager, true, "game-over panel");
    engine::log("Show Game over in Game Manager");
}

// ---- Pause and leaving a run ----

bool GameManger::CanPause() const {
    if (IsPaused || !MainGamePlay || !MainGamePlay->activeInHierarchy()) return false;
    // Down, the continue panel decides; once a continue is paid for, its sequence may be paused.
    return !GCV::IsPlayerDead || rebornRoutine.running();
}

void GameManger::PauseRun() {
    // Paused again during the resume countdown: the run stays as it was before the first pause.
    if (resumeRoutine.running()) {
        stopCoroutine(resumeRoutine);
        showCountdown(false);
    } else {
        liveBeforePause = GCV::IsGameStarted;
        controlsBeforePause = Controls && Controls->activeSelf();
    }
    IsPaused = true;
    GCV::RunOnHold = true;
    GCV::IsGameStarted = false;
    StopScoreRoutine();
    if (UnicornController && UnicornController->AnimController) UnicornController->AnimController->PauseAnimation();
    show(Controls, false, "controls");
    show(PauseDialogue, true, "pause dialogue");
}

void GameManger::GamePause() {
    if (!CanPause()) {
        engine::log("No pause now: no run is going on");
        return;
    }
    PauseRun();
    runcalls::PlaySound(Sound::Click);
    if (AssignAdIds_ZOR* holder = adHolder()) {
        if (holder->adCaller)
            holder->adCaller->CallingAdsThroughAssignIds(Adspref::GamePause, false);
        else
            engine::log("Ad holder has no interstitial caller");
    }
}

void GameManger::OnApplicationPause(bool paused) {
    if (paused && CanPause()) PauseRun();
}

void GameManger::ResumeGame() {
    if (!IsPaused) return;
    IsPaused = false;
    runcalls::PlaySound(Sound::Click);
    show(PauseDialogue, false, "pause dialogue");
    resumeRoutine = startCoroutine(CountDownToResume());
}

// 3, 2, 1, then the run goes on as it was when paused.
engine::Routine<> GameManger::CountDownToResume() {
    showCountdown(true);
    for (int n = 3; n > 0; --n) {
        setText(ResumeCountdown, std::to_string(n), "resume countdown");
        co_await engine::WaitForSecondsRealtime(ResumeStepSeconds);
    }
    showCountdown(false);
    GCV::RunOnHold = false;
    if (controlsBeforePause) show(Controls, true, "controls");
    if (UnicornController && UnicornController->AnimController) UnicornController->AnimController->ResumeAnimation();
    if (liveBeforePause) {
        GCV::IsGameStarted = true;
        StartScoreRoutine();
    }
}

void GameManger::BankPausedRunCoins() {
    if (!IsPaused) return;
    IsPaused = false;
    platform::Settings& settings = platform::Settings::current();
    settings.setInt("TotalCoins", settings.getInt("TotalCoins") + GCV::CurrentCoinsCount);
}

void GameManger::CloseRunPanels() {
    for (engine::RoutineHandle* routine : {&saveMeRoutine, &controlsRoutine, &resumeRoutine})
        if (routine->running()) stopCoroutine(*routine);
    // A continue cut short leaves the runner as the continue found it: give it back its tag and weight.
    if (rebornRoutine.running()) {
        stopCoroutine(rebornRoutine);
        if (player) player->setTag("Player");
        if (UnicornController) UnicornController->HandleGravity(true);
    }
    GCV::RunOnHold = false;
    if (PauseDialogue) PauseDialogue->setActive(false);
    if (SaveMeDialogue) SaveMeDialogue->setActive(false);
    showCountdown(false);
}

void GameManger::showCountdown(bool shown) {
    if (ResumeCountdown)
        ResumeCountdown->gameObject().setActive(shown);
    else if (shown)
        engine::log("Run manager has no resume countdown: the run goes on after the wait");
}

void GameManger::Home() {
    BankPausedRunCoins();
    CloseRunPanels();
    show(Loading, true, "loading overlay");
    if (AssignAdIds_ZOR* holder = adHolder()) holder->DestoryBanner();
    LoadMainMenu();
    // The run is over: its magnet and booster end here, or the magnet would go on pulling the
    // menu's track into the coin goal.
    ResetPowerUps();
    if (UnicornController) {
        UnicornController->allowMove = false;
        StopScoreRoutine();
        UnicornController->ResetPlayerPos();
    } else {
        StopScoreRoutine();
    }
    if (UnicornPoolTerrian) UnicornPoolTerrian->ReloadData();
    runcalls::PlaySound(Sound::Click);
    if (menuManager)
        menuManager->ResetMainMenu();
    else
        engine::log("Run manager has no menu controller");
    runcalls::PlayMusic(Sound::Menu);
}

void GameManger::PlayAgain() {
    BankPausedRunCoins();
    CloseRunPanels();
    if (PlayerCam)
        PlayerCam->transform().setPosition(vec3(0, 4, -5));
    else
        engine::log("Run manager has no camera");
    show(MainGamePlay, true, "run interface");
    runcalls::PlaySound(Sound::TapToPlay);
    show(GameOverManager, false, "game-over panel");
    show(UnicornSelection, false, "unicorn selection");
    if (UnicornPoolTerrian)
        UnicornPoolTerrian->ReloadData();
    else
        engine::log("Run manager has no terrain pool");
    StartGame();
    runcalls::PlayMusic(Sound::GamePlay);
}

void GameManger::Shop() {
    LoadMainMenu();
    if (UnicornPoolTerrian) UnicornPoolTerrian->ReloadData();
    if (menuManager)
        menuManager->ResetShop();
    else
        engine::log("Run manager has no menu controller");
    // The shop's opening clicks: one press, one click.
    if (!menuManager) runcalls::PlaySound(Sound::Click);
    runcalls::PlayMusic(Sound::Menu);
}

void GameManger::ShowSelection() {
    // The unicorns are one of the menu's panels: the menu is set up beneath them, as for the shop,
    // so that the panel's Back leads to a live menu.
    LoadMainMenu();
    if (menuManager) {
        menuManager->ResetHero();
        menuManager->NoPopup = true;
    } else {
        engine::log("Run manager has no menu controller: the unicorns open over the menu");
        show(UnicornSelection, true, "unicorn selection");
    }
    if (AssignAdIds_ZOR* holder = adHolder()) holder->ShowBanner();
    // The unicorns' opening clicks: one press, one click.
    if (!menuManager) runcalls::PlaySound(Sound::Click);
}

// ---- Tutorial ----

void GameManger::TutorialEnd() {
    StartScoreRoutine();
    show(Controls, true, "controls");
}
