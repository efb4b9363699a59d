#pragma once
// A 3D model shown inside a UI element's rectangle, as a picture of its own: the model is an
// inactive object (so no camera draws it in the world) whose mesh renderers the window draws in
// the element's screen area, framed to fit, lit as the world is, in front of everything drawn
// before it and under what is drawn after. It turns to and fro round its up axis by `swing`
// degrees either side of `yaw`, once every `swingSeconds`. The canvas groups above fade it. An
// Animation on the model's root plays while the view is active: the model being inactive, nothing
// else moves it.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace engine {

class ModelView : public Cloneable<ModelView> {
public:
    Ref<GameObject> model;
    float yaw = -60;  // degrees: 0 shows the model's front (its +z), -90 its right side
    float swing = 20;
    float swingSeconds = 5;

    void Update() override;
    // Degrees round the up axis the model is seen from now.
    float viewYaw() const { return viewYaw_; }

private:
    float viewYaw_ = -60;
    float phase_ = 0;
};

}  // namespace engine
