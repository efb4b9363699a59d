#pragma once
// Says how an object looks: a primitive shape or a mesh given as data, drawn with a material at
// the object's world placement. It is drawn while the component is enabled and its object active.

#include "platform/engine/component.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"

namespace engine {

// Unit-sized shapes centred on the object: a 1×1×1 box, a sphere of diameter 1, a cylinder and a
// capsule 2 high and 1 wide along y, a cone 1 high along y on a base of diameter 1, a 10×10
// plane and a 1×1 quad facing -z.
enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(PrimitiveShape primitive, MaterialHandle mat) : shape(primitive), material(std::move(mat)) {}
    MeshRenderer(MeshHandle data, MaterialHandle mat) : mesh(std::move(data)), material(std::move(mat)) {}

    PrimitiveShape shape = PrimitiveShape::Box;
    MeshHandle mesh;  // drawn instead of `shape` when set
    MaterialHandle material;

    // Enabled, on an active object and with a material to draw with.
    bool visible() const { return isActiveAndEnabled() && material != nullptr; }
};

}  // namespace engine
