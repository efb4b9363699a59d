#include "desktop/scene_renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/front_face.h"
#include "desktop/primitive_meshes.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"

namespace desktop {
namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;  // one per instance, locations 3 to 6
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec4 uBend;  // XBend, YBend, XBias, YBias
uniform float uBendScale;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    float ahead = max(0.0, dot(world.xyz - uCameraPos, uCameraForward));
    float bx = max(0.0, ahead - uBend.z);
    float by = max(0.0, ahead - uBend.w);
    world.x += uBend.x * bx * bx * uBendScale;
    world.y -= uBend.y * by * by * uBendScale;
    // The cofactor matrix turns normals as the inverse transpose does, up to its determinant's sign.
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
    vNormal = dot(n, n) > 1e-20 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    vUv = aUv;
    vColor = aColor;
    vDistance = length(world.xyz - uCameraPos);
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
    vec3 lit = base.rgb * (0.45 + 0.65 * diffuse);
    float fog = clamp((vDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vPos;
void main() {
    vec2 corners[4] = vec2[](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(1, 1));
    vPos = corners[gl_VertexID];
    gl_Position = vec4(vPos, 0.9999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uRotation;  // degrees
out vec4 fragColor;
void main() {
    float t = clamp(vPos.y * 0.5 + 0.5, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uTop, smoothstep(0.3, 1.0, t));
    // Soft cloud bands drifting with the sky's rotation.
    float u = vPos.x * 0.8 + radians(uRotation);
    float clouds = 0.5 + 0.5 * sin(u * 3.0 + sin(vPos.y * 7.0 + u) * 1.5);
    sky = mix(sky, vec3(1.0), 0.12 * clouds * smoothstep(0.45, 0.85, t));
    fragColor = vec4(sky, 1.0);
}
)";

const engine::Color kDefaultTop{0.33f, 0.55f, 0.92f, 1};
const engine::Color kHorizon{0.78f, 0.86f, 0.95f, 1};

}  // namespace

ViewVolume::ViewVolume(const glm::mat4& m, engine::vec3 eye, engine::vec3 forward, float far, engine::vec4 bend)
    : eye_(eye), forward_(forward), far_(far), bend_(bend) {
    const engine::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
        row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    sides_[0] = row3 + row0;
    sides_[1] = row3 - row0;
    sides_[2] = row3 + row1;
    sides_[3] = row3 - row1;
}

bool ViewVolume::sees(engine::vec3 centre, engine::vec3 halfSize) const {
    const float ahead = glm::dot(centre - eye_, forward_);
    const float reach = glm::dot(halfSize, glm::abs(forward_));
    if (ahead + reach < 0 || ahead - reach > far_) return false;
    // The bend moves a vertex sideways and down by up to this much at the box's far end.
    const float bx = std::max(0.0f, ahead + reach - bend_.z), by = std::max(0.0f, ahead + reach - bend_.w);
    const engine::vec3 widened =
        halfSize + engine::vec3(std::abs(bend_.x) * bx * bx, std::abs(bend_.y) * by * by, 0) * kBendScale;
    for (const engine::vec4& p : sides_) {
        const engine::vec3 n(p);
        if (glm::dot(n, centre) + p.w + glm::dot(glm::abs(n), widened) < 0) return false;
    }
    return true;
}

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {
    ready_ = sky_.build("sky", kSkyVertex, kSkyFragment);
    skyTopAt_ = sky_.uniform("uTop");
    skyHorizonAt_ = sky_.uniform("uHorizon");
    skyRotationAt_ = sky_.uniform("uRotation");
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

bool SceneRenderer::prepareMeshes() {
    if (meshesTried_) return !primitives_.empty();
    meshesTried_ = true;
    if (!lit_.build("lit", kLitVertex, kLitFragment)) return false;
    at_ = {lit_.uniform("uViewProjection"), lit_.uniform("uCameraPos"), lit_.uniform("uCameraForward"),
           lit_.uniform("uBend"), lit_.uniform("uBendScale"), lit_.uniform("uLightDir"),
           lit_.uniform("uFogColor"), lit_.uniform("uFogRange"), lit_.uniform("uTexture")};
    for (int s = 0; s <= int(engine::PrimitiveShape::Quad); ++s)
        primitives_.emplace_back(makePrimitive(engine::PrimitiveShape(s)));
    return true;
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &skyVao_);
}

const GpuMesh& SceneRenderer::meshFor(const engine::MeshRenderer& r) {
    if (!r.mesh) return primitives_[size_t(r.shape)];
    auto& slot = meshes_[r.mesh.get()];
    if (slot.first.expired() || slot.first.lock() != r.mesh) {
        slot.first = r.mesh;
        slot.second.upload(*r.mesh);
    }
    return slot.second;
}

void SceneRenderer::drawSky(const engine::Camera& camera, const engine::Color& horizon) {
    engine::Color top = kDefaultTop;
    float rotation = 0;
    if (camera.skybox) {
        top = camera.skybox->color();
        rotation = camera.skybox->getFloat("_Rotation");
    }
    glDepthMask(GL_FALSE);
    sky_.use();
    glUniform3f(skyTopAt_, top.r, top.g, top.b);
    glUniform3f(skyHorizonAt_, horizon.r, horizon.g, horizon.b);
    glUniform1f(skyRotationAt_, rotation);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDepthMask(GL_TRUE);
    counts_.drawCalls += 1;
    counts_.stateChanges += 4;  // depth writes off and on, the program, the vertex array
}

void SceneRenderer::addInstance(const GpuMesh& mesh, GLuint texture, const glm::mat4& model, engine::Color color,
                                bool transparent, const ViewVolume& view) {
    if (mesh.empty()) return;
    const engine::vec3 localCentre = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
    const engine::vec3 localHalf = (mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
    const engine::vec3 centre(model * engine::vec4(localCentre, 1));
    const glm::mat3 axes(model);
    const engine::vec3 half = glm::abs(axes[0]) * localHalf.x + glm::abs(axes[1]) * localHalf.y +
                              glm::abs(axes[2]) * localHalf.z;
    if (!view.sees(centre, half)) return;
    const auto index = uint32_t(instances_.size());
    instances_.push_back({model, color});
    (transparent ? transparent_ : opaque_)
        .push_back({&mesh, texture, view.ahead(centre), index, frontFace(view_, model)});
}

void SceneRenderer::collect(engine::Runtime& runtime, const ViewVolume& view) {
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    found_.clear();
    runtime.findObjectsOfType(found_);
    for (engine::MeshRenderer* r : found_) {
        if (!r->visible()) continue;
        const engine::Color c = r->material->color();
        addInstance(meshFor(*r), textures_.get(r->material->mainTexture()), r->transform().localToWorld(), c,
                    c.a < 0.999f, view);
    }
    // Each live particle as a small cube of its colour.
    particles_.clear();
    runtime.findObjectsOfType(particles_);
    const GpuMesh& cube = primitives_[size_t(engine::PrimitiveShape::Box)];
    for (const engine::ParticleSystem* system : particles_) {
        if (!system->isActiveAndEnabled()) continue;
        // Those on a screen (fireworks over a panel) are drawn with it, in screen pixels.
        if (const auto* canvas = system->gameObject().getComponentInParent<engine::Canvas>(); canvas && canvas->isScreenSpace())
            continue;
        system->forEachParticle([&](const engine::Particle& p) {
            const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), p.position), engine::vec3(p.size));
            addInstance(cube, textures_.white(), model, engine::Color(p.color.r, p.color.g, p.color.b, 1), false,
                        view);
        });
    }
}

void SceneRenderer::batch(std::vector<Item>& items, std::vector<Batch>& out) {
    out.clear();
    for (const Item& item : items) {
        const auto at = uint32_t(sorted_.size());
        sorted_.push_back(instances_[item.instance]);
        if (!out.empty() && out.back().mesh == item.mesh && out.back().texture == item.texture &&
            out.back().frontFace == item.frontFace)
            ++out.back().count;
        else
            out.push_back({item.mesh, item.texture, at, 1, item.distance, item.frontFace});
    }
}

void SceneRenderer::uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = GLsizeiptr(sorted_.size() * sizeof(MeshInstance));
    if (bytes > instanceBytes_) instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
    // A fresh store each frame, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, instanceBytes_, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, sorted_.data());
}

void SceneRenderer::drawBatches(const std::vector<Batch>& batches) {
    for (const Batch& b : batches) {
        if (b.frontFace != frontFace_) {
            glFrontFace(b.frontFace);
            frontFace_ = b.frontFace;
            ++counts_.stateChanges;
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
                           engine::vec2 fogRange) {
    lit_.use();
    glUniformMatrix4fv(at_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(at_.cameraPos, 1, glm::value_ptr(eye));
    glUniform3fv(at_.cameraForward, 1, glm::value_ptr(forward));
    glUniform4fv(at_.bend, 1, glm::value_ptr(bend));
    glUniform1f(at_.bendScale, kBendScale);
    const engine::vec3 light = glm::normalize(engine::vec3(-0.35f, -1.0f, 0.45f));
    glUniform3fv(at_.lightDir, 1, glm::value_ptr(light));
    glUniform3f(at_.fogColor, kHorizon.r, kHorizon.g, kHorizon.b);
    glUniform2fv(at_.fogRange, 1, glm::value_ptr(fogRange));
    glUniform1i(at_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    ++counts_.stateChanges;  // the program
}

bool SceneRenderer::meshBounds(const engine::MeshRenderer& renderer, engine::vec3& min, engine::vec3& max) {
    if (!prepareMeshes()) return false;
    const GpuMesh& mesh = meshFor(renderer);
    min = mesh.boundsMin();
    max = mesh.boundsMax();
    return !mesh.empty();
}

void SceneRenderer::drawMeshes(const std::vector<MeshDraw>& draws, const glm::mat4& viewProjection, engine::vec3 eye,
                               engine::vec3 forward, float alpha) {
    if (draws.empty() || !prepareMeshes()) return;
    sorted_.clear();  // the world's instances are drawn by now
    for (const MeshDraw& d : draws) {
        engine::Color c = d.renderer->material ? d.renderer->material->color() : engine::Color::white();
        c.a *= alpha;
        sorted_.push_back({d.model, c});
    }
    useLit(viewProjection, eye, forward, engine::vec4(0), engine::vec2(1e9f, 2e9f));
    uploadInstances();
    glEnable(GL_DEPTH_TEST);
    if (alpha < 1) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    for (size_t i = 0; i < draws.size(); ++i) {
        const engine::MeshRenderer& r = *draws[i].renderer;
        const GpuMesh& mesh = meshFor(r);
        if (mesh.empty()) continue;
        mesh.bind();
        glBindTexture(GL_TEXTURE_2D, textures_.get(r.material ? r.material->mainTexture() : nullptr));
        mesh.drawInstances(instanceBuffer_, uint32_t(i), 1);
        ++counts_.drawCalls;
        counts_.stateChanges += 2;
    }
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void SceneRenderer::draw(engine::Runtime& runtime, int width, int height) {
    counts_ = {};
    glViewport(0, 0, width, height);
    engine::Camera* camera = engine::Camera::main(runtime);
    const engine::Color& horizon = kHorizon;
    const engine::Color background = camera ? camera->backgroundColor : engine::Color(0.2f, 0.2f, 0.25f, 1);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || !ready_) return;
    const bool skybox = camera->clearFlags == engine::CameraClear::Skybox;

    if (!bend_) bend_ = runtime.findObjectOfType<engine::CurvedWorldController>();
    const engine::vec4 bend = bend_ ? engine::vec4(bend_->XBend, bend_->YBend, bend_->XBias, bend_->YBias)
                                    : engine::vec4(0);

    const engine::Transform& ct = camera->transform();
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
    if ((found_.empty() && particles_.empty() && !meshesTried_) || !prepareMeshes()) {
        if (skybox) drawSky(*camera, horizon);
        return;
    }
    collect(runtime, ViewVolume(viewProjection, cameraPos, cameraForward, camera->farClipPlane, bend));
    // Opaque batches by mesh and texture, each front to back, and the batches by their nearest
    // copy, so hidden pixels fail the depth test before they are shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.frontFace != b.frontFace) return a.frontFace < b.frontFace;
        return a.distance < b.distance;
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    sorted_.clear();
    batch(opaque_, opaqueBatches_);
    std::sort(opaqueBatches_.begin(), opaqueBatches_.end(),
              [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    batch(transparent_, transparentBatches_);

    useLit(viewProjection, cameraPos, cameraForward, bend,
           engine::vec2(camera->farClipPlane * 0.35f, camera->farClipPlane * 0.9f));
    uploadInstances();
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
        drawSky(*camera, horizon);
        lit_.use();
        boundMesh_ = nullptr;
        ++counts_.stateChanges;
    }
    if (!transparentBatches_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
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
