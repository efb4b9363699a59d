#pragma once
// One achievement: its definition (set in the scene) and the accessors of its stored record
// ("isActivated", "Progress", "DateTime" and "String" followed by its id).

#include <string>

#include "platform/engine/render/sprite.h"

class Achievment {
public:
    enum class AchievmentType {
        Coins = 0,
        Carrot = 1,
        Apple = 2,
        ScoreBooster = 3,
        Score = 4,
        Magnet = 5,
        DoubleUp = 6,
    };

    AchievmentType achievmentType = AchievmentType::Coins;
    int AchievmentID = 0;
    int AchievmentTarget = 100;
    int AchievmentProgress = 0;
    int CoinsReward = 0;
    int CarrotReward = 0;
    int AppleReward = 0;
    int RemaingTime = 0;
    float TotalTimeInHours = 24;
    std::string AchievmentDetails = "what will user have to do ";
    std::string AchievmentTitle = "Title here";
    engine::SpriteHandle AchievmentIcon;

    bool IsActive() const;
    bool IsAccomplished();
    int GetCurrentProgress() const;
    int GetRemainingTimeInSeconds();
    // Whether its time limit has passed, as GetRemainingTimeInSeconds counts it (without its log).
    bool TimeIsUp() const;
    void StartAchievment();
    void ReportProgress(int value);
    void ClaimReward();
    void ResetAchievment();
};
