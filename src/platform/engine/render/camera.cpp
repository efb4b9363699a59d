/*
 * Picks the main camera and converts between world points and screen pixels. Both conversions use
 * the same view and projection matrices, so for a point in front of the camera one undoes the
 * other, given the same screen size.
 */
#include "platform/engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/engine/runtime.h"

namespace engine {

Camera* Camera::main(Runtime& runtime) {
    // Kept between calls so its memory is reused, and cleared first because it still holds the
    // last call's objects.
    static thread_local std::vector<GameObject*> tagged;
    tagged.clear();
    runtime.findAllWithTag("MainCamera", tagged);
    for (GameObject* object : tagged)
        if (auto* camera = object->getComponent<Camera>(); camera && camera->isActiveAndEnabled()) return camera;
    return nullptr;
}

glm::mat4 Camera::viewMatrix() const {
    // The camera looks along +z; the view space looks along -z, so flip z.
    glm::mat4 world = glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    // Only position and rotation enter the matrix, so the object's scale does not affect the view.
    return glm::scale(glm::mat4(1), vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // The negated test also catches NaN, which a 0 by 0 screen gives.
    if (!(aspect > 0)) aspect = 1;
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

vec3 Camera::worldToScreenPoint(vec3 world, vec2 screenSize) const {
    const vec4 view = viewMatrix() * vec4(world, 1);
    const vec4 clip = projectionMatrix(screenSize.x / screenSize.y) * view;
    // w is 0 for a point level with a perspective camera; the tiny value avoids dividing by zero.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    const vec2 ndc = vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, -view.z};
}

vec3 Camera::screenToWorldPoint(vec3 screen, vec2 screenSize) const {
    const glm::mat4 projection = projectionMatrix(screenSize.x / screenSize.y);
    const vec2 ndc(screen.x / screenSize.x * 2 - 1, screen.y / screenSize.y * 2 - 1);
    // A point on the ray through the pixel, then scaled to the asked distance.
    vec4 view = glm::inverse(projection) * vec4(ndc, -1, 1);
    view /= view.w;
    vec3 at = vec3(view);
    // Orthographic rays are parallel, so only the depth is replaced. Perspective rays meet at the
    // camera, so the whole point scales: from z = -0.3 to a distance of 3 is a factor of 10.
    if (orthographic)
        at.z = -screen.z;
    else
        at *= screen.z / -at.z;
    return vec3(glm::inverse(viewMatrix()) * vec4(at, 1));
}

}  // namespace engine
