/*
 * Advances the swing and the hidden model's animation each frame.
 */
#include "platform/engine/ui/model_view.h"

#include <cmath>

#include "platform/engine/animation/animation.h"
#include "platform/engine/runtime.h"

namespace engine {

void ModelView::Update() {
    if (swingSeconds > 0) phase_ = std::fmod(phase_ + runtime().time().deltaTime / swingSeconds, 1.0f);
    // One phase unit is a full swing: at phase 0.25, yaw -60 and swing 20 give -40.
    viewYaw_ = yaw + swing * std::sin(phase_ * 6.2831853f);
    if (GameObject* shown = model.get(); shown && !shown->activeInHierarchy())
        if (auto* animation = shown->getComponent<Animation>()) animation->advance(runtime().time().deltaTime);
}

}  // namespace engine
