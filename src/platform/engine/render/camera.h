#pragma once
// A camera: it looks along its object's forward axis from its world position. The main camera is
// the first enabled camera on an active object tagged "MainCamera".

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render/color.h"
#include "platform/engine/render/material.h"

namespace engine {

class GameObject;
class Runtime;

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    MaterialHandle skybox;  // drawn behind everything when clearFlags is Skybox
    // Distance haze: from fogStart the world fades into the sky's colour, wholly by fogEnd, and
    // nothing beyond fogEnd is drawn. Unset (fogEnd <= fogStart), it spans most of the far plane.
    float fogStart = 0, fogEnd = 0;
    // What the camera is there to show: anything between it and the camera is left out.
    Ref<GameObject> subject;

    static Camera* main(Runtime& runtime);

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // World point to screen pixels (origin bottom-left, z = distance in front of the camera).
    vec3 worldToScreenPoint(vec3 world, vec2 screenSize) const;
    // Screen pixels with z = distance in front of the camera back to a world point.
    vec3 screenToWorldPoint(vec3 screen, vec2 screenSize) const;
};

}  // namespace engine
