#pragma once
// Which way round, on screen, the faces of a placed mesh that are turned toward the camera are
// wound. Meshes are wound counter-clockwise about their outward normals; each matrix on the way
// that mirrors (a placement scaled by a negative amount, the view's flip of z into the camera's
// space) turns that round once.

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>

namespace desktop {

// GL_CCW or GL_CW, for glFrontFace.
GLenum frontFace(const glm::mat4& view, const glm::mat4& model);

}  // namespace desktop
