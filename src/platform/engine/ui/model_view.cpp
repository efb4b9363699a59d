#include "platform/engine/ui/model_view.h"

#include <cmath>

#include "platform/engine/runtime.h"

namespace engine {

void ModelView::Update() {
    if (swingSeconds > 0) phase_ = std::fmod(phase_ + runtime().time().deltaTime / swingSeconds, 1.0f);
    viewYaw_ = yaw + swing * std::sin(phase_ * 6.2831853f);
}

}  // namespace engine
