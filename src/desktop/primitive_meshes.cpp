/*
 * Builds each shape's vertices, normals, texture coordinates and triangle indices on the CPU.
 * Flat-sided shapes are put together from quads with one normal a face, while round ones turn a
 * profile about the y axis. Both ways wind triangles counter-clockwise seen from the side the
 * normals point to, so a new shape must keep its corner or profile order to match.
 */
#include "desktop/primitive_meshes.h"

#include <cmath>

namespace desktop {
namespace {
using engine::Mesh;
using engine::vec2;
using engine::vec3;
constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;

// Corners go counter-clockwise as seen from the normal's side, starting where the texture
// coordinate is (0, 0). The four vertices are the quad's own, so neighbouring faces keep hard
// edges.
void addQuad(Mesh& m, vec3 a, vec3 b, vec3 c, vec3 d, vec3 normal) {
    const auto base = uint32_t(m.vertices.size());
    for (vec3 p : {a, b, c, d}) {
        m.vertices.push_back(p);
        m.normals.push_back(normal);
    }
    m.uv.insert(m.uv.end(), {vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

Mesh box() {
    Mesh m;
    m.name = "Box";
    const float h = 0.5f;
    addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    addQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    addQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    addQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

// A surface of revolution around y from a profile of (radius, height) points.
Mesh lathe(const char* name, const std::vector<vec2>& profile) {
    Mesh m;
    m.name = name;
    const int rings = int(profile.size());
    // The profile must run from bottom to top and hold at least two points: a rising tangent (0,
    // 1) turns into the normal (1, 0), away from the axis, and a reversed profile would turn
    // normals and winding inward.
    for (int r = 0; r < rings; ++r) {
        // Normal of the profile at this point, from its neighbours.
        const vec2 prev = profile[size_t(std::max(r - 1, 0))];
        const vec2 next = profile[size_t(std::min(r + 1, rings - 1))];
        const vec2 tangent = next - prev;
        vec2 n2 = glm::length(tangent) > 0 ? glm::normalize(vec2(tangent.y, -tangent.x)) : vec2(1, 0);
        // One vertex more than there are segments: the last lies on the first but has u = 1
        // instead of 0, so the texture doesn't run backwards across the seam. A ring is therefore
        // 25 vertices, the step from i to j below.
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2 * kPi * float(s) / kSegments;
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.emplace_back(profile[size_t(r)].x * c, profile[size_t(r)].y, profile[size_t(r)].x * sn);
            m.normals.push_back(glm::normalize(vec3(n2.x * c, n2.y, n2.x * sn) + vec3(1e-6f)));
            m.uv.emplace_back(float(s) / kSegments, float(r) / float(rings - 1));
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const auto i = uint32_t(r * (kSegments + 1) + s), j = i + kSegments + 1;
            m.triangles.insert(m.triangles.end(), {i, j, i + 1, i + 1, j, j + 1});
        }
    return m;
}

// Angles start at the widest point: -π/2 is the bottom, 0 the side and π/2 the top. Both ends are
// included, giving steps + 1 points.
std::vector<vec2> arc(float radius, float centreY, float from, float to, int steps) {
    std::vector<vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * float(i) / float(steps);
        out.emplace_back(radius * std::cos(a), centreY + radius * std::sin(a));
    }
    return out;
}

Mesh sphere() {
    auto p = arc(0.5f, 0, -kPi / 2, kPi / 2, 12);
    return lathe("Sphere", p);
}

Mesh capsule() {
    // The lower arc ends at (0.5, -0.5) and the upper begins at (0.5, 0.5), so the strip joining
    // them is the straight side.
    auto p = arc(0.5f, -0.5f, -kPi / 2, 0, 6);
    auto top = arc(0.5f, 0.5f, 0, kPi / 2, 6);
    p.insert(p.end(), top.begin(), top.end());
    return lathe("Capsule", p);
}

// Rim points are doubled so each copy takes its normal from one side: the first (0.5, -1) faces
// down, the second outward. The strip between the copies has no area.
Mesh cylinder() { return lathe("Cylinder", {{0, -1}, {0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {0.5f, 1}, {0, 1}}); }

Mesh cone() { return lathe("Cone", {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}); }

Mesh plane() {
    Mesh m;
    m.name = "Plane";
    addQuad(m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
    return m;
}

Mesh quad() {
    Mesh m;
    m.name = "Quad";
    addQuad(m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}
}  // namespace

Mesh makePrimitive(engine::PrimitiveShape shape) {
    switch (shape) {
        case engine::PrimitiveShape::Box: return box();
        case engine::PrimitiveShape::Sphere: return sphere();
        case engine::PrimitiveShape::Cylinder: return cylinder();
        case engine::PrimitiveShape::Capsule: return capsule();
        case engine::PrimitiveShape::Cone: return cone();
        case engine::PrimitiveShape::Plane: return plane();
        case engine::PrimitiveShape::Quad: return quad();
    }
    // Reached only by a value that matches no case, which gets a box.
    return box();
}

}  // namespace desktop
