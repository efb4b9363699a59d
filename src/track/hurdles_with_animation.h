#pragma once
// A hurdle that falls into the runner's way: idles until the runner comes within range, then
// plays its falling clip once per pass.

#include <string>

#include "platform/engine/animation/animation.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class HurdlesWithAnimation : public engine::Cloneable<HurdlesWithAnimation> {
public:
    float MoveRange = 15;
    float point = 0;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Animation> animObject;
    std::string idle = "forest_idle";
    std::string Down = "forest_down";
    bool isDown = false;
};
