/*
 * Checks that a mesh's arrays fit together and measures its extent, changing nothing in it. An
 * empty mesh passes the check.
 */
#include "platform/engine/render/mesh.h"

#include "platform/engine/log.h"

namespace engine {

bool Mesh::validate() const {
    if (!normals.empty() && normals.size() != vertices.size()) {
        log("Mesh '", name, "': ", normals.size(), " normals for ", vertices.size(), " vertices");
        return false;
    }
    if (!uv.empty() && uv.size() != vertices.size()) {
        log("Mesh '", name, "': ", uv.size(), " texture coordinates for ", vertices.size(), " vertices");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        log("Mesh '", name, "': ", triangles.size(), " indices do not make whole triangles");
        return false;
    }
    // With 4 vertices the highest index allowed is 3.
    for (uint32_t index : triangles)
        if (index >= vertices.size()) {
            log("Mesh '", name, "': index ", index, " past the ", vertices.size(), " vertices");
            return false;
        }
    return true;
}

// Every vertex counts, whether or not a triangle uses it.
void Mesh::bounds(vec3& min, vec3& max) const {
    if (vertices.empty()) {
        min = max = vec3(0);
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give 2..5, not
    // 0..5.
    min = max = vertices.front();
    for (const vec3& v : vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

}  // namespace engine
