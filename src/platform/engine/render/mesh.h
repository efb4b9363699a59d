#pragma once
// Geometry given as data: vertex positions, optional normals and texture coordinates, and
// triangles as index triples. Shared by handle (MeshHandle).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<vec3> vertices;
    std::vector<vec3> normals;  // empty, or one per vertex
    std::vector<vec2> uv;       // empty, or one per vertex
    std::vector<uint32_t> triangles;

    // Whether the arrays agree (normals and uv sized to the vertices, indices in range, whole
    // triangles); logs the first problem found.
    bool validate() const;
    // Smallest box holding every vertex (both corners zero for an empty mesh).
    void bounds(vec3& min, vec3& max) const;
};

using MeshHandle = std::shared_ptr<Mesh>;

}  // namespace engine
