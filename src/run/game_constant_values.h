#pragma once
// The state of the current run and a few tuning values the whole game shares. Every part of the
// game reads and writes these directly; nothing here is stored between starts.

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

class EffectsManager;

class GameConstantValues {
public:
    GameConstantValues() = delete;

    static inline int PlayerID = 1;
    static inline float GameSpeed = 0.5f;
    static inline float StartGameSpeed = 0.5f;
    static inline float GameSpeedIncreamentInterval = 30;
    static inline float GameSpeedIncreamentValue = 0.01f;
    static inline bool IsGameStarted = false;
    static inline engine::vec2 UnicornScenes{480, 800};
    static inline bool IsPlayerDead = false;
    static inline engine::Ref<engine::Transform> PlayerTrans;
    static inline engine::Ref<::EffectsManager> EffectsManager;  // include track/effects_manager.h to use it
    static inline int CurrentCoinsCount = 0;
    static inline bool IsToturial = true;
    static inline float MagnetPowerTime = 10;
    static inline float MaxMagnetPowerTime = 26;
    static inline float ScoreBooster = 1;
    static inline float ScoreBoosterTime = 10;
    static inline float MaxScoreBoosterTime = 26;
    static inline float CurrentScore = 0;
    static inline int SaveMeCount = 0;
    static inline int TotalCarrots = 0;
    static inline int BestScore = 1000;
    static inline int AppleCount = 0;
    // The pause holds the run, from the pause button until its resume countdown ends: nothing
    // that sets the run going (a continue, the tutorial's retry) does so meanwhile.
    static inline bool RunOnHold = false;

    // Carrots the next continue of this run costs: 1, then 2, 4, 6, ...
    static int CarrotRequired();
    // Physics steps in `seconds`, rounded up (uses the running runtime's step length).
    static int SecondsToTimePerFrame(int seconds);
    // The same for a given step length.
    static int SecondsToTimePerFrame(int seconds, float stepLength);

    // Back to the values the process starts with (a fresh game in tests and replays).
    static void ResetToInitialValues();
};
