#pragma once
// The look of the track's content: coins, apples, carrots, the magnet and the score booster, each
// hurdle kind and the scenery of the three patch sets, as meshes coloured from one palette texture.
// A mesh replaces the shape of an object the track builder made, so colliders, tags and placement
// stay as they were; each mesh is laid out in its object's unit space (the object's scale applies).

#include "platform/engine/game_object.h"
#include "platform/engine/render/color.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/texture_2d.h"

struct TrackModels {
    TrackModels();

    engine::TextureHandle palette;
    // Collectibles, in real units (their "Mesh" objects are unscaled).
    engine::MeshHandle coin, apple, carrot;
    // The power-ups, within a unit sphere.
    engine::MeshHandle magnet, booster;
    // Hurdles and ground, within a unit box.
    engine::MeshHandle block, lowBar, highBar, cart, collapsingRoad;
    // Scenery: a building, a pine's tiers, a bush, a round tree of the meadow, a clump of flowers.
    engine::MeshHandle building, pine, bush, meadowTree, flowers;

    // Gives `o` the mesh, coloured from the palette and tinted.
    void dress(engine::GameObject& o, const engine::MeshHandle& mesh, engine::Color tint = engine::Color::white()) const;
};

// A falling tree's trunk and crown as one mesh in the trunk's unit space (the log along x): the
// trunk is `trunkSize`, and the crown, `crownSize` across, stands at `crownAt` in the trunk's units.
engine::MeshHandle fallenTreeMesh(engine::vec3 trunkSize, engine::vec3 crownAt, float crownSize);
