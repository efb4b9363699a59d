#include "track/score_effect.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

void ScoreEffect::Start() { TakeLabel(); }

// Takes the label and its resting look; also done by a count-up asked for before the first frame.
void ScoreEffect::TakeLabel() {
    timeHalfEffect = timeEffect / 2;
    myText = gameObject().getComponent<engine::Text>();
    if (!myText) {
        engine::log("Count-up ", gameObject().name(), " has no label");
        return;
    }
    oldColor = myText->color;
    oldSize = float(myText->fontSize);
}

void ScoreEffect::StartEffect(float score) {
    if (!myText) TakeLabel();
    scoreNew = score;
    // A count-up of no steps (or a pulse of no half) shows its end at once.
    stepScore = timeEffect > 0 ? score / float(timeEffect) : score;
    stepColor = timeHalfEffect > 0 ? (colorEffect - oldColor) / float(timeHalfEffect) : engine::Color(0, 0, 0, 0);
    stepSize = timeHalfEffect > 0 ? float(addSizeFont) / float(timeHalfEffect) : 0;
    scoreRun = 0;
    runTime = 0;
    runUp = true;
    mesEffect = true;
}

void ScoreEffect::Show(float value) {
    if (!myText) return;
    // Halves go to the even neighbour.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(std::nearbyint(value))).ptr;
    myText->text.assign(digits, end);
}

void ScoreEffect::FixedUpdate() {
    if (!mesEffect) return;
    isSoundPlayed = true;
    scoreRun += stepScore;
    Show(std::min(scoreRun, scoreNew));
    if (runTime < timeHalfEffect) {
        ++runTime;
        if (!myText) return;
        const float sign = runUp ? 1.0f : -1.0f;
        myText->color += stepColor * sign;
        myText->fontSize = int(std::lround(float(myText->fontSize) + stepSize * sign));
    } else if (runUp) {
        runTime = 0;
        runUp = false;
    } else {
        mesEffect = false;
        Show(scoreNew);
        if (!myText) return;
        myText->color = oldColor;
        myText->fontSize = int(std::lround(oldSize));
    }
}
