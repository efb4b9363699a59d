#pragma once
// Turns single-finger swipes into the runner's four commands. One swipe per touch, recognised as
// soon as the finger has travelled far enough; during the tutorial only the taught move passes.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include "run/main_character_controller.h"

class SwipeOperations : public engine::Cloneable<SwipeOperations> {
public:
    enum class Direction { None, Right, Left, Up, Down };

    engine::Ref<MainCharacterController> Hero;
    engine::vec2 startPos{0};
    float minSwipeDistX = 50;
    float minSwipeDistY = 50;
    std::string oldSwipe;

    void Update() override;

    void InputButtonDown();
    void InputButtonStay();
    void InputButtonUp();

    // The swipe a finger travel amounts to on a screen of the given size, or None while it is
    // still below the thresholds. A perfect diagonal counts as vertical.
    Direction ClassifySwipe(engine::vec2 delta, float screenWidth, float screenHeight) const;
    // Whether the tutorial step lets this swipe through.
    static bool TutorialAllows(int tutorialStep, Direction direction);

    bool armed() const { return firstSwipe; }

private:
    void Send(Direction direction, bool checkMoreMove);

    bool firstSwipe = false;
};
