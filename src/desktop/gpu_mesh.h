#pragma once
// A mesh uploaded to the GPU: positions, normals and texture coordinates, drawn as triangles,
// many copies in one call. Each copy's placement and colour come from an instance buffer of
// MeshInstance records.

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>

#include <vector>

#include "platform/engine/render/color.h"
#include "platform/engine/render/mesh.h"

namespace desktop {

// One drawn copy of a mesh, as the vertex shader reads it (attribute locations 3–6: the model
// matrix's columns, 7: the colour, 8: the surface).
struct MeshInstance {
    glm::mat4 model;
    engine::Color color;
    // x, y: how often the textures repeat across the mesh's u and v; z: 0 lit, 1 unlit and
    // fading out with distance instead of into the haze (a shadow), 2 the same but adding its
    // light (a glow); w: the layer of its ground detail, -1 for none.
    glm::vec4 surface{1, 1, 0, -1};
};

class GpuMesh {
public:
    // Floats a vertex: position, normal, texture coordinate.
    static constexpr size_t kVertexFloats = 8;
    // A mesh of at most this many vertices keeps them on the CPU too, to be drawn merged with others.
    static constexpr size_t kKeptVertices = 1024;

    GpuMesh() = default;
    explicit GpuMesh(const engine::Mesh& mesh) { upload(mesh); }
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    ~GpuMesh();

    void upload(const engine::Mesh& mesh);
    bool empty() const { return count_ == 0; }
    // Whether each triangle has one texture coordinate at all its corners (a model coloured from
    // a palette): its texture then reads the same texel all over the triangle.
    bool flatUv() const { return flatUv_; }
    // The mesh's bounds in its own space (zero for an empty mesh).
    engine::vec3 boundsMin() const { return boundsMin_; }
    engine::vec3 boundsMax() const { return boundsMax_; }
    // The vertices (kVertexFloats each) and triangles of a small mesh; empty for a larger one.
    bool keepsVertices() const { return !keptIndices_.empty(); }
    const std::vector<float>& keptVertices() const { return keptVertices_; }
    const std::vector<uint32_t>& keptIndices() const { return keptIndices_; }

    // Binds the vertex array (a state change the caller counts).
    void bind() const { glBindVertexArray(vao_); }
    // Draws `count` copies from the bound instance buffer, starting at record `first`; the mesh
    // must be bound.
    void drawInstances(GLuint instanceBuffer, size_t first, GLsizei count) const;

private:
    void release();
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
    bool flatUv_ = false;
    engine::vec3 boundsMin_{0}, boundsMax_{0};
    std::vector<float> keptVertices_;
    std::vector<uint32_t> keptIndices_;
};

}  // namespace desktop
