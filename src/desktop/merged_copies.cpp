#include "desktop/merged_copies.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace desktop {
namespace {
// Position, normal, texture coordinate, colour and surface.
constexpr int kFloats = 3 + 3 + 2 + 4 + 4;
constexpr GLuint kModelAt = 3, kColorAt = 7, kSurfaceAt = 8;

// A buffer's storage made anew, at least `bytes` long, so the driver need not wait for the last
// frame's draws from it; then the data.
void stream(GLenum target, GLsizeiptr& storage, const void* data, GLsizeiptr bytes) {
    if (bytes > storage) storage = std::max(bytes, storage * 2);
    glBufferData(target, storage, nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, bytes, data);
}
}  // namespace

MergedCopies::MergedCopies() {
    vertices_.reserve(size_t(kFloats) * 8192);
    indices_.reserve(3 * 8192);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const GLsizei stride = kFloats * sizeof(float);
    const GLuint perVertex[] = {0, 1, 2, kColorAt, kSurfaceAt};
    const GLint sizes[] = {3, 3, 2, 4, 4};
    size_t offset = 0;
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(perVertex[i]);
        glVertexAttribPointer(perVertex[i], sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += size_t(sizes[i]) * sizeof(float);
    }
    // The placement is in the vertices already: the model matrix's attributes keep the identity
    // given at each draw (an attribute without an array reads the value last set).
    for (GLuint column = 0; column < 4; ++column) glDisableVertexAttribArray(kModelAt + column);
    glBindVertexArray(0);
}

MergedCopies::~MergedCopies() {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void MergedCopies::clear() {
    vertices_.clear();
    indices_.clear();
}

void MergedCopies::add(const GpuMesh& mesh, const MeshInstance& copy) {
    const std::vector<float>& source = mesh.keptVertices();
    const std::vector<uint32_t>& triangles = mesh.keptIndices();
    if (source.empty() || triangles.empty()) return;
    const glm::mat3 axes(copy.model);
    // The cofactor matrix turns normals as the inverse transpose does, up to its determinant's
    // sign, as the lit program does for an instance.
    const glm::mat3 cofactor(glm::cross(axes[1], axes[2]), glm::cross(axes[2], axes[0]), glm::cross(axes[0], axes[1]));
    const float det = glm::dot(axes[0], cofactor[0]);
    const float sign = det < 0 ? -1.0f : 1.0f;
    const auto base = uint32_t(vertices_.size() / kFloats);
    for (size_t v = 0; v + GpuMesh::kVertexFloats <= source.size(); v += GpuMesh::kVertexFloats) {
        const glm::vec4 p = copy.model * glm::vec4(source[v], source[v + 1], source[v + 2], 1);
        glm::vec3 n = cofactor * glm::vec3(source[v + 3], source[v + 4], source[v + 5]) * sign;
        n = glm::dot(n, n) > 1e-20f ? glm::normalize(n) : glm::vec3(0, 1, 0);
        vertices_.insert(vertices_.end(), {p.x, p.y, p.z, n.x, n.y, n.z, source[v + 6], source[v + 7], copy.color.r,
                                           copy.color.g, copy.color.b, copy.color.a, copy.surface.x, copy.surface.y,
                                           copy.surface.z, copy.surface.w});
    }
    // A mirrored copy's triangles turn the other way round in world space: wound back.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = base + triangles[t], b = base + triangles[t + 1], c = base + triangles[t + 2];
        indices_.insert(indices_.end(), {a, det < 0 ? c : b, det < 0 ? b : c});
    }
}

void MergedCopies::draw() {
    if (indices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    stream(GL_ARRAY_BUFFER, vertexBytes_, vertices_.data(), GLsizeiptr(vertices_.size() * sizeof(float)));
    stream(GL_ELEMENT_ARRAY_BUFFER, indexBytes_, indices_.data(), GLsizeiptr(indices_.size() * sizeof(uint32_t)));
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4f(kModelAt + column, column == 0, column == 1, column == 2, column == 3);
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace desktop
