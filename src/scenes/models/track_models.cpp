/*
 * Builds the track's pickups, obstacles and scenery as meshes out of boxes, lofts, rings and
 * ellipsoids, coloured from one strip of flat colours. A mesh function sets a uv that points at
 * one colour cell, adds shapes, then moves on to the next cell, so a model of many colours needs a
 * single material. The TrackModels constructor makes the fixed models and paints the strip;
 * dress() then puts a mesh, a tint and that strip on an object. The fallen tree is made by its own
 * call, since its shape depends on the sizes passed in. Both uv and at() on the builder stay in
 * force until set again.
 */
#include "scenes/models/track_models.h"

#include <cmath>
#include <vector>

#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_builder.h"
#include "platform/engine/render/mesh_renderer.h"

using engine::MeshBuilder;
using engine::vec2;
using engine::vec3;

namespace {

// The order is that of kPalette's rows, and kCells must stay last because it is the strip's width.
// A new colour needs a row at the same position; a row left out still compiles and shifts the
// colours after it.
enum Cell {
    Gold, GoldDark, Red, White, DarkGrey, Yellow, Black, Bark, Leaf, LeafDark, Orange, Silver, Purple, Glass,
    Concrete, Lamp, WoodLight, Pink, Lilac, kCells
};

const engine::Color kPalette[kCells] = {
    {1.0f, 0.82f, 0.15f, 1}, {0.85f, 0.6f, 0.05f, 1}, {0.86f, 0.16f, 0.16f, 1}, {0.97f, 0.97f, 0.97f, 1},
    {0.25f, 0.26f, 0.3f, 1},  {1.0f, 0.84f, 0.1f, 1},  {0.1f, 0.1f, 0.12f, 1},  {0.45f, 0.3f, 0.17f, 1},
    {0.22f, 0.62f, 0.25f, 1}, {0.12f, 0.45f, 0.2f, 1}, {1.0f, 0.5f, 0.08f, 1},  {0.85f, 0.87f, 0.9f, 1},
    {0.62f, 0.25f, 0.95f, 1}, {0.55f, 0.8f, 0.95f, 1}, {0.82f, 0.8f, 0.76f, 1}, {1.0f, 0.97f, 0.7f, 1},
    {0.85f, 0.68f, 0.45f, 1}, {0.98f, 0.55f, 0.78f, 1}, {0.72f, 0.55f, 0.98f, 1}};

// The centre of a cell, clear of its neighbours: Red is index 2 of 19, so u = 2.5 / 19, about
// 0.13.
vec2 cell(Cell c) { return {(float(c) + 0.5f) / float(kCells), 0.5f}; }

engine::quat turn(vec3 degrees) { return engine::eulerToQuat(degrees); }

engine::MeshHandle coinMesh() {
    MeshBuilder b("Coin");
    b.uv(cell(Gold)).loft({{{0, 0, -0.03f}, 0.2f, 0.2f}, {{0, 0, 0.03f}, 0.2f, 0.2f}}, 12);
    // The rim's tube spans radii 0.18 to 0.25, so it swallows the disc's edge at 0.2 and stands
    // slightly proud of both faces.
    b.uv(cell(GoldDark)).torus({0, 0, 0}, 0.215f, 0.035f, 360, 14, 4);
    b.uv(cell(GoldDark)).torus({0, 0, 0}, 0.11f, 0.018f, 360, 10, 3);
    return b.build();
}

engine::MeshHandle appleMesh() {
    MeshBuilder b("Apple");
    b.uv(cell(Red)).ellipsoid({0, 0, 0}, {0.2f, 0.18f, 0.2f}, 6, 10);
    // The stem starts at 0.14, inside the flesh that ends at 0.18, so no gap shows under it.
    b.uv(cell(Bark)).cylinder({0, 0.14f, 0}, 0.015f, 0.1f, 5);
    b.at({0.06f, 0.22f, 0}, turn({0, 0, -25})).uv(cell(Leaf)).ellipsoid({0, 0, 0}, {0.07f, 0.012f, 0.035f}, 4, 8);
    return b.build();
}

engine::MeshHandle carrotMesh() {
    MeshBuilder b("Carrot");
    // Rings from the crown down: the jump from radius 0.02 to 0.09 within 0.01 makes a nearly flat
    // shoulder, and the last radius of 0 closes the tip.
    b.uv(cell(Orange)).loft({{{0, 0.18f, 0}, 0.02f, 0.02f},
                             {{0, 0.17f, 0}, 0.09f, 0.09f},
                             {{0, 0.0f, 0}, 0.075f, 0.075f},
                             {{0, -0.2f, 0}, 0.035f, 0.035f},
                             {{0, -0.28f, 0}, 0, 0}},
                            10);
    // Three leaves a third of a turn apart. Each is raised 0.08 in its own tilted frame, so they
    // fan out from one point above the crown.
    for (float a : {0.0f, 120.0f, 240.0f})
        b.at({0, 0.2f, 0}, turn({18, a, 0})).uv(cell(Leaf)).ellipsoid({0, 0.08f, 0}, {0.018f, 0.09f, 0.03f}, 4, 6);
    return b.build();
}

engine::MeshHandle magnetMesh() {
    MeshBuilder b("Magnet");
    // A horseshoe magnet: the red bend, straight arms and silver poles.
    b.at({0, -0.05f, 0}, turn({0, 0, 180})).uv(cell(Red)).torus({0, 0, 0}, 0.22f, 0.09f, 180, 14, 8);
    // Drops the half turn used for the bend; otherwise the arms and poles would be built upside
    // down.
    b.at(vec3(0)).uv(cell(Red));
    for (float x : {-0.22f, 0.22f}) {
        b.uv(cell(Red)).cylinder({x, -0.05f, 0}, 0.09f, 0.2f, 10);
        b.uv(cell(Silver)).cylinder({x, 0.15f, 0}, 0.092f, 0.13f, 10);
    }
    return b.build();
}

engine::MeshHandle boosterMesh() {
    MeshBuilder b("ScoreBooster");
    std::vector<vec2> star;
    // Ten corners alternate between tip and notch, starting a quarter turn round so that one tip
    // points up: corner 0 is at (0, 0.45), corner 1 at 126 degrees with radius 0.2.
    for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f / 2 + 2 * 3.14159265f * float(i) / 10;
        const float r = i % 2 ? 0.2f : 0.45f;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    b.uv(cell(Purple)).prism({0, 0, 0}, star, 0.16f);
    b.uv(cell(Gold)).ellipsoid({0, 0, 0}, {0.13f, 0.13f, 0.12f}, 6, 10);
    return b.build();
}

// A barrier wall: red, with white bands, a dark foot and cap.
engine::MeshHandle blockMesh() {
    MeshBuilder b("Block");
    b.uv(cell(Red)).box({0, 0, 0}, {0.96f, 0.96f, 0.9f});
    b.uv(cell(White));
    // Wider and deeper than the red body, so the bands' faces never share a plane with it and
    // flicker.
    for (float y : {-0.2f, 0.2f}) b.box({0, y, 0}, {1.0f, 0.12f, 0.93f});
    b.uv(cell(DarkGrey)).box({0, -0.46f, 0}, {1.0f, 0.08f, 1.0f}).box({0, 0.48f, 0}, {0.98f, 0.05f, 0.95f});
    return b.build();
}

// A jump bar: red and white blocks between two dark feet.
engine::MeshHandle lowBarMesh() {
    MeshBuilder b("LowBar");
    for (int i = 0; i < 6; ++i)
        b.uv(cell(i % 2 ? White : Red)).box({-0.42f + 0.168f * float(i), 0.15f, 0}, {0.168f, 0.6f, 0.8f});
    b.uv(cell(DarkGrey));
    // The feet run the full height from -0.5 to 0.5, while the blocks span -0.15 to 0.45, which
    // leaves the gap under the bar.
    for (float x : {-0.48f, 0.48f}) b.box({x, 0, 0}, {0.05f, 1.0f, 1.3f});
    return b.build();
}

// A slide board: yellow with black slanted stripes and a black frame.
engine::MeshHandle highBarMesh() {
    MeshBuilder b("HighBar");
    b.uv(cell(Yellow)).box({0, 0, 0}, {1.0f, 1.0f, 0.8f});
    b.uv(cell(Black));
    for (int i = 0; i < 5; ++i)
        b.at({-0.3f + 0.15f * float(i), 0, 0}, turn({0, 0, 20})).box({0, 0, 0}, {0.06f, 0.9f, 0.84f});
    // Clears the last stripe's tilt before the frame is added. The stripes, 0.9 long at 20
    // degrees, reach about 0.433 up and down, just short of the frame's inner edge at 0.435.
    b.at(vec3(0)).box({0, 0.47f, 0}, {1.02f, 0.07f, 0.86f}).box({0, -0.47f, 0}, {1.02f, 0.07f, 0.86f});
    return b.build();
}

}  // namespace

// The log along x, with its cut ends, and the crown beyond its -x end: one model, so the tree
// falls (and is drawn) as one.
engine::MeshHandle fallenTreeMesh(vec3 trunkSize, vec3 crownAt, float crownSize) {
    MeshBuilder b("FallenTree");
    b.uv(cell(Bark)).loft({{{-0.5f, 0, 0}, 0.46f, 0.46f}, {{0, 0, 0}, 0.5f, 0.5f}, {{0.5f, 0, 0}, 0.46f, 0.46f}}, 12);
    b.uv(cell(WoodLight));
    // Thin discs straddling each end; their radius of 0.38 against the log's 0.46 leaves a ring of
    // bark round the cut.
    for (float x : {-0.5f, 0.5f}) b.loft({{{x - 0.01f, 0, 0}, 0.38f, 0.38f}, {{x + 0.01f, 0, 0}, 0.38f, 0.38f}}, 12);
    // The crown's parts, made in its own units and carried into the trunk's.
    const vec3 k = vec3(crownSize) / trunkSize;
    // Dividing by trunkSize cancels the stretch the log's object gets when scaled by it, so the
    // crown stays round. With a trunk of (4, 1, 1) and a crown size of 2, k is (0.5, 2, 2): radius
    // 0.42 becomes (0.21, 0.84, 0.84) and is 0.84 each way once scaled. crownAt is already in the
    // trunk's units and is not multiplied. No component of trunkSize may be zero.
    auto leaves = [&](Cell c, vec3 centre, float radius, int rings, int segments) {
        b.uv(cell(c)).ellipsoid(crownAt + centre * k, radius * k, rings, segments);
    };
    leaves(Leaf, {0, 0, 0}, 0.42f, 5, 8);
    leaves(LeafDark, {0.22f, 0.12f, 0.1f}, 0.28f, 4, 7);
    leaves(LeafDark, {-0.2f, 0.15f, -0.12f}, 0.26f, 4, 7);
    leaves(Leaf, {0.02f, 0.3f, 0}, 0.24f, 4, 7);
    return b.build();
}

namespace {

// The oncoming tram: its front faces -z, toward the runner, with two bright headlights.
engine::MeshHandle cartMesh() {
    MeshBuilder b("Tram");
    b.uv(cell(Red)).box({0, -0.15f, 0}, {0.96f, 0.6f, 0.98f});
    b.uv(cell(Glass)).box({0, 0.27f, 0}, {0.94f, 0.24f, 0.92f});
    b.uv(cell(White)).box({0, 0.2f, 0}, {0.97f, 0.06f, 0.99f}).box({0, 0.44f, 0}, {0.98f, 0.12f, 1.0f});
    b.uv(cell(DarkGrey));
    for (float x : {-0.38f, 0.38f})
        for (float z : {-0.33f, 0.33f}) b.box({x, -0.47f, z}, {0.16f, 0.08f, 0.18f});
    b.uv(cell(Lamp));
    // The lamps reach z = -0.505, past the body's front at -0.49, so they are not buried in it.
    for (float x : {-0.3f, 0.3f}) b.box({x, -0.22f, -0.495f}, {0.18f, 0.08f, 0.02f});
    return b.build();
}

// A road section about to give way: the slab broken by cracks spreading from its middle, with
// yellow and black warning bands across both ends.
engine::MeshHandle collapsingRoadMesh() {
    MeshBuilder b("CollapsingRoad");
    b.uv(cell(Concrete)).box({0, 0, 0}, {1, 1, 1});
    b.uv(cell(Black));
    const float spokes[] = {10, 75, 140, 200, 255, 320};
    // Each crack is 0.4 long and centred 0.2 out, so it runs from the middle to 0.4, short of the
    // bands that begin at 0.41. The angle is negated because a positive turn about y swings +x
    // toward -z, while the position goes toward +z.
    for (const float a : spokes) {
        const float r = glm::radians(a);
        b.at({0.2f * std::cos(r), 0.5f, 0.2f * std::sin(r)}, turn({0, -a, 0})).box({0, 0, 0}, {0.4f, 0.02f, 0.03f});
    }
    // Loose cracks away from the middle, each as x, z and a turn in degrees.
    const float cracks[][3] = {{-0.3f, -0.25f, 30}, {0.28f, 0.22f, -40}, {-0.25f, 0.28f, 15}, {0.3f, -0.2f, 70}};
    for (const auto& c : cracks) b.at({c[0], 0.5f, c[1]}, turn({0, c[2], 0})).box({0, 0, 0}, {0.25f, 0.02f, 0.025f});
    b.at(vec3(0));
    // Six tiles of a sixth fill the width, the first centred at -0.417. They rise 0.015 above the
    // slab, a little more than the cracks' 0.01.
    for (const float z : {-0.45f, 0.45f})
        for (int i = 0; i < 6; ++i)
            b.uv(cell(i % 2 ? Black : Yellow)).box({-0.5f + (float(i) + 0.5f) / 6, 0.5f, z}, {1.0f / 6, 0.03f, 0.08f});
    return b.build();
}

// A block of flats: its walls take the building's colour, rows of windows on the sides and front.
engine::MeshHandle buildingMesh() {
    MeshBuilder b("Building");
    b.uv(cell(Concrete)).box({0, 0, 0}, {1, 1, 1});
    b.uv(cell(DarkGrey)).box({0, 0.505f, 0}, {1.02f, 0.02f, 1.02f});
    b.uv(cell(Glass));
    for (int row = 0; row < 6; ++row) {
        // Rows climb from -0.38 to 0.37, which keeps the top windows below the roof slab. The
        // panels sit 0.005 outside the walls so that they do not flicker against them.
        const float y = -0.38f + 0.15f * float(row);
        for (int col = 0; col < 3; ++col) {
            const float z = -0.3f + 0.3f * float(col);
            for (float x : {-0.505f, 0.505f}) b.panel({x, y, z}, {x, 0, 0}, {0.14f, 0.08f});
            b.panel({-0.3f + 0.3f * float(col), y, -0.505f}, {0, 0, -1}, {0.14f, 0.08f});
        }
    }
    return b.build();
}

engine::MeshHandle pineMesh() {
    MeshBuilder b("Pine");
    // Base height, radius and height of each cone, from the ground up. Each tip ends inside the
    // tier above (the first at 0.05, over a base at -0.2), and the last reaches 0.5.
    const float tiers[][3] = {{-0.5f, 0.5f, 0.55f}, {-0.2f, 0.4f, 0.5f}, {0.1f, 0.3f, 0.4f}};
    int i = 0;
    for (const auto& t : tiers) b.uv(cell(i++ % 2 ? LeafDark : Leaf)).cone({0, t[0], 0}, t[1], t[2], 10);
    return b.build();
}

engine::MeshHandle bushMesh() {
    MeshBuilder b("Bush");
    b.uv(cell(Leaf)).ellipsoid({0, -0.05f, 0}, {0.42f, 0.4f, 0.42f}, 5, 8);
    b.uv(cell(LeafDark)).ellipsoid({0.22f, 0.05f, 0.12f}, vec3(0.26f), 4, 7).ellipsoid({-0.2f, 0.08f, -0.1f}, vec3(0.25f), 4, 7);
    return b.build();
}

// A meadow tree: a short trunk under a round, leafy crown.
engine::MeshHandle meadowTreeMesh() {
    MeshBuilder b("MeadowTree");
    // The trunk ends at 0, inside the crown, whose underside is at -0.15.
    b.uv(cell(Bark)).cylinder({0, -0.5f, 0}, 0.07f, 0.5f, 6);
    b.uv(cell(Leaf)).ellipsoid({0, 0.15f, 0}, {0.38f, 0.3f, 0.38f}, 5, 8);
    b.uv(cell(LeafDark)).ellipsoid({0.18f, 0.25f, 0.12f}, vec3(0.22f), 4, 7).ellipsoid({-0.17f, 0.28f, -0.1f}, vec3(0.2f), 4, 7);
    return b.build();
}

// A clump of three flowers, pink, white and lilac, each a five-petalled head on its stem.
engine::MeshHandle flowersMesh() {
    MeshBuilder b("Flowers");
    std::vector<vec2> petals;
    // Twenty steps of 18 degrees land exactly on the petals' tips and notches: step 0 has radius
    // 0.3, step 2 (36 degrees) 0.1, step 4 (72 degrees) 0.3 again. A count that is not a multiple
    // of ten would miss some of them.
    for (int i = 0; i < 20; ++i) {
        const float a = 2 * 3.14159265f * float(i) / 20;
        const float r = 0.1f + 0.2f * std::abs(std::cos(2.5f * a));  // five rounded lobes
        petals.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    const struct {
        vec3 at;
        Cell petal;
    } heads[] = {{{0, 0.3f, 0}, Pink}, {{0.35f, 0.1f, 0.2f}, White}, {{-0.3f, 0.2f, -0.25f}, Lilac}};
    for (const auto& h : heads) {
        // Resets the previous flower's placement, then grows the stem from the ground at -0.5 up
        // to the head's height.
        b.at(vec3(0)).uv(cell(Leaf)).cylinder({h.at.x, -0.5f, h.at.z}, 0.025f, h.at.y + 0.5f, 4);
        // Turned up and a little back, toward the runner coming along the track.
        b.at(h.at, turn({-130, 0, 0})).uv(cell(h.petal)).prism({0, 0, 0}, petals, 0.05f);
        // Placed without the head's tilt, so the offset is plainly up and toward -z, the side the
        // runner comes from.
        b.at(h.at).uv(cell(Yellow)).ellipsoid({0, 0.03f, -0.03f}, {0.08f, 0.06f, 0.08f}, 3, 6);
    }
    return b.build();
}

}  // namespace

// The strip must be kCells wide, as the uvs baked into the meshes divide by that count.
TrackModels::TrackModels()
    : coin(coinMesh()), apple(appleMesh()), carrot(carrotMesh()), magnet(magnetMesh()), booster(boosterMesh()), block(blockMesh()),
      lowBar(lowBarMesh()), highBar(highBarMesh()), cart(cartMesh()),
      collapsingRoad(collapsingRoadMesh()), building(buildingMesh()), pine(pineMesh()), bush(bushMesh()),
      meadowTree(meadowTreeMesh()), flowers(flowersMesh()) {
    palette = engine::Texture2D::create(kCells, 1, engine::TextureFormat::RGBA32, false);
    palette->setName("TrackPalette");
    palette->setFilterMode(engine::FilterMode::Point);  // every part samples its cell's centre
    for (int c = 0; c < kCells; ++c) palette->setPixel(c, 0, kPalette[c]);
    palette->apply();
}

// An object without a renderer or material is left untouched, mesh included. The material is
// changed in place, so another renderer holding the same one takes on this tint too.
void TrackModels::dress(engine::GameObject& o, const engine::MeshHandle& mesh, engine::Color tint) const {
    auto* renderer = o.getComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) return;
    renderer->mesh = mesh;
    renderer->material->setColor(tint);
    renderer->material->setMainTexture(palette);
}
