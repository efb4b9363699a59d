#pragma once
// The unicorn as the run and the menus draw it: a smooth low-poly body with head, neck, ears, eyes
// and a spiralled horn, a mane and a tail that sway, and four legs that the clips swing from the
// shoulders and hips. Every part is coloured from the unicorn's look, a small palette texture, so
// dressing another unicorn swaps one texture.

#include <string>

#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/texture_2d.h"

class AssetNode;
class SceneKit;

namespace engine {
class GameObject;
}

// The palette of one unicorn from its content entry: "color" (the coat) and the optional "mane",
// "maneTip", "horn", "hooves", "socks" and "blaze".
engine::TextureHandle unicornLook(const AssetNode& unicorn);

// The shapes of the model's parts, made once and shared by every unicorn built from them.
struct UnicornMeshes {
    engine::MeshHandle body, mane, tail, leg;
};
UnicornMeshes unicornMeshes();

// "Model" under `parent`, all of it dressed by `coat`.
void buildUnicornModel(SceneKit& kit, engine::GameObject& parent, const engine::MaterialHandle& coat,
                       const UnicornMeshes& meshes);

// How the legs, the mane and the tail move in a clip of the runner (paths under "Model").
enum class Gait { Gallop, Tuck, Stretch, Sprawl };
void addGait(engine::AnimationClip& clip, Gait gait);

// The run, "run": a bob and a gallop, upright and full size (for an Animation over "Model").
engine::ClipHandle unicornRunClip();
