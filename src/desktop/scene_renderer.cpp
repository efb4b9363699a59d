/*
 * Draws one frame of the scene with OpenGL. draw() clears the viewport, then turns the renderers,
 * shadows, halos and particles in view into items that point into instances_. batch() copies those
 * instances into sorted_ in drawing order and cuts them into runs that share one draw call; the
 * lit uniforms and the instance buffer are then set up once, and opaque batches, sky, overlays and
 * transparent batches follow in that order. The bound mesh, texture, program variant and winding
 * are remembered in members so repeated GL calls are skipped, and code that changes that GL state
 * elsewhere must keep them true. drawMeshes() reuses the same buffers, so it belongs after draw().
 */
#include "desktop/scene_renderer.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/front_face.h"
#include "desktop/primitive_meshes.h"
#include "desktop/scene_shaders.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"

namespace desktop {
namespace {

const engine::vec3 kLightDir = glm::normalize(engine::vec3(-0.35f, -1.0f, 0.45f));
const engine::vec3 kSunColor{0.78f, 0.74f, 0.66f};
const engine::vec3 kGroundLight{0.30f, 0.27f, 0.24f};

// A white disc whose alpha falls off smoothly from its centre to its rim.
engine::TextureHandle makeSoftDisc() {
    constexpr int kSize = 64;
    auto disc = engine::Texture2D::create(kSize, kSize);
    disc->setName("SoftDisc");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The half pixel samples each pixel at its middle, which maps the 64 columns and rows
            // evenly onto -1 to 1 and keeps the disc symmetric.
            const float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
            // The corners lie outside the unit circle, where the difference is negative. Without
            // the clamp, squaring it would make them visible again: at a corner, 1 - 1.94 = -0.94
            // would give an alpha of 0.88. Halfway to the rim the fall is 0.75 and the alpha 0.56.
            const float fall = std::max(0.f, 1 - (dx * dx + dy * dy));
            disc->setPixel(x, y, {1, 1, 1, fall * fall});
        }
    disc->apply();
    return disc;
}

// The sky's two colours: the skybox material's main colour over its "_HorizonColor".
SkyColors skyColorsOf(const engine::Camera& camera) {
    SkyColors sky;
    // Both colours are the background, so the haze, which fades toward these colours, ends in the
    // same flat colour the screen was cleared to.
    if (camera.clearFlags == engine::CameraClear::SolidColor) return {camera.backgroundColor, camera.backgroundColor};
    // Without a skybox to read, the default colours of SkyColors stand.
    if (camera.clearFlags != engine::CameraClear::Skybox || !camera.skybox) return sky;
    sky.top = camera.skybox->color();
    if (camera.skybox->hasColor("_HorizonColor")) sky.horizon = camera.skybox->getColor("_HorizonColor");
    return sky;
}

// Where the haze begins and where it has hidden everything.
engine::vec2 fogRangeOf(const engine::Camera& camera) {
    // A fog range counts only when its end lies past its start. The end is held to the far plane,
    // because it also serves as the distance beyond which objects are left out.
    if (camera.fogEnd > camera.fogStart) return {camera.fogStart, std::min(camera.fogEnd, camera.farClipPlane)};
    // With no usable range the haze follows the far plane: for a far plane at 100 it runs from 35
    // to 90.
    return {camera.farClipPlane * 0.35f, camera.farClipPlane * 0.9f};
}

}  // namespace

// Takes the four side planes straight from the view-projection matrix. A point is inside when -w
// <= x <= w and -w <= y <= w in clip space, so each plane is the matrix's fourth row plus or minus
// its first or second. The planes are left unnormalised, which is enough because sees() looks only
// at the sign. Near and far are tested along the forward direction instead.
ViewVolume::ViewVolume(const glm::mat4& m, engine::vec3 eye, engine::vec3 forward, float far, engine::vec4 bend)
    : eye_(eye), forward_(forward), far_(far), bend_(bend) {
    // glm stores matrices by column, so m[c][r] with r fixed gathers a row.
    const engine::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
        row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    sides_[0] = row3 + row0;
    sides_[1] = row3 - row0;
    sides_[2] = row3 + row1;
    sides_[3] = row3 - row1;
}

// Tests the box against each limit by its reach, which is its half size projected on the limit's
// direction. A box that touches the inside of every limit is kept, so some boxes near the view's
// corners pass although nothing of them shows; the error is only ever on the side of drawing.
bool ViewVolume::sees(engine::vec3 centre, engine::vec3 halfSize) const {
    const float ahead = glm::dot(centre - eye_, forward_);
    const float reach = glm::dot(halfSize, glm::abs(forward_));
    // A box whose centre is 1 behind the eye but which reaches 2 forward is still kept, since -1 +
    // 2 is not below zero.
    if (ahead + reach < 0 || ahead - reach > far_) return false;
    // The bend moves a vertex sideways and down by up to this much at the box's far end.
    const float bx = std::max(0.0f, ahead + reach - bend_.z), by = std::max(0.0f, ahead + reach - bend_.w);
    // The box is grown both ways instead of being moved, so the bend's sign does not matter. With
    // an x bias of 10 and a far end 30 ahead, the growth in x is 20 * 20 = 400 times the bend and
    // kBendScale.
    const engine::vec3 widened =
        halfSize + engine::vec3(std::abs(bend_.x) * bx * bx, std::abs(bend_.y) * by * by, 0) * kBendScale;
    for (const engine::vec4& p : sides_) {
        const engine::vec3 n(p);
        if (glm::dot(n, centre) + p.w + glm::dot(glm::abs(n), widened) < 0) return false;
    }
    return true;
}

// Prepares nine points to look at, eight near the corners and one in the middle. The view is kept
// as a pointer, so it must outlive this object; draw() uses both within a single frame.
SightLine::SightLine(const ViewVolume& view, engine::vec3 eye, engine::vec3 subjectMin, engine::vec3 subjectMax)
    : active_(true), view_(&view), eye_(eye) {
    const engine::vec3 centre = (subjectMin + subjectMax) * 0.5f, half = (subjectMax - subjectMin) * 0.5f;
    // The corners a little inside the box, so a line of sight meets the subject, not its edge.
    for (int corner = 0; corner < 8; ++corner)
        targets_[corner] =
            centre + 0.8f * half * engine::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
    targets_[8] = centre;
    // The half diagonal is the most the box can extend in any direction, so this is never nearer
    // than the subject's true far end.
    subjectFar_ = view.ahead(centre) + glm::length(half);
    subjectFeet_ = subjectMin.y;
}

// Replaces the bottom of the subject's box, which would rise with a jump and let the ground count
// as an obstacle.
void SightLine::standOn(float ground) { subjectFeet_ = ground; }

// Runs two cheap rejections first, then a segment test against the box for each target. One
// blocked line is enough, so a box hiding just a corner of the subject counts as in the way.
bool SightLine::blockedBy(engine::vec3 centre, engine::vec3 half) const {
    // A box must rise at least 0.1 above the feet to count, which leaves room for slightly uneven
    // ground.
    if (!active_ || centre.y + half.y < subjectFeet_ + 0.1f) return false;
    if (view_->ahead(centre) - glm::length(half) > subjectFar_) return false;
    const engine::vec3 low = centre - half, high = centre + half;
    for (const engine::vec3& target : targets_) {
        // Where the segment from the eye to the target enters and leaves the box, slab by slab.
        const engine::vec3 d = target - eye_;
        // 0 is the eye and 1 the target, so starting from this range ignores boxes behind the eye
        // or beyond the target. With the eye at 0, the target at 10 and a box from 4 to 6 on one
        // axis, the range shrinks to 0.4 to 0.6.
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3 && enter <= leave; ++axis) {
            // A line parallel to the slab never crosses its faces, and dividing by so small a step
            // would give useless numbers. The eye is either within the slab, which sets no limit,
            // or outside it, which rules out a hit: leave = -1 ends the loop and fails the test
            // below.
            if (std::abs(d[axis]) < 1e-6f) {
                if (eye_[axis] < low[axis] || eye_[axis] > high[axis]) leave = -1;
                continue;
            }
            float t0 = (low[axis] - eye_[axis]) / d[axis], t1 = (high[axis] - eye_[axis]) / d[axis];
            // When the line runs toward lower coordinates it meets the high face first, so the two
            // are put in order.
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        if (enter <= leave) return true;
    }
    return false;
}

// Needs a current GL context. Only the sky program is built here; ready_ stays false if that
// fails, and draw() then does no more than clear the screen. The lit programs and shapes wait for
// prepareMeshes().
SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {
    ready_ = sky_.build("sky", kSkyVertexShader, kSkyFragmentShader);
    skyAt_ = {sky_.uniform("uInverseViewProjection"), sky_.uniform("uCameraPos"), sky_.uniform("uSkyTop"),
              sky_.uniform("uSkyHorizon"),           sky_.uniform("uRotation"),  sky_.uniform("uCells")};
    // No attributes are ever set on this vertex array. It is there because a core profile draws
    // only with one bound, even when the shader makes its vertices from their numbers.
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceBuffer_);
    found_.reserve(4096);
    opaque_.reserve(4096);
    transparent_.reserve(256);
    opaqueBatches_.reserve(64);
    transparentBatches_.reserve(256);
    instances_.reserve(4096);
    sorted_.reserve(4096);
}

bool SceneRenderer::LitProgram::build(const char* name, const char* vertexSource, const char* fragmentSource) {
    if (!shader.build(name, vertexSource, fragmentSource)) return false;
    viewProjection = shader.uniform("uViewProjection");
    cameraPos = shader.uniform("uCameraPos");
    cameraForward = shader.uniform("uCameraForward");
    bend = shader.uniform("uBend");
    bendScale = shader.uniform("uBendScale");
    lightDir = shader.uniform("uLightDir");
    sunColor = shader.uniform("uSunColor");
    skyLight = shader.uniform("uSkyLight");
    groundLight = shader.uniform("uGroundLight");
    skyTop = shader.uniform("uSkyTop");
    skyHorizon = shader.uniform("uSkyHorizon");
    fogRange = shader.uniform("uFogRange");
    texture = shader.uniform("uTexture");
    detail = shader.uniform("uDetail");
    detailShift = shader.uniform("uDetailShift");
    return true;
}

// Tries once and remembers the outcome: primitives_ is filled only after all four programs have
// been built, so an empty list on a later call means the attempt failed. It must have succeeded
// before anything calls meshFor() or reads softDisc_.
bool SceneRenderer::prepareMeshes() {
    if (meshesTried_) return !primitives_.empty();
    meshesTried_ = true;
    static const char* const names[4] = {"lit", "lit with detail", "lit, textured", "lit, textured with detail"};
    for (int v = 0; v < 4; ++v)
        if (!lit_[v].build(names[v], kLitSources[v].vertex, kLitSources[v].fragment)) return false;
    // Shapes are added in the order of their enum values, because meshFor() and collectOverlays()
    // use the value as the index.
    for (int s = 0; s <= int(engine::PrimitiveShape::Quad); ++s)
        primitives_.emplace_back(makePrimitive(engine::PrimitiveShape(s)));
    for (auto& merged : merged_) merged = std::make_unique<MergedCopies>();
    softDisc_ = makeSoftDisc();
    return true;
}

// The GL context must still be current here.
SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &skyVao_);
}

// Uploads a mesh the first time it is asked for and returns the stored copy afterwards. Items and
// batches keep the address of the result for the whole frame; that works because an unordered_map
// does not move its elements when it grows and primitives_ no longer changes once it is filled.
const GpuMesh& SceneRenderer::meshFor(const engine::MeshRenderer& r) {
    if (!r.mesh) return primitives_[size_t(r.shape)];
    auto& slot = meshes_[r.mesh.get()];
    // The key is a bare address, and a new mesh may be allocated where a destroyed one was. The
    // weak pointer tells them apart, and a slot just created holds an empty one, so it also counts
    // as expired and is uploaded.
    if (slot.first.expired() || slot.first.lock() != r.mesh) {
        slot.first = r.mesh;
        slot.second.upload(*r.mesh);
        ++meshUploads_;
    }
    return slot.second;
}

// Leaves its own program and vertex array bound without touching variantInUse_ or boundMesh_, so a
// caller that goes on to draw meshes must put those right.
void SceneRenderer::drawSky(const engine::Camera& camera, const glm::mat4& viewProjection, engine::vec3 cameraPos) {
    const SkyColors colors = skyColorsOf(camera);
    const float rotation = camera.skybox ? camera.skybox->getFloat("_Rotation") : 0;
    // The sky must not write depth, or the see-through things drawn after it could be hidden by
    // it.
    glDepthMask(GL_FALSE);
    sky_.use();
    glUniformMatrix4fv(skyAt_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(skyAt_.cameraPos, 1, glm::value_ptr(cameraPos));
    glUniform3f(skyAt_.top, colors.top.r, colors.top.g, colors.top.b);
    glUniform3f(skyAt_.horizon, colors.horizon.r, colors.horizon.g, colors.horizon.b);
    glUniform1f(skyAt_.rotation, rotation);
    glUniform2f(skyAt_.cells, float(kSkyColumns), float(kSkyRows));
    glBindVertexArray(skyVao_);
    // Six vertices make the two triangles of each cell in the grid. No vertex buffer is read.
    glDrawArrays(GL_TRIANGLES, 0, 6 * kSkyColumns * kSkyRows);
    // Writes must be back on before the next frame as well, since glClear leaves the depth buffer
    // alone while they are off.
    glDepthMask(GL_TRUE);
    counts_.drawCalls += 1;
    counts_.stateChanges += 4;  // depth writes off and on, the program, the vertex array
}

// Gives the box around the transformed mesh, aligned to the world's axes. The centre and half size
// are to be used only when it returns true; for an empty mesh they are not written at all.
bool SceneRenderer::placeInView(const GpuMesh& mesh, const glm::mat4& model, const ViewVolume& view,
                                engine::vec3& centre, engine::vec3& half) const {
    if (mesh.empty()) return false;
    const engine::vec3 localCentre = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
    const engine::vec3 localHalf = (mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
    centre = engine::vec3(model * engine::vec4(localCentre, 1));
    const glm::mat3 axes(model);
    // Each local axis adds its absolute share to each world axis. A half size of (1, 2, 3) turned
    // a quarter about y becomes (3, 2, 1); at angles in between the box grows to hold the turned
    // one.
    half = glm::abs(axes[0]) * localHalf.x + glm::abs(axes[1]) * localHalf.y + glm::abs(axes[2]) * localHalf.z;
    return view.sees(centre, half);
}

// Adds one placement to instances_ and an item pointing to it, or neither when it is out of view,
// so the index taken from the list's size is right for both.
void SceneRenderer::addInstance(const GpuMesh& mesh, GLuint texture, const glm::mat4& model, engine::Color color,
                                std::vector<Item>& into, const ViewVolume& view, glm::vec4 surface) {
    engine::vec3 centre, half;
    if (!placeInView(mesh, model, view, centre, half)) return;
    const auto index = uint32_t(instances_.size());
    instances_.push_back({model, color, surface});
    into.push_back({&mesh, texture, view.ahead(centre), index, frontFace(view_, model),
                    variantFor(mesh, texture, surface.w >= 0)});
}

// Joins the boxes of the subject's visible parts that are in view into one. It runs before
// collect(), which reads subjectParts_ to spare the subject's own meshes; the list is emptied
// first even when there is no subject, so parts from an earlier frame are not spared.
SightLine SceneRenderer::sightLineFor(const engine::Camera& camera, const ViewVolume& view) {
    subjectParts_.clear();
    engine::GameObject* subject = camera.subject.get();
    if (!subject || !subject->activeInHierarchy()) return {};
    subject->getComponentsInChildren(subjectParts_);
    // Starts inside out so the first part sets both ends. If no part adds to it, low stays above
    // high, and that is the test for an empty result below.
    engine::vec3 low(1e9f), high(-1e9f);
    for (const engine::MeshRenderer* part : subjectParts_) {
        if (!part->visible()) continue;
        engine::vec3 centre, half;
        if (!placeInView(meshFor(*part), part->transform().localToWorld(), view, centre, half)) continue;
        low = glm::min(low, centre - half);
        high = glm::max(high, centre + half);
    }
    if (low.x > high.x) return {};
    SightLine sight(view, camera.transform().position(), low, high);
    // The ground its shadow falls on is never in the way, whether the subject leaps above it or
    // sinks below it; what stands on it is.
    if (const auto* shadow = subject->getComponentInChildren<engine::BlobShadow>()) sight.standOn(shadow->groundHeight);
    return sight;
}

// Starts the frame's lists afresh, overlays_ included, so it must run before collectOverlays(),
// which adds to the same instances_. It relies on view_ being this frame's, for the winding of
// each item.
void SceneRenderer::collect(engine::Runtime& runtime, const ViewVolume& view, const SightLine& sight) {
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    overlays_.clear();
    detailShift_.fill(glm::vec2(0));
    const float now = runtime.time().time;
    found_.clear();
    runtime.findObjectsOfType(found_);
    for (engine::MeshRenderer* r : found_) {
        if (!r->visible()) continue;
        const GpuMesh& mesh = meshFor(*r);
        const glm::mat4 model = r->transform().localToWorld();
        engine::vec3 centre, half;
        if (!placeInView(mesh, model, view, centre, half)) continue;
        // What would hide the camera's subject is left out while it does: cut, not faded, so it
        // costs no draw call of its own.
        if (sight.blockedBy(centre, half) &&
            std::find(subjectParts_.begin(), subjectParts_.end(), r) == subjectParts_.end())
            continue;
        const engine::Color c = r->material->color();
        // The first two numbers are the detail's repeats per local unit along x and z, the third
        // is 0 for ordinary meshes, and the fourth is the detail layer, with a negative value for
        // none.
        glm::vec4 surface{1, 1, 0, -1};
        if (const engine::TextureHandle& detail = r->material->detailTexture()) {
            surface.w = details_.layerOf(detail);
            // Only the first kDetailShiftLayers layers have a place for a drift, and the bounds
            // check keeps the index inside the array. The whole repeats are dropped, so the number
            // stays small however long the game runs: a flow of 0.3 after 5 seconds gives 1.5,
            // kept as 0.5. Renderers sharing a layer share its drift, and the last one collected
            // sets it.
            if (const engine::vec2 flow = r->material->detailFlow(); flow != engine::vec2(0) && surface.w >= 0 &&
                                                                    surface.w < float(kDetailShiftLayers))
                detailShift_[size_t(surface.w)] = glm::fract(flow * now);
            const glm::mat3 axes(model);
            const engine::vec2 tile = r->material->detailTileSize();
            // The length of a matrix column is the object's scale along that axis, so the pattern
            // keeps its world size on stretched objects: a scale of 10 with tiles of 2 gives 5
            // repeats per local unit.
            surface.x = glm::length(axes[0]) / tile.x;
            surface.y = glm::length(axes[2]) / tile.y;
        }
        const auto index = uint32_t(instances_.size());
        instances_.push_back({model, c, surface});
        // An alpha this close to 1 counts as opaque, so a small rounding error does not cost a
        // mesh its depth writes and its place among the large batches.
        const GLuint texture = textures_.get(r->material->mainTexture());
        (c.a < 0.999f ? transparent_ : opaque_)
            .push_back({&mesh, texture, view.ahead(centre), index, frontFace(view_, model),
                        variantFor(mesh, texture, surface.w >= 0)});
    }
}

// Adds shadows first, then halos, then sparks. overlays_ is never sorted, so this is also the
// order they are drawn in. It needs the quad and the soft disc from prepareMeshes().
void SceneRenderer::collectOverlays(engine::Runtime& runtime, const ViewVolume& view,
                                           const glm::mat3& cameraAxes) {
    const GpuMesh& quad = primitives_[size_t(engine::PrimitiveShape::Quad)];
    const GLuint disc = textures_.get(softDisc_);
    shadows_.clear();
    runtime.findObjectsOfType(shadows_);
    for (const engine::BlobShadow* shadow : shadows_) {
        // A fade height of zero would divide by zero in the next step.
        if (!shadow->isActiveAndEnabled() || shadow->fadeHeight <= 0) continue;
        const engine::vec3 at = shadow->transform().position();
        const float rise = (at.y - shadow->groundHeight) / shadow->fadeHeight;
        // Slightly below the ground still counts as standing on it, while at the full fade height
        // the shadow would have no darkness left.
        if (rise < -0.05f || rise >= 1) continue;
        // Halfway up the fade height, the shadow is three quarters as wide and half as dark as on
        // the ground.
        const float lift = std::max(rise, 0.f), size = 2 * shadow->radius * (1 - 0.5f * lift);
        // Raised a little so the disc does not flicker against a ground at the same depth. The
        // quarter turn about x then lays the upright quad flat.
        glm::mat4 model = glm::translate(glm::mat4(1), engine::vec3(at.x, shadow->groundHeight + 0.02f, at.z));
        model = glm::scale(glm::rotate(model, glm::half_pi<float>(), engine::vec3(1, 0, 0)), engine::vec3(size, size, 1));
        addInstance(quad, disc, model, {0, 0, 0, shadow->darkness * (1 - lift)}, overlays_, view, {1, 1, 1, -1});
    }
    glows_.clear();
    runtime.findObjectsOfType(glows_);
    const float now = runtime.time().realtimeSinceStartup;
    for (const engine::Glow* glow : glows_) {
        if (!glow->isActiveAndEnabled()) continue;
        // A pulse of 0.2 makes the radius swing between 0.8 and 1.2 times its own size.
        const float swell = 1 + glow->pulse * std::sin(now * glow->pulsesPerSecond * 2 * glm::pi<float>());
        // Taking the camera's own axes as the rotation turns the quad to face the view.
        glm::mat4 model = glm::translate(glm::mat4(1), glow->transform().position()) * glm::mat4(cameraAxes);
        model = glm::scale(model, engine::vec3(2 * glow->radius * swell));
        addInstance(quad, disc, model, glow->color, overlays_, view, {1, 1, 2, -1});
    }
    // Each live particle as a spark: a soft disc of its size facing the camera, its colour added
    // to what lies behind and fading with its alpha. Copies of the halos' quad, in their batch.
    particles_.clear();
    runtime.findObjectsOfType(particles_);
    for (const engine::ParticleSystem* system : particles_) {
        if (!system->isActiveAndEnabled()) continue;
        // Those on a screen (fireworks over a panel) are drawn with it, in screen pixels.
        if (const auto* canvas = system->gameObject().getComponentInParent<engine::Canvas>(); canvas && canvas->isScreenSpace())
            continue;
        system->forEachParticle([&](const engine::Particle& p) {
            const glm::mat4 model =
                glm::scale(glm::translate(glm::mat4(1), p.position) * glm::mat4(cameraAxes), engine::vec3(p.size));
            addInstance(quad, disc, model, engine::Color(p.color.r, p.color.g, p.color.b, p.color.a), overlays_, view,
                        {1, 1, 2, -1});
        });
    }
}

// The result indexes kLitSources and lit_: 2 stands for reading the texture per pixel, 1 for
// detail, and their sum for both. A white texture or a mesh with flat texture coordinates does not
// need the per-pixel reading.
int SceneRenderer::variantFor(const GpuMesh& mesh, GLuint texture, bool detail) const {
    const bool perPixel = texture != textures_.white() && !mesh.flatUv();
    return (perPixel ? 2 : 0) + (detail ? 1 : 0);
}

// Joins only neighbours, so the items must arrive in drawing order: sorting by mesh and texture
// gives long runs, while far-to-near items join only when nothing different lies between them. It
// appends to sorted_ without clearing it, so several lists can share one upload, each batch
// knowing its first copy's index there.
void SceneRenderer::batch(std::vector<Item>& items, std::vector<Batch>& out) {
    out.clear();
    for (const Item& item : items) {
        const auto at = uint32_t(sorted_.size());
        sorted_.push_back(instances_[item.instance]);
        // Copies with detail and without go in one batch, drawn with detail (a copy without keeps
        // its colour): a draw call saved.
        if (!out.empty() && out.back().mesh == item.mesh && out.back().texture == item.texture &&
            out.back().frontFace == item.frontFace && (out.back().variant | 1) == (item.variant | 1)) {
            ++out.back().count;
            out.back().variant |= item.variant;
        } else {
            out.push_back({item.mesh, item.texture, at, 1, item.distance, item.frontFace, item.variant});
        }
    }
}

// Trades small instanced draws for one draw per texture. Three batches of two copies with the same
// texture become a single merged batch of six. It runs after batch() has filled sorted_, from
// which it copies the instances, and before the batches are sorted by distance, so the merged ones
// are sorted too.
void SceneRenderer::mergeSmallCopies() {
    constexpr uint32_t kCopiesAtMost = 2;
    auto mergeable = [](const Batch& b) {
        return b.merged < 0 && b.count <= kCopiesAtMost && b.variant == 0 && b.mesh->keepsVertices();
    };
    // The textures with two such batches or more, first come first served.
    GLuint textures[kMergedTextures] = {};
    int candidates[kMergedTextures] = {};
    float nearest[kMergedTextures] = {};
    int used = 0;
    auto groupOf = [&](GLuint texture) {
        for (int g = 0; g < used; ++g)
            if (textures[g] == texture) return g;
        // With all places taken, further textures get -1 and their batches are drawn as they were.
        if (used == kMergedTextures) return -1;
        textures[used] = texture;
        return used++;
    };
    for (const Batch& b : opaqueBatches_)
        if (mergeable(b))
            if (const int g = groupOf(b.texture); g >= 0) ++candidates[g];
    for (auto& merged : merged_) merged->clear();
    for (Batch& b : opaqueBatches_) {
        const int g = mergeable(b) ? groupOf(b.texture) : -1;
        // A lone batch would still need one draw after merging, so nothing would be gained.
        if (g < 0 || candidates[g] < 2) continue;
        nearest[g] = merged_[g]->empty() ? b.nearest : std::min(nearest[g], b.nearest);
        for (uint32_t i = b.first; i < b.first + b.count; ++i) merged_[g]->add(*b.mesh, sorted_[i]);
        // Marks the batch for removal below. Its instances stay in sorted_, since taking them out
        // would shift the first index of every later batch.
        b.count = 0;
    }
    opaqueBatches_.erase(std::remove_if(opaqueBatches_.begin(), opaqueBatches_.end(),
                                        [](const Batch& b) { return b.merged < 0 && b.count == 0; }),
                         opaqueBatches_.end());
    // In world space already, each copy's faces wound as they face outward.
    const GLenum front = frontFace(view_, glm::mat4(1));
    for (int g = 0; g < used; ++g)
        if (!merged_[g]->empty()) opaqueBatches_.push_back({nullptr, textures[g], 0, 0, nearest[g], front, 0, g});
}

// Sends the whole of sorted_, so it must come after the last batch() call and before the first
// draw. The store at least doubles when it grows: holding 1000 bytes and needing 1200, it becomes
// 2000.
void SceneRenderer::uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = GLsizeiptr(sorted_.size() * sizeof(MeshInstance));
    if (bytes > instanceBytes_) instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
    // A fresh store each frame, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, instanceBytes_, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, sorted_.data());
}

// Issues the batches in the order given and changes only the state that differs from the last one.
// The caller sets depth, blending and culling.
void SceneRenderer::drawBatches(const std::vector<Batch>& batches) {
    for (const Batch& b : batches) {
        if (b.variant != variantInUse_) {
            lit_[b.variant].shader.use();
            variantInUse_ = b.variant;
            ++counts_.stateChanges;
        }
        if (b.frontFace != frontFace_) {
            glFrontFace(b.frontFace);
            frontFace_ = b.frontFace;
            ++counts_.stateChanges;
        }
        if (b.merged >= 0) {
            if (b.texture != boundTexture_) {
                glBindTexture(GL_TEXTURE_2D, b.texture);
                boundTexture_ = b.texture;
                ++counts_.stateChanges;
            }
            merged_[b.merged]->draw();
            // The merged copies bind a vertex array of their own, so the next ordinary batch must
            // bind its mesh again even if it is the same one as before.
            boundMesh_ = nullptr;
            ++counts_.drawCalls;
            ++counts_.stateChanges;  // its vertex array
            continue;
        }
        if (b.mesh != boundMesh_) {
            b.mesh->bind();
            boundMesh_ = b.mesh;
            ++counts_.stateChanges;
        }
        if (b.texture != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            boundTexture_ = b.texture;
            ++counts_.stateChanges;
        }
        b.mesh->drawInstances(instanceBuffer_, b.first, GLsizei(b.count));
        ++counts_.drawCalls;
    }
}

void SceneRenderer::useLit(const glm::mat4& viewProjection, engine::vec3 eye, engine::vec3 forward, engine::vec4 bend,
                           engine::vec2 fogRange, const SkyColors& sky) {
    // The ambient from above takes the sky's tint.
    const engine::vec3 skyLight = 0.25f * engine::vec3(1) + 0.3f * engine::vec3(sky.top.r, sky.top.g, sky.top.b);
    // Uniforms belong to a program, so each variant needs its own set. Counting down leaves
    // variant 0 in use, which is what variantInUse_ is set to after the loop.
    for (int v = 3; v >= 0; --v) {
        const LitProgram& p = lit_[v];
        p.shader.use();
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(p.cameraPos, 1, glm::value_ptr(eye));
        glUniform3fv(p.cameraForward, 1, glm::value_ptr(forward));
        glUniform4fv(p.bend, 1, glm::value_ptr(bend));
        glUniform1f(p.bendScale, kBendScale);
        glUniform3fv(p.lightDir, 1, glm::value_ptr(kLightDir));
        glUniform3fv(p.sunColor, 1, glm::value_ptr(kSunColor));
        glUniform3fv(p.skyLight, 1, glm::value_ptr(skyLight));
        glUniform3fv(p.groundLight, 1, glm::value_ptr(kGroundLight));
        glUniform3f(p.skyTop, sky.top.r, sky.top.g, sky.top.b);
        glUniform3f(p.skyHorizon, sky.horizon.r, sky.horizon.g, sky.horizon.b);
        glUniform2fv(p.fogRange, 1, glm::value_ptr(fogRange));
        glUniform1i(p.texture, 0);
        glUniform1i(p.detail, 1);
        glUniform2fv(p.detailShift, kDetailShiftLayers, glm::value_ptr(detailShift_.front()));
    }
    variantInUse_ = 0;
    details_.bind(GL_TEXTURE1);
    // Texture binds act on the active unit, so unit 0 must be active again, or the batches'
    // textures would replace the detail layers on unit 1.
    glActiveTexture(GL_TEXTURE0);
    counts_.stateChanges += 4;  // each variant's program, to give it the uniforms
}

// Works before the first frame too, since it prepares and uploads what it needs.
bool SceneRenderer::meshBounds(const engine::MeshRenderer& renderer, engine::vec3& min, engine::vec3& max) {
    if (!prepareMeshes()) return false;
    const GpuMesh& mesh = meshFor(renderer);
    min = mesh.boundsMin();
    max = mesh.boundsMax();
    return !mesh.empty();
}

// Draws one call per mesh, in the order given, with no sorting, batching or view test. It
// overwrites sorted_ and the instance buffer.
void SceneRenderer::drawMeshes(const std::vector<MeshDraw>& draws, const glm::mat4& viewProjection, engine::vec3 eye,
                               engine::vec3 forward, float alpha) {
    if (draws.empty() || !prepareMeshes()) return;
    sorted_.clear();  // the world's instances are drawn by now
    for (const MeshDraw& d : draws) {
        engine::Color c = d.renderer->material ? d.renderer->material->color() : engine::Color::white();
        c.a *= alpha;
        // Every draw gets an instance, even one whose mesh turns out empty and is skipped later,
        // so the draw's index is also its instance's index.
        sorted_.push_back({d.model, c});
    }
    // The fog starts so far off that nothing reaches it, and the default sky keeps the ambient
    // light independent of the scene's camera.
    useLit(viewProjection, eye, forward, engine::vec4(0), engine::vec2(1e9f, 2e9f), SkyColors{});
    uploadInstances();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    if (alpha < 1) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the lit program gives premultiplied colours
    }
    for (size_t i = 0; i < draws.size(); ++i) {
        const engine::MeshRenderer& r = *draws[i].renderer;
        const GpuMesh& mesh = meshFor(r);
        if (mesh.empty()) continue;
        // The view here is a plain look-at, which mirrors nothing.
        if (const GLenum front = frontFace(glm::mat4(1), draws[i].model); front != frontFace_) {
            glFrontFace(front);
            frontFace_ = front;
            ++counts_.stateChanges;
        }
        const GLuint texture = textures_.get(r.material ? r.material->mainTexture() : nullptr);
        if (const int variant = variantFor(mesh, texture, false); variant != variantInUse_) {
            lit_[variant].shader.use();
            variantInUse_ = variant;
            ++counts_.stateChanges;
        }
        mesh.bind();
        glBindTexture(GL_TEXTURE_2D, texture);
        mesh.drawInstances(instanceBuffer_, uint32_t(i), 1);
        ++counts_.drawCalls;
        counts_.stateChanges += 2;
    }
    glDisable(GL_CULL_FACE);
    // Puts back GL's default winding and keeps frontFace_ in step with it, for drawing that does
    // not go through this class.
    if (frontFace_ != GL_CCW) {
        glFrontFace(GL_CCW);
        frontFace_ = GL_CCW;
        ++counts_.stateChanges;
    }
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Sets view_ and prepares the meshes before anything is collected, since the winding and the mesh
// lookups depend on them.
void SceneRenderer::draw(engine::Runtime& runtime, int width, int height) {
    counts_ = {};
    glViewport(0, 0, width, height);
    engine::Camera* camera = engine::Camera::main(runtime);
    // With a skybox the clear uses its horizon colour, which also stands in for the sky when the
    // sky program could not be built.
    const engine::Color background = !camera                                         ? engine::Color(0.2f, 0.2f, 0.25f, 1)
                                     : camera->clearFlags == engine::CameraClear::Skybox ? skyColorsOf(*camera).horizon
                                                                                         : camera->backgroundColor;
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || !ready_) return;
    const bool skybox = camera->clearFlags == engine::CameraClear::Skybox;

    // The controller is searched for only while the reference is empty; without one the bend is
    // zero and the world stays flat.
    if (!bend_) bend_ = runtime.findObjectOfType<engine::CurvedWorldController>();
    const engine::vec4 bend = bend_ ? engine::vec4(bend_->XBend, bend_->YBend, bend_->XBias, bend_->YBias)
                                    : engine::vec4(0);

    const engine::Transform& ct = camera->transform();
    // A window with no height would divide by zero here.
    const float aspect = height > 0 ? float(width) / float(height) : 1;
    view_ = camera->viewMatrix();
    const glm::mat4 viewProjection = camera->projectionMatrix(aspect) * view_;
    const engine::vec3 cameraPos = ct.position();
    const engine::vec3 cameraForward = ct.forward();

    // The lit program and the shapes are made when the first mesh is to be drawn, after the
    // loading screen has been shown.
    if (!meshesTried_) {
        found_.clear();
        runtime.findObjectsOfType(found_);
        particles_.clear();
        runtime.findObjectsOfType(particles_);
    }
    // The checks run from left to right, so nothing is built while the scene has no renderer or
    // particle. If building failed, each frame still shows the sky.
    if ((found_.empty() && particles_.empty() && !meshesTried_) || !prepareMeshes()) {
        if (skybox) drawSky(*camera, viewProjection, cameraPos);
        return;
    }
    // Nothing past the haze's far end can be seen.
    const engine::vec2 fog = fogRangeOf(*camera);
    const ViewVolume view(viewProjection, cameraPos, cameraForward, fog.y, bend);
    collect(runtime, view, sightLineFor(*camera, view));
    collectOverlays(runtime, view, glm::mat3_cast(ct.rotation()));
    // Opaque batches by mesh and texture, each front to back, and the batches by their nearest
    // copy, so hidden pixels fail the depth test before they are shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.frontFace != b.frontFace) return a.frontFace < b.frontFace;
        if (a.variant != b.variant) return a.variant < b.variant;
        return a.distance < b.distance;
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    // Cleared once for all three batch() calls, whose index ranges lie one after another in it.
    sorted_.clear();
    batch(opaque_, opaqueBatches_);
    mergeSmallCopies();
    // Batches carry their own range in sorted_, so they can be reordered freely without moving any
    // instance.
    std::sort(opaqueBatches_.begin(), opaqueBatches_.end(),
              [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    batch(transparent_, transparentBatches_);
    batch(overlays_, overlayBatches_);

    useLit(viewProjection, cameraPos, cameraForward, bend, fog, skyColorsOf(*camera));
    uploadInstances();
    // Other drawing may have bound its own vertex arrays and textures since the last frame, so
    // nothing is assumed to be bound.
    boundMesh_ = nullptr;
    boundTexture_ = 0;

    glEnable(GL_DEPTH_TEST);
    // Only the faces turned toward the camera: every mesh is closed and wound about its outward
    // normals, so the back faces are all hidden, and skipping them halves what is rasterised.
    glEnable(GL_CULL_FACE);
    drawBatches(opaqueBatches_);
    glDisable(GL_CULL_FACE);
    // The sky after the opaque meshes: only the pixels they left uncovered are shaded.
    if (skybox) {
        drawSky(*camera, viewProjection, cameraPos);
        // The sky's program is in use now while variantInUse_ still names a lit one. Without this,
        // a batch of that same variant would be drawn with the sky's shader.
        lit_[variantInUse_].shader.use();
        boundMesh_ = nullptr;
        ++counts_.stateChanges;
    }
    // Shadows on the ground and halos, then what is see-through, far to near. Colours come
    // premultiplied by their alpha; a halo's alpha is 0, so it adds its light.
    if (!overlayBatches_.empty() || !transparentBatches_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through things are still tested against the opaque depth but write none, so they do
        // not cut each other out where they overlap.
        glDepthMask(GL_FALSE);
        drawBatches(overlayBatches_);
        drawBatches(transparentBatches_);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        counts_.stateChanges += 4;
    }
    glDisable(GL_DEPTH_TEST);
    if (frontFace_ != GL_CCW) {
        glFrontFace(GL_CCW);
        frontFace_ = GL_CCW;
        ++counts_.stateChanges;
    }
    glBindVertexArray(0);
}

}  // namespace desktop
