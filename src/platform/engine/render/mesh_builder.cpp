/*
 * Turns simple shapes into vertices and triangles appended to one mesh. Each shape works in its
 * own coordinates and hands its points to vertex(), which applies the current placement and
 * texture coordinate and returns an index; triangle() and quad() then join those indices. Since
 * triangle() reads the stored positions and normals to choose the winding, vertices must be added
 * before the faces that use them. Cylinders and cones are lofts of two rings.
 */
#include "platform/engine/render/mesh_builder.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// The fallback also covers a NaN length, which fails the comparison.
vec3 safeNormalize(vec3 v, vec3 fallback = vec3(0, 1, 0)) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : fallback;
}
}  // namespace

// Replaces the placement instead of adding to it, and affects only parts added afterwards. Points
// are scaled first, then rotated, then moved.
MeshBuilder& MeshBuilder::at(vec3 offset, quat rotation, vec3 scale) {
    offset_ = offset, rotation_ = rotation, scale_ = scale;
    return *this;
}

MeshBuilder& MeshBuilder::uv(vec2 coordinate) {
    uv_ = coordinate;
    return *this;
}

// Adds to all three arrays together, so normals and uv stay one per vertex. With scale (2, 1, 1) a
// normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised, so no component of the scale may
// be 0.
uint32_t MeshBuilder::vertex(vec3 position, vec3 normal) {
    mesh_.vertices.push_back(offset_ + rotation_ * (position * scale_));
    // Normals of a scaled shape scale by the inverse.
    mesh_.normals.push_back(safeNormalize(rotation_ * (normal / scale_)));
    mesh_.uv.push_back(uv_);
    return uint32_t(mesh_.vertices.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    // Wound counter-clockwise seen from the side its normals face, the side that is drawn.
    const std::vector<vec3>& p = mesh_.vertices;
    const vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    const vec3 normal = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    // Callers can therefore give corners in either order, and a mirroring scale still comes out
    // right. For corners (0,0,0), (1,0,0), (0,1,0) the face points along +z; with normals along -z
    // the last two are swapped.
    if (glm::dot(face, normal) < 0) std::swap(b, c);
    mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
}

// The corners must follow each other round the edge, since both triangles share the diagonal from
// a to c.
void MeshBuilder::quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

// Lays rows of vertices from the +y pole down to the -y pole. rings and segments must be at least
// 1 and the radii nonzero, since all are divided by.
MeshBuilder& MeshBuilder::ellipsoid(vec3 center, vec3 radii, int rings, int segments) {
    const auto first = uint32_t(mesh_.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * float(r) / float(rings);
        // The last column repeats the first one's position, so a row has segments + 1 vertices and
        // the faces need no wrap-around. The defaults give 9 rows of 13, 117 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * float(s) / float(segments);
            const vec3 unit(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            // Dividing by the radii gives the true surface normal of a stretched sphere; the unit
            // direction alone would be right only for equal radii.
            vertex(center + unit * radii, unit / radii);
        }
    }
    const auto row = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 12 segments a row is 13 long, so r = 1, s = 2 is first + 15 and the vertex in
            // the next row is first + 28.
            const uint32_t i = first + uint32_t(r) * row + uint32_t(s);
            quad(i, i + row, i + row + 1, i + 1);
        }
    return *this;
}

MeshBuilder& MeshBuilder::loft(const std::vector<Ring>& rings, int segments, float twist) {
    // A single ring has no direction to follow, so the mesh is left as it was.
    if (rings.size() < 2) return *this;
    // One reference direction for the whole tube keeps its cross-sections from flipping.
    const vec3 overall = safeNormalize(rings.back().center - rings.front().center, vec3(0, 0, 1));
    // The reference must not run along the tube, or the cross product that gives the side
    // direction would vanish; a mostly upright tube therefore takes z instead of y.
    const vec3 reference = std::fabs(overall.y) > 0.8f ? vec3(0, 0, 1) : vec3(0, 1, 0);
    const auto first = uint32_t(mesh_.vertices.size());
    const auto row = uint32_t(segments + 1);
    std::vector<vec3> tangents(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        // The direction at a ring runs from the ring before to the ring after; at the ends the
        // ring itself takes the missing neighbour's place.
        const vec3 prev = rings[i == 0 ? 0 : i - 1].center, next = rings[i + 1 < rings.size() ? i + 1 : i].center;
        tangents[i] = safeNormalize(next - prev, overall);
        const vec3 side = safeNormalize(glm::cross(reference, tangents[i]), vec3(1, 0, 0));
        const vec3 up = glm::cross(tangents[i], side);
        // Grows evenly from the first ring to the last: a twist of 90 over 4 rings gives 0, 30, 60
        // and 90 degrees.
        const float turn = glm::radians(twist) * float(i) / float(rings.size() - 1);
        // Only the normals use these limits, so a ring of zero width, such as a cone's tip, does
        // not divide by zero while its position stays exact.
        const float across = std::max(rings[i].across, 1e-4f), high = std::max(rings[i].up, 1e-4f);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * float(s) / float(segments) + turn;
            const float c = std::cos(a), sn = std::sin(a);
            vertex(rings[i].center + side * (c * rings[i].across) + up * (sn * rings[i].up),
                   side * (c / across) + up * (sn / high));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t i = first + uint32_t(r) * row + uint32_t(s);
            quad(i, i + row, i + row + 1, i + 1);
        }
    // Close both ends with a fan round the end centres.
    for (const size_t end : {size_t(0), rings.size() - 1}) {
        const vec3 outward = end == 0 ? -tangents.front() : tangents.back();
        // The fan reuses the tube's rim vertices, whose normals point sideways, so this centre
        // normal is what decides the winding of the cap.
        const uint32_t middle = vertex(rings[end].center, outward);
        const uint32_t ring = first + uint32_t(end) * row;
        for (int s = 0; s < segments; ++s)
            triangle(middle, ring + uint32_t(s), ring + uint32_t(s) + 1);
    }
    return *this;
}

// Each face gets four vertices of its own, 24 in all, because corners shared between faces would
// need one normal for three directions.
MeshBuilder& MeshBuilder::box(vec3 center, vec3 size) {
    const vec3 h = size * 0.5f;
    const vec3 axes[3] = {vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const vec3 n = axes[axis] * sign;
            // The next two axes in turn span the face: for y they are z and x.
            const vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            const vec3 c = center + n * h;
            const vec3 du = u * h, dv = v * h;
            // The arguments may be evaluated in any order; that changes only the vertex numbering,
            // as each call returns its own corner's index.
            quad(vertex(c - du - dv, n), vertex(c + du - dv, n), vertex(c + du + dv, n), vertex(c - du + dv, n));
        }
    return *this;
}

MeshBuilder& MeshBuilder::panel(vec3 center, vec3 normal, vec2 size) {
    const vec3 n = safeNormalize(normal);
    // The cross product with y vanishes for a normal along y, so x is used there. For a normal of
    // +z, u is +x and v is +y, making size.x the width and size.y the height.
    const vec3 u = std::fabs(n.y) > 0.9f ? vec3(1, 0, 0) : safeNormalize(glm::cross(vec3(0, 1, 0), n));
    const vec3 v = glm::cross(n, u);
    const vec3 du = u * (size.x / 2), dv = v * (size.y / 2);
    quad(vertex(center - du - dv, n), vertex(center + du - dv, n), vertex(center + du + dv, n), vertex(center - du + dv, n));
    return *this;
}

MeshBuilder& MeshBuilder::cylinder(vec3 base, float radius, float height, int segments) {
    return loft({{base, radius, radius}, {base + vec3(0, height, 0), radius, radius}}, segments);
}

// The tip is a ring of zero width: its vertices share one point but keep separate normals, so
// shading runs smoothly round the side.
MeshBuilder& MeshBuilder::cone(vec3 base, float radius, float height, int segments) {
    return loft({{base, radius, radius}, {base + vec3(0, height, 0), 0, 0}}, segments);
}

// Sweeps a circle of vertices from +x towards +y. With radius 1 and tube 0.2 the outer edge lies
// at 1.2 and the inner at 0.8. No caps are added, so an arc below 360 leaves both tube ends open.
MeshBuilder& MeshBuilder::torus(vec3 center, float radius, float tube, float arc, int segments, int sides) {
    const auto first = uint32_t(mesh_.vertices.size());
    const auto row = uint32_t(sides + 1);
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::radians(arc) * float(s) / float(segments);
        const vec3 out(std::cos(a), std::sin(a), 0);
        for (int k = 0; k <= sides; ++k) {
            const float b = 2 * kPi * float(k) / float(sides);
            const vec3 n = out * std::cos(b) + vec3(0, 0, std::sin(b));
            vertex(center + out * radius + n * tube, n);
        }
    }
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) {
            const uint32_t i = first + uint32_t(s) * row + uint32_t(k);
            quad(i, i + row, i + row + 1, i + 1);
        }
    return *this;
}

// Adds two caps and a wall for each edge. The outline is relative to center, and each cap is a fan
// from there, so every edge must be visible from that point. Fewer than 3 points add nothing.
MeshBuilder& MeshBuilder::prism(vec3 center, const std::vector<vec2>& outline, float depth) {
    const size_t n = outline.size();
    if (n < 3) return *this;
    for (const float side : {-1.0f, 1.0f}) {
        const vec3 normal(0, 0, side);
        const uint32_t middle = vertex(center + normal * (depth / 2), normal);
        const auto first = uint32_t(mesh_.vertices.size());
        for (const vec2 p : outline) vertex(center + vec3(p, side * depth / 2), normal);
        for (size_t i = 0; i < n; ++i)
            triangle(middle, first + uint32_t(i), first + uint32_t((i + 1) % n));
    }
    for (size_t i = 0; i < n; ++i) {
        const vec2 a = outline[i], b = outline[(i + 1) % n];
        // Points outward only when the outline runs counter-clockwise: from (1, 0) to (0, 1) it
        // gives (1, 1) before normalising. triangle() follows this normal, so a clockwise outline
        // would turn the walls inward.
        const vec3 normal = safeNormalize(vec3(b.y - a.y, a.x - b.x, 0));
        const float h = depth / 2;
        quad(vertex(center + vec3(a, -h), normal), vertex(center + vec3(b, -h), normal), vertex(center + vec3(b, h), normal),
             vertex(center + vec3(a, h), normal));
    }
    return *this;
}

// Copies the mesh, so the builder can go on adding parts without changing meshes it has already
// handed out.
MeshHandle MeshBuilder::build() const { return std::make_shared<Mesh>(mesh_); }

}  // namespace engine
