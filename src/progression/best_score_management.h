#pragma once
// The new-best-score celebration: a running unicorn, a count-up of the best score, fireworks one
// after another, and a tap that moves on to the results.

#include "platform/engine/animation/animation.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/text.h"
#include "progression/game_over.h"

class BestScoreManagement : public engine::Cloneable<BestScoreManagement> {
public:
    engine::Ref<engine::Animation> anim;
    engine::Ref<engine::Text> BestScoreText;
    engine::Ref<engine::GameObject> tapToPlay;
    engine::Ref<engine::GameObject> Particles;
    engine::Ref<GameOver> gameComplete;
    float delayIn = 0.5f;
    bool AllowTap = false;
    engine::Ref<engine::Transform> temp;

    // Which firework child plays next, shared by every celebration view.
    static inline int NewIndex = 0;

    BestScoreManagement();

    void OnEnable() override;

    void ManageAnimation();
    // The tap control of the celebration view.
    void TapHere();

    engine::Routine<> TapNow();
    engine::Routine<> ShowEffects(float delay);

private:
    engine::RoutineHandle effects_;
};
