#pragma once
// Plays the runner's clips by name: picks one of several jump and slide clips, turns half of the
// jumps into a looping roll, and refuses every request after a crash until the runner lives again.

#include <string>
#include <vector>

#include "platform/engine/animation/animation.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class AnimationController : public engine::Cloneable<AnimationController> {
public:
    enum class AnimationNames : int { Run = 0, TurnRight = 1, TurnLeft = 2, Slide = 3, Crash = 4, Jump = 5, Land = 6, CollideRun = 7 };

    AnimationController();

    engine::Ref<engine::Animation> anim;
    bool IsPlayerDead = false;
    std::string LeftAnim, RightAnim, RunAnim, RollJump, Crash;
    std::vector<std::string> jumpAnim;
    std::vector<std::string> SlideAnim;

    void PlayAnimation(AnimationNames AnimName, float speed, bool isLoop);
    void RewindAnimation(AnimationNames AnimName, float speed, bool isLoop);
    void PauseAnimation();
    void ResumeAnimation();
    std::string GetJumpAnimName();
    std::string GetSlideAnimName();

    engine::Routine<> PlayTwistedJump();
    engine::Routine<> reverseRun(float delay);
    engine::Routine<> PlayRunAfterJump(float delay);

    float jumpSpeed() const { return JumpSpeed; }
    float runSpeed() const { return RunSpeed; }

private:
    engine::Animation* player(const char* operation);

    float JumpSpeed = 0;
    float RunSpeed = 0;
};
