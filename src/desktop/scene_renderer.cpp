#include "desktop/scene_renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/primitive_meshes.h"
#include "platform/engine/log.h"

namespace desktop {
namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec4 uBend;  // XBend, YBend, XBias, YBias
uniform float uBendScale;
out vec3 vNormal;
out vec2 vUv;
out float vDistance;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    float ahead = max(0.0, dot(world.xyz - uCameraPos, uCameraForward));
    float bx = max(0.0, ahead - uBend.z);
    float by = max(0.0, ahead - uBend.w);
    world.x += uBend.x * bx * bx * uBendScale;
    world.y -= uBend.y * by * by * uBendScale;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv;
    vDistance = length(world.xyz - uCameraPos);
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in float vDistance;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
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

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {
    ready_ = lit_.build("lit", kLitVertex, kLitFragment) && sky_.build("sky", kSkyVertex, kSkyFragment);
    for (int s = 0; s <= int(engine::PrimitiveShape::Quad); ++s)
        primitives_.emplace_back(makePrimitive(engine::PrimitiveShape(s)));
    glGenVertexArrays(1, &skyVao_);
    found_.reserve(4096);
    opaque_.reserve(4096);
    transparent_.reserve(256);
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
    glUniform3f(sky_.uniform("uTop"), top.r, top.g, top.b);
    glUniform3f(sky_.uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    glUniform1f(sky_.uniform("uRotation"), rotation);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawParticles(engine::Runtime& runtime, GLint modelAt, GLint normalAt, GLint colorAt) {
    particles_.clear();
    runtime.findObjectsOfType(particles_);
    const GpuMesh& cube = primitives_[size_t(engine::PrimitiveShape::Box)];
    const glm::mat3 identity(1);
    glUniformMatrix3fv(normalAt, 1, GL_FALSE, glm::value_ptr(identity));
    glBindTexture(GL_TEXTURE_2D, textures_.white());
    for (const engine::ParticleSystem* system : particles_) {
        if (!system->isActiveAndEnabled()) continue;
        system->forEachParticle([&](const engine::Particle& p) {
            const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), p.position), engine::vec3(p.size));
            glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(model));
            glUniform4f(colorAt, p.color.r, p.color.g, p.color.b, 1);
            cube.draw();
            ++drawCalls_;
        });
    }
}

void SceneRenderer::draw(engine::Runtime& runtime, int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    engine::Camera* camera = engine::Camera::main(runtime);
    const engine::Color horizon{0.78f, 0.86f, 0.95f, 1};
    const engine::Color background = camera ? camera->backgroundColor : engine::Color(0.2f, 0.2f, 0.25f, 1);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || !ready_) return;
    if (camera->clearFlags == engine::CameraClear::Skybox) drawSky(*camera, horizon);

    if (!bend_) bend_ = runtime.findObjectOfType<engine::CurvedWorldController>();
    const engine::vec4 bend = bend_ ? engine::vec4(bend_->XBend, bend_->YBend, bend_->XBias, bend_->YBias)
                                    : engine::vec4(0);

    const engine::Transform& ct = camera->transform();
    const float aspect = height > 0 ? float(width) / float(height) : 1;
    const glm::mat4 viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
    const engine::vec3 cameraPos = ct.position();
    const engine::vec3 cameraForward = ct.forward();

    found_.clear();
    runtime.findObjectsOfType(found_);
    opaque_.clear();
    transparent_.clear();
    for (engine::MeshRenderer* r : found_) {
        if (!r->visible()) continue;
        const float d = glm::dot(r->transform().position() - cameraPos, cameraForward);
        if (d < -10 || d > camera->farClipPlane) continue;  // behind the camera or past the far plane
        (r->material->color().a < 0.999f ? transparent_ : opaque_).push_back({r, d});
    }
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    lit_.use();
    glUniformMatrix4fv(lit_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(lit_.uniform("uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform3fv(lit_.uniform("uCameraForward"), 1, glm::value_ptr(cameraForward));
    glUniform4fv(lit_.uniform("uBend"), 1, glm::value_ptr(bend));
    glUniform1f(lit_.uniform("uBendScale"), kBendScale);
    const engine::vec3 light = glm::normalize(engine::vec3(-0.35f, -1.0f, 0.45f));
    glUniform3fv(lit_.uniform("uLightDir"), 1, glm::value_ptr(light));
    glUniform3f(lit_.uniform("uFogColor"), horizon.r, horizon.g, horizon.b);
    glUniform2f(lit_.uniform("uFogRange"), camera->farClipPlane * 0.35f, camera->farClipPlane * 0.9f);
    glUniform1i(lit_.uniform("uTexture"), 0);
    const GLint modelAt = lit_.uniform("uModel"), normalAt = lit_.uniform("uNormalMatrix"),
                colorAt = lit_.uniform("uColor");
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    auto drawItem = [&](const Item& item) {
        const engine::MeshRenderer& r = *item.renderer;
        const glm::mat4 model = r.transform().localToWorld();
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(normalAt, 1, GL_FALSE, glm::value_ptr(normal));
        const engine::Color c = r.material->color();
        glUniform4f(colorAt, c.r, c.g, c.b, c.a);
        glBindTexture(GL_TEXTURE_2D, textures_.get(r.material->mainTexture()));
        meshFor(r).draw();
        ++drawCalls_;
    };
    for (const Item& item : opaque_) drawItem(item);
    drawParticles(runtime, modelAt, normalAt, colorAt);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : transparent_) drawItem(item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace desktop
