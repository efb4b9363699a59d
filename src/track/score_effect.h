#pragma once
// Counts a number up on a text label over a few physics steps while the label pulses: its colour
// moves toward a peak colour and its font grows, then both go back.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/render/color.h"
#include "platform/engine/ui/text.h"

class ScoreEffect : public engine::Cloneable<ScoreEffect> {
public:
    int timeEffect = 10;  // physics steps of the count-up
    engine::Color colorEffect = engine::Color::yellow();
    int addSizeFont = 5;

    void Start() override;
    void FixedUpdate() override;
    void StartEffect(float score);

    bool running() const { return mesEffect; }

private:
    void TakeLabel();
    void Show(float value);

    int runTime = 0;
    int timeHalfEffect = 5;
    engine::Ref<engine::Text> myText;
    bool mesEffect = false;
    engine::Color oldColor = engine::Color::white();
    float oldSize = 20;
    float stepScore = 0, stepSize = 0;
    engine::Color stepColor{0, 0, 0, 0};
    bool runUp = true;
    bool isSoundPlayed = false;
    float scoreNew = 0, scoreRun = 0;
};
