/*
 * Turns run, turn, slide, jump and crash requests into clip playback on one animation player, with
 * coroutines for the roll, the backwards run and the delayed return to running. A crash sets
 * IsPlayerDead, which blocks PlayAnimation and PlayRunAfterJump; no method here clears it, so the
 * code that revives the runner has to. RunSpeed and JumpSpeed remember the last requested speeds
 * for coroutines that start a clip later.
 */
#include "run/animation_controller.h"

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

using engine::WrapMode;

AnimationController::AnimationController() = default;

// Returns null after logging which operation lacked a player; callers must test the result.
engine::Animation* AnimationController::player(const char* operation) {
    engine::Animation* a = anim.get();
    if (!a) engine::log("AnimationController: no animation player for ", operation);
    return a;
}

void AnimationController::PlayAnimation(AnimationNames AnimName, float speed, bool isLoop) {
    if (IsPlayerDead) return;
    engine::Animation* a = player("PlayAnimation");
    if (!a) return;
    const WrapMode wrap = isLoop ? WrapMode::Loop : WrapMode::Once;
    // A name without a state is skipped, so a missing clip does not stop the request.
    auto setSpeed = [a](const std::string& clip, float value) {
        if (engine::AnimationState* s = a->state(clip)) s->speed = value;
    };
    switch (AnimName) {
    case AnimationNames::Run:
        RunSpeed = speed;
        a->crossFade(RunAnim);
        a->setWrapMode(wrap);
        setSpeed(RunAnim, RunSpeed);
        break;
    case AnimationNames::TurnRight:
    case AnimationNames::TurnLeft: {
        const std::string& clip = AnimName == AnimationNames::TurnRight ? RightAnim : LeftAnim;
        a->play(clip);
        a->setWrapMode(wrap);
        setSpeed(clip, speed);
        // Queued behind the turn, so the runner falls back into the run without another request.
        a->playQueued(RunAnim);
        break;
    }
    case AnimationNames::Slide: {
        a->stop();
        const std::string clip = GetSlideAnimName();
        a->setWrapMode(WrapMode::Once);
        setSpeed(clip, speed);
        a->crossFade(clip);
        break;
    }
    case AnimationNames::Crash:
        // Set here, so the crash clip itself still gets past the check at the top while later
        // requests do not.
        IsPlayerDead = true;
        a->stop();
        a->play(Crash);
        a->setWrapMode(WrapMode::Once);
        setSpeed(Crash, 1);
        // Ends a pending roll or delayed run, which could otherwise replace the crash clip.
        stopAllCoroutines();
        break;
    case AnimationNames::Jump: {
        // Half the requested speed, so 2 becomes 1. It is set before a clip is picked because
        // picking may start the roll, which reads JumpSpeed.
        JumpSpeed = speed * 0.5f;
        const std::string clip = GetJumpAnimName();
        if (clip.empty()) break;  // a roll runs instead
        a->crossFade(clip);
        a->setWrapMode(WrapMode::Once);
        setSpeed(clip, JumpSpeed);
        break;
    }
    case AnimationNames::Land:
    case AnimationNames::CollideRun:
        break;
    }
}

// Does not look at IsPlayerDead, so it works on a crashed runner. Names other than Crash and Run
// do nothing.
void AnimationController::RewindAnimation(AnimationNames AnimName, float speed, bool isLoop) {
    engine::Animation* a = player("RewindAnimation");
    if (!a) return;
    if (AnimName == AnimationNames::Crash) {
        a->stop();
        startCoroutine(reverseRun(0));
        a->rewind(Crash);
        a->setWrapMode(WrapMode::Once);
    } else if (AnimName == AnimationNames::Run) {
        RunSpeed = speed;
        a->rewind(RunAnim);
        a->setWrapMode(isLoop ? WrapMode::Loop : WrapMode::Once);
        if (engine::AnimationState* s = a->state(RunAnim)) s->speed = RunSpeed;
    }
}

void AnimationController::PauseAnimation() {
    if (engine::Animation* a = player("PauseAnimation")) a->setEnabled(false);
}

void AnimationController::ResumeAnimation() {
    if (engine::Animation* a = player("ResumeAnimation")) a->setEnabled(true);
}

std::string AnimationController::GetSlideAnimName() {
    if (SlideAnim.empty()) {
        engine::log("AnimationController: no slide clips");
        return {};
    }
    return SlideAnim[size_t(runtime().random().range(0, int(SlideAnim.size())))];
}

// More than a lookup: an odd draw returns a random jump clip, while an even one starts the roll
// and returns an empty name. A draw of 37 gives a clip, 40 a roll. The name is also empty when
// there are no jump clips, so callers must treat empty as nothing to play.
std::string AnimationController::GetJumpAnimName() {
    const int i = runtime().random().range(0, int(jumpAnim.size()));
    const int r = runtime().random().range(0, 100);
    if (r % 2 == 1) {
        if (!jumpAnim.empty()) return jumpAnim[size_t(i)];
        engine::log("AnimationController: no jump clips");
        return {};
    }
    startCoroutine(PlayTwistedJump());
    return {};
}

engine::Routine<> AnimationController::PlayTwistedJump() {
    engine::Animation* a = player("PlayTwistedJump");
    if (!a) co_return;
    a->play(RollJump);
    a->setWrapMode(WrapMode::Loop);
    engine::AnimationState* s = a->state(RollJump);
    if (!s) co_return;
    s->speed = JumpSpeed;
    co_await engine::WaitForSecondsRealtime(s->length());
}

engine::Routine<> AnimationController::reverseRun(float /*delay*/) {
    co_await engine::WaitForSecondsRealtime(0.1f);
    engine::Animation* a = player("reverseRun");
    if (!a) co_return;
    a->rewind(RunAnim);
    a->setWrapMode(WrapMode::Loop);
    // A negative speed plays the clip backwards. RunSpeed is left alone, so PlayRunAfterJump can
    // still restore the forward speed.
    if (engine::AnimationState* s = a->state(RunAnim)) s->speed = -2;
    // Show the runner running backwards while the track rewinds.
    a->play(RunAnim);
    engine::log("in looping");
}

engine::Routine<> AnimationController::PlayRunAfterJump(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Checked after the wait, so a crash during the delay keeps its clip.
    if (IsPlayerDead) co_return;
    engine::Animation* a = player("PlayRunAfterJump");
    if (!a) co_return;
    a->play(RunAnim);
    a->setWrapMode(WrapMode::Loop);
    if (engine::AnimationState* s = a->state(RunAnim)) s->speed = RunSpeed;
}
