/*
 * Keeps the fill amount within 0..1, testing for not-a-number first because std::clamp would not
 * catch it.
 */
#include "platform/engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace engine {

void Image::setFillAmount(float amount) {
    if (std::isnan(amount)) {
        log("Image '", gameObject().name(), "': fill amount is not a number, kept at ", fillAmount_);
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
