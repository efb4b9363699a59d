#pragma once
// A soft halo of light around its object, facing the camera and added to what lies behind it,
// its size pulsing. It marks the few things the player should not miss.

#include "platform/engine/component.h"
#include "platform/engine/render/color.h"

namespace engine {

class Glow : public Cloneable<Glow> {
public:
    Color color{1, 1, 1, 0.6f};  // alpha: its strength
    float radius = 0.8f;
    float pulsesPerSecond = 1.2f;
    float pulse = 0.15f;  // the share of the radius it swells and shrinks by
};

}  // namespace engine
