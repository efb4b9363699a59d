#pragma once
// Every button press clicks exactly once. Many panels play the click themselves; a press whose
// listeners asked for no click (a press they made inside it included) gets one when they are
// done. It listens while active and sounds through the SoundManager on its own object.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"

namespace engine {
class Button;
}

class SoundManager;

class ButtonClick : public engine::Cloneable<ButtonClick> {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Begin();
    void End();
    SoundManager* Sounds();

    uint64_t beginToken_ = 0;
    uint64_t endToken_ = 0;
    // The clicks asked for when each press still running began, the innermost last.
    std::vector<int64_t> open_;
    bool warned_ = false;
};
