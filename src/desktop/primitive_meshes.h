#pragma once
// Geometry of the primitive shapes a MeshRenderer can name, with normals, built once.

#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_renderer.h"

namespace desktop {

engine::Mesh makePrimitive(engine::PrimitiveShape shape);

}  // namespace desktop
