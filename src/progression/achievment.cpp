#include "progression/achievment.h"

#include <algorithm>
#include <cmath>

#include "platform/clock/time_stamp.h"
#include "platform/engine/log.h"
#include "platform/settings/settings.h"
#include "progression/panel_tools.h"
#include "progression/stored_keys.h"

bool Achievment::IsActive() const { return StoredInt(FamilyKey(StoredKeys::IsActivated, AchievmentID)) == 1; }

int Achievment::GetCurrentProgress() const {
    return StoredInt(FamilyKey(StoredKeys::AchievmentProgress, AchievmentID));
}

bool Achievment::IsAccomplished() {
    AchievmentProgress = GetCurrentProgress();
    if (AchievmentProgress < AchievmentTarget) return false;
    AchievmentProgress = AchievmentTarget;
    return true;
}

void Achievment::ReportProgress(int value) {
    AchievmentProgress = AddToStoredInt(FamilyKey(StoredKeys::AchievmentProgress, AchievmentID), value);
}

void Achievment::StartAchievment() {
    PlayMenuSound(SoundTypeClass::SoundType::Click);
    const FamilyKey recorded(StoredKeys::DateTime, AchievmentID);
    if (StoredInt(recorded) == 0) {
        StoreInt(recorded, 1);
        platform::Settings::current().setString(FamilyKey(StoredKeys::String, AchievmentID),
                                                platform::nowTimeStampText());
    }
    StoreInt(FamilyKey(StoredKeys::AchievmentProgress, AchievmentID), 0);
    AchievmentProgress = 0;
    StoreInt(FamilyKey(StoredKeys::IsActivated, AchievmentID), 1);
}

int Achievment::GetRemainingTimeInSeconds() {
    const std::string started = platform::Settings::current().getString(FamilyKey(StoredKeys::String, AchievmentID),
                                                                        platform::kDefaultTimeStampText);
    const int64_t elapsed = platform::elapsedSecondsSince(platform::parseTimeStamp(started));
    const double remaining = double(TotalTimeInHours) * 3600 - double(elapsed);
    engine::log("Total Seconds: ", elapsed);
    engine::log("Remaining Seconds: ", remaining);
    // Far outside the range of a countdown (a clock set years off) the count is held at the ends.
    RemaingTime = int(std::clamp(std::floor(remaining), -2e9, 2e9));
    return RemaingTime - 1;
}

void Achievment::ClaimReward() { StoreInt(FamilyKey(StoredKeys::IsActivated, AchievmentID), 0); }

void Achievment::ResetAchievment() {
    StoreInt(FamilyKey(StoredKeys::IsActivated, AchievmentID), 0);
    StoreInt(FamilyKey(StoredKeys::DateTime, AchievmentID), 0);
    StoreInt(FamilyKey(StoredKeys::AchievmentProgress, AchievmentID), 0);
    AchievmentProgress = 0;
}
