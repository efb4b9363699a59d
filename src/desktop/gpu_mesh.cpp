/*
 * Packs a mesh into one interleaved vertex buffer and an index buffer, records their layout in a
 * vertex array, and draws instanced copies. upload sets up the per-vertex attributes, while
 * drawInstances points the per-instance ones at the caller's buffer for each draw. The object owns
 * its three GL names; 0 means none, and a move hands them over so that a single object deletes
 * them.
 */
#include "desktop/gpu_mesh.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace desktop {
namespace {
// A mat4 attribute takes four locations, so the model fills 3 to 6 and the colour follows at 7.
constexpr GLuint kModelAt = 3, kColorAt = 7, kSurfaceAt = 8;
}

// The source's names become 0, so its destructor deletes nothing that is now held here.
GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)), vbo_(std::exchange(other.vbo_, 0)), ebo_(std::exchange(other.ebo_, 0)),
      count_(std::exchange(other.count_, 0)), flatUv_(other.flatUv_), boundsMin_(other.boundsMin_), boundsMax_(other.boundsMax_),
      keptVertices_(std::move(other.keptVertices_)), keptIndices_(std::move(other.keptIndices_)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    // Without this check, self-assignment would release the very buffers it is about to take.
    if (this != &other) {
        release();
        vao_ = std::exchange(other.vao_, 0);
        vbo_ = std::exchange(other.vbo_, 0);
        ebo_ = std::exchange(other.ebo_, 0);
        count_ = std::exchange(other.count_, 0);
        flatUv_ = other.flatUv_;
        boundsMin_ = other.boundsMin_;
        boundsMax_ = other.boundsMax_;
        keptVertices_ = std::move(other.keptVertices_);
        keptIndices_ = std::move(other.keptIndices_);
    }
    return *this;
}

GpuMesh::~GpuMesh() { release(); }

void GpuMesh::release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    vao_ = vbo_ = ebo_ = 0;
    count_ = 0;
    flatUv_ = false;
    boundsMin_ = boundsMax_ = engine::vec3(0);
    keptVertices_.clear();
    keptIndices_.clear();
}

// Releasing first means a mesh that is invalid or has no triangles leaves this object empty, with
// nothing to draw.
void GpuMesh::upload(const engine::Mesh& mesh) {
    release();
    if (!mesh.validate() || mesh.triangles.empty()) return;
    mesh.bounds(boundsMin_, boundsMax_);
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * kVertexFloats);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const engine::vec3 p = mesh.vertices[i];
        // A mesh without normals gets straight up for all its vertices.
        const engine::vec3 n = mesh.normals.empty() ? engine::vec3(0, 1, 0) : mesh.normals[i];
        const engine::vec2 t = mesh.uv.empty() ? engine::vec2(0) : mesh.uv[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound by now and unbound before another
    // element buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.triangles.size() * sizeof(uint32_t)), mesh.triangles.data(),
                 GL_STATIC_DRAW);
    // 32 bytes a vertex: normals start at byte 12, texture coordinates at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Divisor 1 steps these once per copy instead of per vertex; their pointers wait for
    // drawInstances.
    for (GLuint at = kModelAt; at <= kSurfaceAt; ++at) {
        glEnableVertexAttribArray(at);
        glVertexAttribDivisor(at, 1);
    }
    glBindVertexArray(0);
    count_ = GLsizei(mesh.triangles.size());
    if (mesh.vertices.size() <= kKeptVertices) {
        // glBufferData has already copied the data, so the vector can be moved.
        keptVertices_ = std::move(data);
        keptIndices_ = mesh.triangles;
    }
    flatUv_ = true;
    const auto uvAt = [&](uint32_t i) { return mesh.uv.empty() ? engine::vec2(0) : mesh.uv[i]; };
    // One triangle with differing corners ends the search; a mesh without uv stays flat.
    for (size_t t = 0; t + 2 < mesh.triangles.size() && flatUv_; t += 3) {
        const engine::vec2 a = uvAt(mesh.triangles[t]);
        flatUv_ = a == uvAt(mesh.triangles[t + 1]) && a == uvAt(mesh.triangles[t + 2]);
    }
}

void GpuMesh::drawInstances(GLuint instanceBuffer, size_t first, GLsizei count) const {
    if (!count_ || count <= 0) return;
    // Pointing the instance attributes at the first record stands in for a base instance,
    // which OpenGL 3.3 does not have.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = GLsizei(sizeof(MeshInstance));
    const size_t base = first * sizeof(MeshInstance);
    // With first at 2, column 3 is read from two strides plus 48 bytes into the buffer.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModelAt + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(kColorAt, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(kSurfaceAt, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, surface)));
    glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace desktop
