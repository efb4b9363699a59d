#pragma once
// A mesh uploaded to the GPU: positions, normals and texture coordinates, drawn as triangles.

#include <epoxy/gl.h>

#include "platform/engine/render/mesh.h"

namespace desktop {

class GpuMesh {
public:
    GpuMesh() = default;
    explicit GpuMesh(const engine::Mesh& mesh) { upload(mesh); }
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    ~GpuMesh();

    void upload(const engine::Mesh& mesh);
    void draw() const;
    bool empty() const { return count_ == 0; }

private:
    void release();
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
};

}  // namespace desktop
