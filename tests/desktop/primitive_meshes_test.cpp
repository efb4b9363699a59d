// The shapes an object without a mesh of its own is drawn with face outward, as the window's
// back-face culling needs.

#include <gtest/gtest.h>

#include "desktop/primitive_meshes.h"
#include "support/mesh_checks.h"

namespace {

TEST(PrimitiveMeshes, EveryTriangleIsWoundToFaceOutward) {
    for (int s = 0; s <= int(engine::PrimitiveShape::Quad); ++s) {
        const engine::Mesh mesh = desktop::makePrimitive(engine::PrimitiveShape(s));
        EXPECT_FALSE(mesh.triangles.empty()) << mesh.name;
        EXPECT_EQ(testing_support::trianglesFacingInward(mesh), 0u) << mesh.name;
    }
}

}  // namespace
