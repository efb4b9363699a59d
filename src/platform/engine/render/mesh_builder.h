#pragma once
// Builds smooth low-poly meshes from simple parts: ellipsoids, lofts through cross-sections along a
// path (bodies, legs, tails, horns), boxes, cylinders, cones and tori. Every part is placed by the
// builder's current placement and takes its current texture coordinate, so a model coloured from
// a small palette texture is one mesh with one material.

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render/mesh.h"

namespace engine {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    // One cross-section of a loft: its centre and its half-widths across and up.
    struct Ring {
        vec3 center;
        float across;
        float up;
    };

    MeshBuilder& at(vec3 offset, quat rotation = quat(1, 0, 0, 0), vec3 scale = vec3(1));
    MeshBuilder& uv(vec2 coordinate);

    MeshBuilder& ellipsoid(vec3 center, vec3 radii, int rings = 8, int segments = 12);
    // A tube through the rings, closed at both ends; `twist` turns the cross-sections (degrees
    // over the whole length) for a spiralled horn.
    MeshBuilder& loft(const std::vector<Ring>& rings, int segments = 10, float twist = 0);
    MeshBuilder& box(vec3 center, vec3 size);
    // A flat rectangle facing `normal` (an axis, ±x, ±y or ±z), `size` across its two other axes:
    // a window or a marking, two triangles where a box would take twelve.
    MeshBuilder& panel(vec3 center, vec3 normal, vec2 size);
    // Upright along y from `base`.
    MeshBuilder& cylinder(vec3 base, float radius, float height, int segments = 16);
    MeshBuilder& cone(vec3 base, float radius, float height, int segments = 12);
    // Around the z axis through `center`: `radius` to the middle of the tube of radius `tube`,
    // over `arc` degrees from +x.
    MeshBuilder& torus(vec3 center, float radius, float tube, float arc = 360, int segments = 20, int sides = 8);
    // A flat outline in the xy plane, seen from its centre (a star, a shield), made `depth` thick
    // along z around `center`.
    MeshBuilder& prism(vec3 center, const std::vector<vec2>& outline, float depth);

    MeshHandle build() const;
    size_t vertexCount() const { return mesh_.vertices.size(); }

private:
    uint32_t vertex(vec3 position, vec3 normal);
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    Mesh mesh_;
    vec3 offset_{0};
    quat rotation_{1, 0, 0, 0};
    vec3 scale_{1};
    vec2 uv_{0.5f};
};

}  // namespace engine
