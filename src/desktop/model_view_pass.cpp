#include "desktop/model_view_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace desktop {
namespace {
constexpr float kFieldOfView = 30;  // degrees, the smaller side of the view
constexpr float kElevation = 12;    // degrees above the model's middle
constexpr float kFill = 0.92f;      // of the rectangle the model may take
}  // namespace

void ModelViewPass::draw(const engine::ModelView& view, const engine::Rect& area, float alpha, int width,
                         int height) {
    engine::GameObject* model = view.model.get();
    if (!model) return;
    const int x0 = std::max(0, int(std::floor(area.x))), y0 = std::max(0, int(std::floor(area.y)));
    const int x1 = std::min(width, int(std::ceil(area.x + area.width)));
    const int y1 = std::min(height, int(std::ceil(area.y + area.height)));
    if (x1 <= x0 || y1 <= y0 || area.width < 1 || area.height < 1) return;

    // The parts placed in the model's own space, and the box round them.
    parts_.clear();
    model->getComponentsInChildren(parts_, true);
    draws_.clear();
    const glm::mat4 toModel = glm::inverse(model->transform().localToWorld());
    engine::vec3 low(1e30f), high(-1e30f);
    for (const engine::MeshRenderer* part : parts_) {
        engine::vec3 min, max;
        if (!part->enabled() || !part->material || !scene_.meshBounds(*part, min, max)) continue;
        const glm::mat4 placed = toModel * part->transform().localToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            const engine::vec3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
            const engine::vec3 q(placed * engine::vec4(p, 1));
            low = glm::min(low, q);
            high = glm::max(high, q);
        }
        draws_.push_back({part, placed});
    }
    if (draws_.empty()) return;

    // Seen from the view's angle, as near as the box's corners all fit the view with a margin.
    const engine::vec3 centre = (low + high) * 0.5f;
    const float aspect = area.width / area.height;
    const float halfField = glm::radians(kFieldOfView) * 0.5f;
    const float fovY = aspect >= 1 ? 2 * halfField : 2 * std::atan(std::tan(halfField) / aspect);
    const float tanY = std::tan(fovY * 0.5f) * kFill, tanX = std::tan(fovY * 0.5f) * aspect * kFill;
    const float yaw = glm::radians(view.viewYaw()), up = glm::radians(kElevation);
    const engine::vec3 towardEye(std::sin(yaw) * std::cos(up), std::sin(up), std::cos(yaw) * std::cos(up));
    const engine::vec3 right = glm::normalize(glm::cross(engine::vec3(0, 1, 0), towardEye));
    const engine::vec3 upward = glm::cross(towardEye, right);
    float distance = 0, reach = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const engine::vec3 p = engine::vec3((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                                            (corner & 4) ? high.z : low.z) - centre;
        const float nearer = glm::dot(p, towardEye);  // toward the eye
        distance = std::max({distance, std::abs(glm::dot(p, right)) / tanX + nearer,
                             std::abs(glm::dot(p, upward)) / tanY + nearer});
        reach = std::max(reach, glm::length(p));
    }
    const engine::vec3 eye = centre + towardEye * distance;
    const glm::mat4 viewProjection =
        glm::perspective(fovY, aspect, std::max(0.01f, distance - reach * 1.1f), distance + reach * 1.1f) *
        glm::lookAt(eye, centre, engine::vec3(0, 1, 0));

    // The whole rectangle is the viewport (it may reach past the drawable) and the scissor keeps the
    // drawing inside what is on screen. The depth buffer is cleared whole: the world and what was
    // drawn before no longer need it, and a whole clear costs a software renderer far less than a
    // scissored one (about 3 ms a card on llvmpipe at 1280x720).
    glViewport(int(std::lround(area.x)), int(std::lround(area.y)), int(std::lround(area.width)),
               int(std::lround(area.height)));
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    scene_.drawMeshes(draws_, viewProjection, eye, -towardEye, alpha);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

}  // namespace desktop
