#pragma once
// Draws the scene's mesh renderers and particles (as glowing sparks) from the main camera: one soft
// directional light, a haze that fades the distance into the sky (the camera's fog range), a sky
// gradient (the skybox material's colour over its "_HorizonColor") turned by its "_Rotation", and
// the curved world: every world vertex is bent sideways and downward by the
// CurvedWorldController's amounts, growing with the square of its distance ahead of the camera
// past the biases.
//
// Everything that shares a mesh and a texture is drawn in one instanced call: the frame's
// placements and colours go up in one instance buffer, opaque batches sorted by mesh and
// texture, transparent ones back to front. A renderer is left out only when its bounds lie
// wholly behind the camera or past the far plane. Opaque meshes are drawn front faces only.

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "desktop/detail_layers.h"
#include "desktop/frame_report.h"
#include "desktop/gl_shader.h"
#include "desktop/gpu_mesh.h"
#include "desktop/merged_copies.h"
#include "desktop/scene_shaders.h"
#include "desktop/texture_cache.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/blob_shadow.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/render/glow.h"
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

// The sky's colour overhead and at the horizon.
struct SkyColors {
    engine::Color top{0.33f, 0.55f, 0.92f, 1}, horizon{0.78f, 0.86f, 0.95f, 1};
};

// What stands between the camera and its subject: a box is in the way when it starts nearer
// than the subject ends, rises above the subject's feet (so the ground it runs on is never in
// the way), and crosses a line of sight from the camera to the subject's middle or a corner of it.
class SightLine {
public:
    SightLine() = default;  // no subject: nothing is in the way
    SightLine(const ViewVolume& view, engine::vec3 eye, engine::vec3 subjectMin, engine::vec3 subjectMax);
    bool blockedBy(engine::vec3 centre, engine::vec3 halfSize) const;
    // Takes the ground it stands on for the subject's feet.
    void standOn(float ground);

private:
    bool active_ = false;
    const ViewVolume* view_ = nullptr;
    engine::vec3 eye_{0};
    engine::vec3 targets_[9];
    float subjectFar_ = 0, subjectFeet_ = 0;
};

class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    bool ready() const { return ready_; }
    void draw(engine::Runtime& runtime, int width, int height);
    const DrawCounts& lastCounts() const { return counts_; }
    // Meshes sent to the driver so far.
    long long meshUploads() const { return meshUploads_; }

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
        int variant;        // of the lit program (kLitSources)
    };
    struct Batch {
        const GpuMesh* mesh;
        GLuint texture;
        uint32_t first, count;  // in sorted_
        float nearest;          // distance of its first copy
        GLenum frontFace;
        int variant;
        int merged = -1;        // the merged copies it draws instead (merged_), mesh and copies unused
    };
    // A variant of the lit program with its uniforms' locations.
    struct LitProgram {
        GlShader shader;
        GLint viewProjection, cameraPos, cameraForward, bend, bendScale, lightDir, sunColor, skyLight, groundLight,
            skyTop, skyHorizon, fogRange, texture, detail, detailShift;
        bool build(const char* name, const char* vertexSource, const char* fragmentSource);
    };
    struct SkyUniforms {
        GLint inverseViewProjection, cameraPos, top, horizon, rotation, cells;
    };
    // The lit program's variant for a mesh drawn with a texture, with ground detail or without.
    int variantFor(const GpuMesh& mesh, GLuint texture, bool detail) const;
    // Builds the lit program and the primitive shapes on first use; false when they cannot be.
    bool prepareMeshes();
    const GpuMesh& meshFor(const engine::MeshRenderer& r);
    void drawSky(const engine::Camera& camera, const glm::mat4& viewProjection, engine::vec3 cameraPos);
    // The line from the camera to its subject, from the world boxes of the subject's meshes
    // (kept in subjectParts_, which are never in their own way).
    SightLine sightLineFor(const engine::Camera& camera, const ViewVolume& view);
    void collect(engine::Runtime& runtime, const ViewVolume& view, const SightLine& sight);
    // The shadows under the objects that cast one, the halos of those that glow and the sparks of
    // the particles, all of one quad and one soft disc texture.
    void collectOverlays(engine::Runtime& runtime, const ViewVolume& view, const glm::mat3& cameraAxes);
    // The world box of a mesh placed by `model`; false when the camera cannot see it.
    bool placeInView(const GpuMesh& mesh, const glm::mat4& model, const ViewVolume& view, engine::vec3& centre,
                     engine::vec3& half) const;
    void addInstance(const GpuMesh& mesh, GLuint texture, const glm::mat4& model, engine::Color color,
                     std::vector<Item>& into, const ViewVolume& view, glm::vec4 surface = {1, 1, 0, -1});
    // Orders the items' instances into sorted_ and cuts them into batches.
    void batch(std::vector<Item>& items, std::vector<Batch>& out);
    // The opaque batches of one or two copies of a small mesh coloured per vertex, merged into
    // one batch per texture they share.
    void mergeSmallCopies();
    void drawBatches(const std::vector<Batch>& batches);
    void uploadInstances();
    // The lit programs given the camera's uniforms, the first in use; fog from `fogRange.x` to
    // `.y` ahead.
    void useLit(const glm::mat4& viewProjection, engine::vec3 eye, engine::vec3 forward, engine::vec4 bend,
                engine::vec2 fogRange, const SkyColors& sky);

    TextureCache& textures_;
    LitProgram lit_[4]{};
    GlShader sky_;
    int variantInUse_ = 0;
    SkyUniforms skyAt_{-1, -1, -1, -1, -1, -1};
    std::vector<GpuMesh> primitives_;
    std::unordered_map<const engine::Mesh*, std::pair<std::weak_ptr<engine::Mesh>, GpuMesh>> meshes_;
    std::vector<engine::MeshRenderer*> found_;
    std::vector<engine::ParticleSystem*> particles_;
    std::vector<engine::MeshRenderer*> subjectParts_;
    std::vector<engine::BlobShadow*> shadows_;
    std::vector<engine::Glow*> glows_;
    engine::TextureHandle softDisc_;
    DetailLayers details_;
    // How far each detail layer has drifted this frame, in its repeats.
    std::array<glm::vec2, kDetailShiftLayers> detailShift_{};
    std::vector<Item> opaque_, transparent_, overlays_;
    std::vector<Batch> opaqueBatches_, transparentBatches_, overlayBatches_;
    std::vector<MeshInstance> instances_, sorted_;
    static constexpr int kMergedTextures = 4;
    std::unique_ptr<MergedCopies> merged_[kMergedTextures];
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
    long long meshUploads_ = 0;
};

}  // namespace desktop
