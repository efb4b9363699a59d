#pragma once
// Draws a ModelView's model into its screen rectangle: a small viewport of its own on a cleared
// depth buffer, a camera framing the model's bounds from the view's angle, lit as the
// world is. Only what is on screen costs anything: a rectangle off the drawable is skipped.

#include <vector>

#include "desktop/scene_renderer.h"
#include "platform/engine/render/rect.h"
#include "platform/engine/ui/model_view.h"

namespace desktop {

class ModelViewPass {
public:
    explicit ModelViewPass(SceneRenderer& scene) : scene_(scene) {}

    // `area` in drawable pixels from the bottom left, of a width×height drawable; `alpha` fades it.
    void draw(const engine::ModelView& view, const engine::Rect& area, float alpha, int width, int height);

private:
    SceneRenderer& scene_;
    std::vector<engine::MeshRenderer*> parts_;
    std::vector<SceneRenderer::MeshDraw> draws_;
};

}  // namespace desktop
