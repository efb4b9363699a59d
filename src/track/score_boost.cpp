#include "track/score_boost.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "run/game_constant_values.h"

using GCV = GameConstantValues;

void ScoreBoost::CallStart() {
    GCV::ScoreBooster += 1;
    backTrack.push_back(int(GCV::ScoreBooster));
    if (!ScoreBooster) {
        engine::log("Score booster has no bar");
        return;
    }
    ScoreBooster->gameObject().setActive(true);
    ScoreBooster->setMaxValue(GCV::ScoreBoosterTime);
    ScoreBooster->setValue(ScoreBooster->maxValue());
}

void ScoreBoost::StopScoreBooster() {
    if (!backTrack.empty()) GCV::ScoreBooster = float(backTrack.front() - 1);
    backTrack.clear();
    if (ScoreBooster) {
        ScoreBooster->setValue(ScoreBooster->minValue());
        ScoreBooster->gameObject().setActive(false);
    }
    setEnabled(false);
}

void ScoreBoost::FixedUpdate() {
    const engine::Time& time = runtime().time();
    if (time.time - oldTime < 0.1f) return;
    oldTime = time.time;
    if (ScoreBooster && ScoreBooster->value() > ScoreBooster->minValue())
        ScoreBooster->setValue(ScoreBooster->value() - time.deltaTime * FillSpeed);
    else
        StopScoreBooster();
}
