#pragma once
// Copies of different small meshes that share a texture, put into world space on the CPU and
// drawn in one call: the runner's parts and the hurdles are each drawn once or twice a frame, and
// a call apiece would spend the frame's draw calls on them. Each copy keeps its own colour and
// surface, and a mirrored copy keeps its faces turned outward.

#include <epoxy/gl.h>

#include <vector>

#include "desktop/gpu_mesh.h"

namespace desktop {

class MergedCopies {
public:
    MergedCopies();
    ~MergedCopies();
    MergedCopies(const MergedCopies&) = delete;
    MergedCopies& operator=(const MergedCopies&) = delete;

    void clear();
    // Adds a copy of a mesh that keeps its vertices (GpuMesh::keepsVertices).
    void add(const GpuMesh& mesh, const MeshInstance& copy);
    bool empty() const { return indices_.empty(); }
    // Sends what was added to the driver and draws it, faces wound counter-clockwise in world space.
    void draw();

private:
    std::vector<float> vertices_;  // kFloats a vertex, as the lit program reads them
    std::vector<uint32_t> indices_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizeiptr vertexBytes_ = 0, indexBytes_ = 0;  // the buffers' storage
};

}  // namespace desktop
