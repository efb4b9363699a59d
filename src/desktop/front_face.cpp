/*
 * Tests each matrix's upper 3x3 determinant: a negative one mirrors, and two mirrors cancel back
 * to GL_CCW.
 */
#include "desktop/front_face.h"

#include <glm/matrix.hpp>

namespace desktop {

GLenum frontFace(const glm::mat4& view, const glm::mat4& model) {
    const bool viewMirrors = glm::determinant(glm::mat3(view)) < 0;
    const bool modelMirrors = glm::determinant(glm::mat3(model)) < 0;
    return viewMirrors != modelMirrors ? GL_CW : GL_CCW;
}

}  // namespace desktop
