/*
 * Prices a continue, turns whole seconds into physics steps and restores the shared run state to
 * its starting values. The one-argument conversion takes the step length from the running runtime,
 * or 0.02 s without one, and leaves the arithmetic to the two-argument one.
 */
#include "run/game_constant_values.h"

#include <cmath>
#include <limits>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

// GameManger::Reborn raises SaveMeCount as the run goes on, so the price stays the same until
// then.
int GameConstantValues::CarrotRequired() { return SaveMeCount == 0 ? 1 : 2 * SaveMeCount; }

int GameConstantValues::SecondsToTimePerFrame(int seconds) {
    engine::Runtime* runtime = engine::Runtime::current();
    if (!runtime) {
        engine::log("SecondsToTimePerFrame: no runtime running, counting 0.02 s steps");
        return SecondsToTimePerFrame(seconds, 0.02f);
    }
    return SecondsToTimePerFrame(seconds, runtime->time().fixedDeltaTime);
}

int GameConstantValues::SecondsToTimePerFrame(int seconds, float stepLength) {
    // The negated comparison also turns away NaN, which stepLength <= 0 would let through.
    if (!(stepLength > 0) || std::isinf(stepLength)) {
        engine::log("SecondsToTimePerFrame: physics step of ", stepLength, " s cannot count steps");
        return 0;
    }
    // Single precision on purpose: 3 s at 0.03 s must come out as exactly 100 steps.
    const float steps = std::ceil(float(seconds) / stepLength);
    // As a float this is 2^30, so both clamped results convert to int without overflow.
    constexpr float limit = float(std::numeric_limits<int>::max() / 2);
    if (std::fabs(steps) > limit) {
        engine::log("SecondsToTimePerFrame: ", seconds, " s is too many physics steps");
        return steps > 0 ? int(limit) : -int(limit);
    }
    return int(steps);
}

void GameConstantValues::ResetToInitialValues() {
    PlayerID = 1;
    GameSpeed = 0.5f;
    StartGameSpeed = 0.5f;
    GameSpeedIncreamentInterval = 30;
    GameSpeedIncreamentValue = 0.01f;
    IsGameStarted = false;
    UnicornScenes = {480, 800};
    IsPlayerDead = false;
    PlayerTrans.reset();
    EffectsManager.reset();
    CurrentCoinsCount = 0;
    IsToturial = true;
    MagnetPowerTime = 10;
    MaxMagnetPowerTime = 26;
    ScoreBooster = 1;
    ScoreBoosterTime = 10;
    MaxScoreBoosterTime = 26;
    CurrentScore = 0;
    SaveMeCount = 0;
    TotalCarrots = 0;
    BestScore = 1000;
    AppleCount = 0;
    RunOnHold = false;
}
