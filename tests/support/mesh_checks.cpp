#include "support/mesh_checks.h"

#include <glm/geometric.hpp>

namespace testing_support {

size_t trianglesFacingInward(const engine::Mesh& mesh) {
    size_t inward = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const uint32_t i[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
        const engine::vec3 a = mesh.vertices[i[0]], b = mesh.vertices[i[1]], c = mesh.vertices[i[2]];
        const engine::vec3 face = glm::cross(b - a, c - a);
        // Of no area next to its edges: a pole's sliver, drawn or not, shows nothing.
        const float edges = glm::dot(b - a, b - a) + glm::dot(c - a, c - a);
        if (glm::length(face) <= 1e-5f * edges) continue;
        const engine::vec3 normal = mesh.normals[i[0]] + mesh.normals[i[1]] + mesh.normals[i[2]];
        if (glm::dot(face, normal) < 0) ++inward;
    }
    return inward;
}

}  // namespace testing_support
