#pragma once
// Draws the scene's mesh renderers and particles from the main camera: one directional light,
// distance fog, a sky gradient turned by the sky material's "_Rotation", and the curved world:
// every world vertex is bent sideways and downward by the CurvedWorldController's amounts,
// growing with the square of its distance ahead of the camera past the biases.
//
// Everything that shares a mesh and a texture is drawn in one instanced call: the frame's
// placements and colours go up in one instance buffer, opaque batches sorted by mesh and
// texture, transparent ones back to front. A renderer is left out only when its bounds lie
// wholly behind the camera or past the far plane. Opaque meshes are drawn front faces only.

#include <memory>
#include <unordered_map>
#include <vector>

#include "desktop/frame_report.h"
#include "desktop/gl_shader.h"
#include "desktop/gpu_mesh.h"
#include "desktop/texture_cache.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/runtime.h"

namespace desktop {

using engine::kBendScale;

// What the camera can see, for leaving out what it cannot: a box (centre and half size, in
// world space) is left out only when it lies wholly behind the camera, beyond the far plane or
// outside a side of the view, the sides widened by how far the world's bend can move the box.
class ViewVolume {
public:
    ViewVolume(const glm::mat4& viewProjection, engine::vec3 eye, engine::vec3 forward, float far, engine::vec4 bend);
    bool sees(engine::vec3 centre, engine::vec3 halfSize) const;
    float ahead(engine::vec3 point) const { return glm::dot(point - eye_, forward_); }

private:
    engine::vec4 sides_[4];  // left, right, bottom, top: inside where dot(xyz, p) + w >= 0
    engine::vec3 eye_, forward_;
    float far_;
    engine::vec4 bend_;  // XBend, YBend, XBias, YBias
};

class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    bool ready() const { return ready_; }
    void draw(engine::Runtime& runtime, int width, int height);
    const DrawCounts& lastCounts() const { return counts_; }

    // A mesh renderer placed for drawMeshes.
    struct MeshDraw {
        const engine::MeshRenderer* renderer;
        glm::mat4 model;
    };
    // Draws `draws` into the viewport set, lit as the world is and seen with `viewProjection` from
    // `eye`, without fog or the world's bend; `alpha` fades them. Counted with the last frame's draw.
    void drawMeshes(const std::vector<MeshDraw>& draws, const glm::mat4& viewProjection, engine::vec3 eye,
                    engine::vec3 forward, float alpha);
    // The bounds of what a renderer draws, in its object's space; false when there is nothing to draw.
    bool meshBounds(const engine::MeshRenderer& renderer, engine::vec3& min, engine::vec3& max);

private:
    struct Item {
        const GpuMesh* mesh;
        GLuint texture;
        float distance;     // of its centre ahead of the camera
        uint32_t instance;  // in instances_
        GLenum frontFace;   // the winding of its faces turned toward the camera
    };
    struct Batch {
        const GpuMesh* mesh;
        GLuint texture;
        uint32_t first, count;  // in sorted_
        float nearest;          // distance of its first copy
        GLenum frontFace;
    };
    struct Uniforms {
        GLint viewProjection, cameraPos, cameraForward, bend, bendScale, lightDir, fogColor, fogRange, texture;
    };
    // Builds the lit program and the primitive shapes on first use; false when they cannot be.
    bool prepareMeshes();
    const GpuMesh& meshFor(const engine::MeshRenderer& r);
    void drawSky(const engine::Camera& camera, const engine::Color& horizon);
    void collect(engine::Runtime& runtime, const ViewVolume& view);
    void addInstance(const GpuMesh& mesh, GLuint texture, const glm::mat4& model, engine::Color color, bool transparent,
                     const ViewVolume& view);
    // Orders the items' instances into sorted_ and cuts them into batches.
    void batch(std::vector<Item>& items, std::vector<Batch>& out);
    void drawBatches(const std::vector<Batch>& batches);
    void uploadInstances();
    // The lit program in use with the camera's uniforms; fog from `fogRange.x` to `.y` ahead.
    void useLit(const glm::mat4& viewProjection, engine::vec3 eye, engine::vec3 forward, engine::vec4 bend,
                engine::vec2 fogRange);

    TextureCache& textures_;
    GlShader lit_, sky_;
    Uniforms at_{};
    GLint skyTopAt_ = -1, skyHorizonAt_ = -1, skyRotationAt_ = -1;
    std::vector<GpuMesh> primitives_;
    std::unordered_map<const engine::Mesh*, std::pair<std::weak_ptr<engine::Mesh>, GpuMesh>> meshes_;
    std::vector<engine::MeshRenderer*> found_;
    std::vector<engine::ParticleSystem*> particles_;
    std::vector<Item> opaque_, transparent_;
    std::vector<Batch> opaqueBatches_, transparentBatches_;
    std::vector<MeshInstance> instances_, sorted_;
    engine::Ref<engine::CurvedWorldController> bend_;
    GLuint skyVao_ = 0, instanceBuffer_ = 0;
    GLsizeiptr instanceBytes_ = 0;  // the instance buffer's storage
    const GpuMesh* boundMesh_ = nullptr;
    GLuint boundTexture_ = 0;
    glm::mat4 view_{1};
    GLenum frontFace_ = GL_CCW;
    bool ready_ = false;
    bool meshesTried_ = false;
    DrawCounts counts_;
};

}  // namespace desktop
