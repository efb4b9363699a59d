#include "run_stats.h"

#include <cmath>
#include <cstdio>

#include "platform/settings/settings.h"
#include "run/game_constant_values.h"
#include "run/main_character_controller.h"
#include "track/information_of_item.h"

using GCV = GameConstantValues;

RunStats::RunStats() {
    InformationOfItem::OnCollectCoin.add(this, [this] { ++coins_; });
    InformationOfItem::OnCollectApple.add(this, [this] { ++apples_; });
    InformationOfItem::OnCollectCarrot.add(this, [this] { ++carrots_; });
    MainCharacterController::OnPlayerDead.add(this, [this] {
        ++deaths_;
        running_ = false;
        saveMeAtDeath_ = GCV::SaveMeCount;
        lastScore_ = GCV::CurrentScore;
    });
}

RunStats::~RunStats() {
    InformationOfItem::OnCollectCoin.removeAll(this);
    InformationOfItem::OnCollectApple.removeAll(this);
    InformationOfItem::OnCollectCarrot.removeAll(this);
    MainCharacterController::OnPlayerDead.removeAll(this);
}

void RunStats::frame() {
    // The score starts again from 0 only when the run state is reset (a new run, or the menu
    // after Home): a run left by Home ends there.
    if (GCV::CurrentScore < scoreSeen_) running_ = false;
    scoreSeen_ = GCV::CurrentScore;
    if (!GCV::IsGameStarted || GCV::IsPlayerDead || running_) return;
    // Running again after a death: a paid continue raised the run's count, a new run reset it.
    if (GCV::SaveMeCount > saveMeAtDeath_)
        ++continues_;
    else
        ++runs_;
    running_ = true;
}

std::string RunStats::json() const {
    platform::Settings& s = platform::Settings::current();
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "\"runs_started\":%lld,\"deaths\":%lld,\"continues\":%lld,\"best_score\":%d,\"last_score\":%d,"
                  "\"coins_collected\":%lld,\"apples_collected\":%lld,\"carrots_collected\":%lld,"
                  "\"balance_coins\":%d,\"balance_apples\":%d,\"balance_carrots\":%d",
                  (long long)runs_, (long long)deaths_, (long long)continues_, s.getInt("BestScore"),
                  int(std::floor(GCV::CurrentScore > 0 ? GCV::CurrentScore : lastScore_)), (long long)coins_, (long long)apples_, (long long)carrots_,
                  s.getInt("TotalCoins"), s.getInt("TotalApples"), s.getInt("TotalCarrots"));
    return buffer;
}
