#include "track/score_boost.h"

#include "run/game_constant_values.h"
#include "track/power_up_bar.h"

using GCV = GameConstantValues;

namespace {
// Pickups stacked before the bar runs dry; a run rarely shows more than a few in a row.
constexpr size_t kStackRoom = 16;
}  // namespace

void ScoreBoost::Awake() { backTrack.reserve(kStackRoom); }

void ScoreBoost::CallStart() {
    GCV::ScoreBooster += 1;
    backTrack.push_back(int(GCV::ScoreBooster));
    power_up_bar::Fill(ScoreBooster.get(), GCV::ScoreBoosterTime, "Score booster");
}

void ScoreBoost::StopScoreBooster() {
    if (!backTrack.empty()) GCV::ScoreBooster = float(backTrack.front() - 1);
    backTrack.clear();
    power_up_bar::Empty(ScoreBooster.get());
    setEnabled(false);
}

void ScoreBoost::FixedUpdate() {
    const engine::Time& time = runtime().time();
    if (!power_up_bar::TickDue(time, oldTime)) return;
    if (!power_up_bar::Drain(ScoreBooster.get(), time, FillSpeed)) StopScoreBooster();
}
