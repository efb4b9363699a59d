/*
 * Keeps a goal's progress, active mark and start time in the settings under keys that end in its
 * id, so they outlast the object. StartAchievment opens the record, ReportProgress adds to it, and
 * ClaimReward or ResetAchievment closes it.
 */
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

// Reloads the progress from the store and caps only the field: 130 stored against a target of 100
// leaves 100 here and 130 in the settings.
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
    // The start time is written only while this mark is 0, so starting again without
    // ResetAchievment keeps the old one.
    if (StoredInt(recorded) == 0) {
        StoreInt(recorded, 1);
        platform::Settings::current().setString(FamilyKey(StoredKeys::String, AchievmentID),
                                                platform::nowTimeStampText());
    }
    StoreInt(FamilyKey(StoredKeys::AchievmentProgress, AchievmentID), 0);
    AchievmentProgress = 0;
    StoreInt(FamilyKey(StoredKeys::IsActivated, AchievmentID), 1);
}

namespace {
int64_t secondsSinceStart(int id) {
    const std::string started =
        platform::Settings::current().getString(FamilyKey(StoredKeys::String, id), platform::kDefaultTimeStampText);
    return platform::elapsedSecondsSince(platform::parseTimeStamp(started));
}

// Far outside the range of a countdown (a clock set years off) the count is held at the ends.
int wholeSecondsLeft(double remaining) { return int(std::clamp(std::floor(remaining), -2e9, 2e9)); }
}  // namespace

int Achievment::GetRemainingTimeInSeconds() {
    const int64_t elapsed = secondsSinceStart(AchievmentID);
    const double remaining = double(TotalTimeInHours) * 3600 - double(elapsed);
    engine::log("Total Seconds: ", elapsed);
    engine::log("Remaining Seconds: ", remaining);
    RemaingTime = wholeSecondsLeft(remaining);
    // One second short on purpose of the rule TimeIsUp shares: with 1 second left both treat the
    // time as over.
    return RemaingTime - 1;
}

bool Achievment::TimeIsUp() const {
    return wholeSecondsLeft(double(TotalTimeInHours) * 3600 - double(secondsSinceStart(AchievmentID))) - 1 <= 0;
}

// Progress stays stored, so a claimed goal still reads as accomplished and is left out of later
// draws.
void Achievment::ClaimReward() { StoreInt(FamilyKey(StoredKeys::IsActivated, AchievmentID), 0); }

void Achievment::ResetAchievment() {
    StoreInt(FamilyKey(StoredKeys::IsActivated, AchievmentID), 0);
    StoreInt(FamilyKey(StoredKeys::DateTime, AchievmentID), 0);
    StoreInt(FamilyKey(StoredKeys::AchievmentProgress, AchievmentID), 0);
    AchievmentProgress = 0;
}
