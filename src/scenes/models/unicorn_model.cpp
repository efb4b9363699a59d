/*
 * Makes the unicorn out of code: lofted and rounded meshes for its parts, a one-row palette
 * texture, the object tree under "Model" and the keyframes that move it. The meshes hold only
 * palette coordinates and no colour of their own, so they can be shared while the material's
 * texture decides the look. The leg table ties the tree to the animation: building the model and
 * adding a gait both read it, which keeps the clip paths and the object names the same. A clip
 * needs its final length before a gait is added, because the keys are spread over that length.
 */
#include "scenes/models/unicorn_model.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/render/mesh_builder.h"
#include "platform/engine/render/mesh_renderer.h"
#include "scenes/asset_reader.h"
#include "scenes/scene_kit.h"

using engine::vec2;
using engine::vec3;

namespace {

// The palette's cells, one texel each.
enum Cell { Coat, Mane, ManeTip, Horn, Hooves, Socks, Blaze, Eye, kCells };

// The middle of a cell's texel: with eight cells Coat is at 0.5 / 8 = 0.0625 and Eye at 7.5 / 8 =
// 0.9375. kCells has to stay last in the enum, as it is both the divisor here and the texture's
// width.
vec2 cell(Cell c) { return {(float(c) + 0.5f) / float(kCells), 0.5f}; }

engine::Color shade(engine::Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

engine::Color colorOr(const AssetNode& unicorn, std::string_view key, engine::Color fallback) {
    const auto found = unicorn.find(key);
    return found ? found->asColor() : fallback;
}

engine::quat tilt(float degreesX) { return engine::eulerToQuat(vec3(degreesX, 0, 0)); }

// Body, neck and head are separate lofts with their ends sunk into one another, so no rings have
// to match at the joins. Here y is up from the ground and z points toward the muzzle.
engine::MeshHandle bodyMesh() {
    engine::MeshBuilder b("UnicornBody");
    b.uv(cell(Coat));
    // Rump to chest, a little deeper at the chest.
    b.loft({{{0, 0.5f, -0.42f}, 0.02f, 0.02f},
            {{0, 0.52f, -0.38f}, 0.13f, 0.14f},
            {{0, 0.53f, -0.25f}, 0.19f, 0.19f},
            {{0, 0.52f, 0.0f}, 0.18f, 0.18f},
            {{0, 0.53f, 0.22f}, 0.19f, 0.2f},
            {{0, 0.55f, 0.34f}, 0.15f, 0.16f},
            {{0, 0.57f, 0.4f}, 0.04f, 0.04f}},
           12);
    // Neck, up and forward from the chest to behind the head.
    b.loft({{{0, 0.56f, 0.27f}, 0.12f, 0.13f},
            {{0, 0.7f, 0.36f}, 0.1f, 0.11f},
            {{0, 0.84f, 0.44f}, 0.085f, 0.09f},
            {{0, 0.93f, 0.48f}, 0.07f, 0.07f}},
           10);
    // Head with its muzzle.
    b.loft({{{0, 0.95f, 0.41f}, 0.04f, 0.04f},
            {{0, 0.94f, 0.46f}, 0.1f, 0.1f},
            {{0, 0.9f, 0.58f}, 0.085f, 0.085f},
            {{0, 0.84f, 0.7f}, 0.07f, 0.065f},
            {{0, 0.82f, 0.75f}, 0.03f, 0.03f}},
           10);
    for (float x : {-0.055f, 0.055f}) {
        b.at(vec3(x, 1.0f, 0.46f), engine::eulerToQuat(vec3(-15, 0, x < 0 ? 18.0f : -18.0f))).cone({0, 0, 0}, 0.028f, 0.09f, 6);
        // The placement goes back to the origin first, or the eye would take on the ear's tilt.
        // 0.055 * 1.55 is about 0.085, the head's radius at z 0.58, so the eye sits half out of
        // the side of the head.
        b.at(vec3(0)).uv(cell(Eye)).ellipsoid({x * 1.55f, 0.93f, 0.58f}, vec3(0.018f, 0.022f, 0.018f), 5, 8);
        // The chosen cell stays in force, so without this the second ear would get the eye's
        // colour.
        b.uv(cell(Coat));
    }
    b.at(vec3(0)).uv(cell(Blaze)).ellipsoid({0, 0.955f, 0.55f}, vec3(0.045f, 0.02f, 0.06f), 5, 8);
    // The horn: a spiral, leaning forward.
    b.at(vec3(0, 0.99f, 0.52f), tilt(35)).uv(cell(Horn));
    // Laid out straight up and tilted by the placement above: the tip, 0.27 along the horn, ends
    // near y 1.21 and z 0.67. The zero radius closes it to a point.
    b.loft({{{0, 0, 0}, 0.036f, 0.036f}, {{0, 0.09f, 0}, 0.026f, 0.026f}, {{0, 0.18f, 0}, 0.014f, 0.014f}, {{0, 0.27f, 0}, 0, 0}},
           6, 540);
    return b.build();
}

// One leg hanging from its pivot (shoulder or hip) down to the ground.
engine::MeshHandle legMesh() {
    // The origin is the joint, so turning the object swings the leg. The hoof ends at -0.45 and
    // the pivots in kLegs are 0.45 high, which puts it on the ground; the two must change
    // together.
    engine::MeshBuilder b("UnicornLeg");
    b.uv(cell(Coat)).loft({{{0, 0.04f, 0}, 0.06f, 0.07f}, {{0, -0.08f, 0.005f}, 0.06f, 0.065f}, {{0, -0.2f, 0}, 0.04f, 0.045f}}, 8);
    b.uv(cell(Socks)).loft({{{0, -0.2f, 0}, 0.042f, 0.045f}, {{0, -0.3f, 0.01f}, 0.034f, 0.036f}, {{0, -0.38f, 0.01f}, 0.036f, 0.038f}}, 8);
    b.uv(cell(Hooves)).loft({{{0, -0.38f, 0.01f}, 0.045f, 0.045f}, {{0, -0.45f, 0.015f}, 0.05f, 0.052f}}, 8);
    return b.build();
}

// The mane along the top of the neck, from the poll down to the withers, in tufts.
engine::MeshHandle maneMesh() {
    engine::MeshBuilder b("UnicornMane");
    for (int i = 0; i < 8; ++i) {
        const float u = float(i) / 7;
        // Relative to the mane's pivot at the poll: the first tuft is at y 0.08, z -0.02 and the
        // last at y -0.28, z -0.21.
        const vec3 at = vec3(0, 0.08f - 0.36f * u, -0.02f - 0.19f * u);
        b.uv(cell(i % 2 ? ManeTip : Mane)).ellipsoid(at, vec3(0.03f, 0.075f, 0.05f), 5, 8);
    }
    b.uv(cell(Mane)).ellipsoid({0, 0.07f, 0.1f}, vec3(0.03f, 0.03f, 0.06f), 5, 8);  // forelock
    return b.build();
}

engine::MeshHandle tailMesh() {
    engine::MeshBuilder b("UnicornTail");
    b.uv(cell(Mane)).loft({{{0, 0, 0.02f}, 0.03f, 0.03f},
                           {{0, 0.03f, -0.1f}, 0.06f, 0.06f},
                           {{0, -0.06f, -0.2f}, 0.07f, 0.07f},
                           {{0, -0.18f, -0.25f}, 0.055f, 0.055f}},
                          8);
    // Begins on the last ring of the loft above with the same radius, so the colour changes
    // without a step.
    b.uv(cell(ManeTip)).loft({{{0, -0.18f, -0.25f}, 0.055f, 0.055f}, {{0, -0.28f, -0.26f}, 0.035f, 0.035f}, {{0, -0.33f, -0.25f}, 0, 0}}, 8);
    return b.build();
}

// The pivot is where the part's object sits in the model, and a clip's rotation turns the mesh
// about it.
engine::GameObject& part(SceneKit& kit, const std::string& name, engine::GameObject& model, vec3 pivot,
                         engine::MeshHandle mesh, const engine::MaterialHandle& coat) {
    engine::GameObject& o = kit.object(name, model, pivot);
    o.addComponent<engine::MeshRenderer>(std::move(mesh), coat);
    return o;
}

struct Leg {
    const char* name;
    // The sign of z also tells addGait a front leg from a hind one.
    vec3 pivot;
    float phase;  // in a stride, 0..1
};
// A rotary gallop: the hind legs land just before the front ones.
constexpr Leg kLegs[] = {{"LegFrontLeft", {-0.1f, 0.45f, 0.26f}, 0.55f},
                         {"LegFrontRight", {0.1f, 0.45f, 0.26f}, 0.7f},
                         {"LegBackLeft", {-0.1f, 0.45f, -0.27f}, 0.0f},
                         {"LegBackRight", {0.1f, 0.45f, -0.27f}, 0.15f}};

std::string underModel(const char* name) { return std::string("Model/") + name; }

}  // namespace

// Only "color" has no fallback. A missing mane is the coat at 70% brightness, missing tips follow
// the mane even when that was given, and missing socks or blaze vanish into the coat.
engine::TextureHandle unicornLook(const AssetNode& unicorn) {
    const engine::Color coat = unicorn["color"].asColor();
    const engine::Color mane = colorOr(unicorn, "mane", shade(coat, 0.7f));
    // The order must follow the Cell enum, since the index becomes the texel.
    const engine::Color colors[kCells] = {coat,
                                          mane,
                                          colorOr(unicorn, "maneTip", mane),
                                          colorOr(unicorn, "horn", {1, 0.84f, 0.35f, 1}),
                                          colorOr(unicorn, "hooves", {0.35f, 0.32f, 0.35f, 1}),
                                          colorOr(unicorn, "socks", coat),
                                          colorOr(unicorn, "blaze", coat),
                                          {0.08f, 0.06f, 0.12f, 1}};
    auto look = engine::Texture2D::create(kCells, 1, engine::TextureFormat::RGBA32, false);
    look->setName(unicorn["name"].asString());
    look->setFilterMode(engine::FilterMode::Point);  // every part samples its cell's centre
    for (int c = 0; c < kCells; ++c) look->setPixel(c, 0, colors[c]);
    look->apply();
    return look;
}

// In the order of the struct's fields; all four have one type, so a swap would still compile.
UnicornMeshes unicornMeshes() { return {bodyMesh(), maneMesh(), tailMesh(), legMesh()}; }

void buildUnicornModel(SceneKit& kit, engine::GameObject& parent, const engine::MaterialHandle& coat,
                       const UnicornMeshes& meshes) {
    engine::GameObject& model = kit.object("Model", parent);
    part(kit, "Body", model, vec3(0), meshes.body, coat);
    part(kit, "Mane", model, vec3(0, 0.98f, 0.44f), meshes.mane, coat);
    part(kit, "Tail", model, vec3(0, 0.56f, -0.4f), meshes.tail, coat);
    for (const Leg& l : kLegs) part(kit, l.name, model, l.pivot, meshes.leg, coat);
}

// Adds rotation tracks for the legs, tail and mane only, leaving the track of "Model" itself to
// the caller.
void addGait(engine::AnimationClip& clip, Gait gait) {
    const float length = clip.length();
    for (const Leg& l : kLegs) {
        const bool front = l.pivot.z > 0;
        std::vector<engine::ClipKey> keys;
        switch (gait) {
            case Gait::Gallop:
                // Swing forward and back once a stride, the stride being the clip.
                for (int k = 0; k <= 8; ++k) {
                    const float t = float(k) / 8;
                    // The sine has the same value at t = 0 and t = 1, so a looping clip has no
                    // jump. A hind leg with phase 0 reaches its full 32 degrees at t = 0.25, which
                    // is 0.1 s into the 0.4 s run.
                    const float swing = std::sin(2 * 3.14159265f * (t + l.phase)) * (front ? 38.0f : 32.0f);
                    // A negative turn about x brings a hanging leg forward, hence the sign.
                    keys.push_back({t * length, vec3(-swing, 0, 0)});
                }
                break;
            case Gait::Tuck:  // legs folded under in the air
                // The pose is held over the middle half: in a 0.6 s jump from 0.15 s to 0.45 s.
                keys = {{0, vec3(0)}, {length * 0.25f, vec3(front ? -70.0f : 60.0f, 0, 0)},
                        {length * 0.75f, vec3(front ? -70.0f : 60.0f, 0, 0)}, {length, vec3(0)}};
                break;
            case Gait::Stretch:  // sliding: front legs reach ahead, hind legs trail
                keys = {{0, vec3(0)}, {length * 0.15f, vec3(front ? -75.0f : 70.0f, 0, 0)},
                        {length * 0.85f, vec3(front ? -75.0f : 70.0f, 0, 0)}, {length, vec3(0)}};
                break;
            case Gait::Sprawl:  // the crash: legs thrown out
                // No key leads back to zero, so the legs stay thrown out at the end of the clip.
                keys = {{0, vec3(0)}, {length * 0.4f, vec3(front ? -50.0f : 40.0f, 0, front ? 20.0f : -20.0f)},
                        {length, vec3(front ? -50.0f : 40.0f, 0, front ? 20.0f : -20.0f)}};
                break;
        }
        clip.rotation(std::move(keys), underModel(l.name));
    }
    // The tail streams behind and swings; the mane bobs with the stride.
    const float lift = gait == Gait::Gallop ? 1 : 0;
    // The sideways swing belongs to the gallop; in the other gaits lift is 0 and the tail only
    // dips from -25 to -35 and back.
    clip.rotation({{0, vec3(-25, 12 * lift, 0)}, {length * 0.5f, vec3(-35, -12 * lift, 0)}, {length, vec3(-25, 12 * lift, 0)}},
                  "Model/Tail");
    clip.rotation({{0, vec3(0)}, {length * 0.5f, vec3(8 * lift + (gait == Gait::Tuck ? 15.0f : 0.0f), 0, 0)}, {length, vec3(0)}},
                  "Model/Mane");
}

engine::ClipHandle unicornRunClip() {
    auto run = std::make_shared<engine::AnimationClip>("run", 0.4f, engine::WrapMode::Loop);
    // The first and last keys are equal, so the bob repeats without a jump.
    run->position({{0, vec3(0)}, {0.2f, vec3(0, 0.08f, 0)}, {0.4f, vec3(0)}}, "Model");
    // Running is upright and full size, whatever clip was cut off before it (a crash, a slide).
    run->rotation({{0, vec3(0)}, {0.4f, vec3(0)}}, "Model");
    run->scale({{0, vec3(1)}, {0.4f, vec3(1)}}, "Model");
    addGait(*run, Gait::Gallop);
    return run;
}
