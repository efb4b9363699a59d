#pragma once
// Draws the scene's mesh renderers from the main camera: one directional light, distance fog,
// a sky gradient turned by the sky material's "_Rotation", and the curved world: every world
// vertex is bent sideways and downward by the CurvedWorldController's amounts, growing with
// the square of its distance ahead of the camera past the biases.

#include <memory>
#include <unordered_map>
#include <vector>

#include "desktop/gl_shader.h"
#include "desktop/gpu_mesh.h"
#include "desktop/texture_cache.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/runtime.h"

namespace desktop {

// How strongly a bend amount of 1 bends a vertex 1 unit past its bias (units per unit²).
inline constexpr float kBendScale = 0.001f;

class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    bool ready() const { return ready_; }
    void draw(engine::Runtime& runtime, int width, int height);
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct Item {
        const engine::MeshRenderer* renderer;
        float distance;
    };
    const GpuMesh& meshFor(const engine::MeshRenderer& r);
    void drawSky(const engine::Camera& camera, const engine::Color& horizon);
    // Each live particle as a small cube of its colour.
    void drawParticles(engine::Runtime& runtime, GLint modelAt, GLint normalAt, GLint colorAt);

    TextureCache& textures_;
    GlShader lit_, sky_;
    std::vector<GpuMesh> primitives_;
    std::unordered_map<const engine::Mesh*, std::pair<std::weak_ptr<engine::Mesh>, GpuMesh>> meshes_;
    std::vector<engine::MeshRenderer*> found_;
    std::vector<engine::ParticleSystem*> particles_;
    std::vector<Item> opaque_, transparent_;
    engine::Ref<engine::CurvedWorldController> bend_;
    GLuint skyVao_ = 0;
    bool ready_ = false;
    int drawCalls_ = 0;
};

}  // namespace desktop
