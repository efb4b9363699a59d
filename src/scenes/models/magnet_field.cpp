#include "scenes/models/magnet_field.h"

#include "platform/engine/game_object.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/glow.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_builder.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/texture_2d.h"
#include "scenes/scene_kit.h"
#include "track/rotoation.h"

using engine::vec2;
using engine::vec3;

namespace {

enum Cell { Red, Silver, kCells };
const engine::Color kPalette[kCells] = {{1.0f, 0.22f, 0.2f, 1}, {0.9f, 0.92f, 0.96f, 1}};

vec2 cell(Cell c) { return {(float(c) + 0.5f) / float(kCells), 0.5f}; }

// A ring of dashes about the z axis, red and silver in turn, a gap after each.
engine::MeshHandle ringMesh() {
    constexpr int kDashes = 12;
    constexpr float kStep = 360.0f / kDashes;
    engine::MeshBuilder b("MagnetRing");
    for (int i = 0; i < kDashes; ++i)
        b.at(vec3(0), engine::eulerToQuat(vec3(0, 0, kStep * float(i))))
            .uv(cell(i % 2 ? Silver : Red))
            .torus({0, 0, 0}, 1.0f, 0.03f, kStep * 0.6f, 3, 5);
    return b.build();
}

engine::TextureHandle fieldPalette() {
    auto palette = engine::Texture2D::create(kCells, 1, engine::TextureFormat::RGBA32, false);
    palette->setName("MagnetFieldPalette");
    palette->setFilterMode(engine::FilterMode::Point);
    for (int c = 0; c < kCells; ++c) palette->setPixel(c, 0, kPalette[c]);
    palette->apply();
    return palette;
}

}  // namespace

engine::GameObject& buildMagnetField(SceneKit& kit, engine::GameObject& runner) {
    engine::GameObject& field = kit.object("MagnetGlow", runner, vec3(0, 0.55f, 0.1f));
    // The halo stands a little beyond the body, which hides its middle: it glows round the
    // runner's outline rather than over it, and clear of the ground, which would cut it straight.
    auto& halo = kit.object("Halo", field, vec3(0, 0.15f, 0.45f)).addComponent<engine::Glow>();
    halo.color = {1, 0.3f, 0.28f, 0.6f};
    halo.radius = 0.72f;
    halo.pulsesPerSecond = 2;
    halo.pulse = 0.1f;

    // The rings lie level round the body, their axis (the spin's) pointing up.
    const engine::MeshHandle ring = ringMesh();
    auto material = engine::Material::create("MagnetRing");
    material->setMainTexture(fieldPalette());
    struct Placement {
        const char* name;
        float height, radius, speed;
    };
    for (const Placement& p : {Placement{"LowRing", -0.25f, 0.72f, 140}, Placement{"HighRing", 0.2f, 0.58f, -200}}) {
        engine::GameObject& o = kit.object(p.name, field, vec3(0, p.height, 0));
        o.transform().setLocalEulerAngles(vec3(-90, 0, 0));
        o.transform().setLocalScale(vec3(p.radius));
        o.addComponent<engine::MeshRenderer>(ring, material);
        o.addComponent<Rotoation>().Speed = p.speed;
    }

    // Glowing sparks thrown off all round, red and white-hot: colours past 1 burn white in the
    // middle of each spark and keep their tint at its rim.
    for (const bool pale : {false, true}) {
        auto& sparks = kit.object(pale ? "WhiteSparks" : "RedSparks", field).addComponent<engine::ParticleSystem>();
        sparks.duration = 1;
        sparks.startLifetime = 0.45f;
        sparks.startSpeed = pale ? 1.9f : 1.6f;
        sparks.startSize = pale ? 0.12f : 0.16f;
        sparks.startColor = pale ? glm::vec4(1.6f, 1.5f, 1.4f, 1) : glm::vec4(2.0f, 0.6f, 0.45f, 1);
        sparks.emissionRate = pale ? 14 : 20;
        sparks.coneAngle = 180;
        sparks.randomSeed = pale ? 7 : 3;
    }
    field.setActive(false);
    return field;
}
