#pragma once
// Checks on a mesh's shape that the window relies on.

#include <cstddef>

#include "platform/engine/render/mesh.h"

namespace testing_support {

// Triangles whose winding (counter-clockwise seen from their front) faces away from their
// vertex normals: the window culls back faces, so each would be a hole seen from outside.
// Triangles of no area are not counted.
size_t trianglesFacingInward(const engine::Mesh& mesh);

}  // namespace testing_support
