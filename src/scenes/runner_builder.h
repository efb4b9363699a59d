#pragma once
// The runner (a unicorn built from simple shapes, dressed per chosen unicorn), its follow camera,
// the pickup effect pools, the sound player and the swipe reader.

#include "platform/engine/game_object.h"
#include "scenes/asset_reader.h"
#include "scenes/models/unicorn_model.h"
#include "scenes/scene_kit.h"

class MainCharacterController;
class PoolTerrian;
class SoundManager;

struct BuiltRunner {
    engine::GameObject* runner = nullptr;
    engine::GameObject* menuUnicorn = nullptr;
    MainCharacterController* hero = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* effects = nullptr;
    engine::GameObject* magnetTarget = nullptr;
    engine::MaterialHandle unicornMaterial;
    std::vector<engine::TextureHandle> unicornLooks;
    UnicornMeshes unicornMeshes;  // every unicorn model's shapes
};

BuiltRunner buildRunner(SceneKit& kit, const AssetNode& game, PoolTerrian& pool);
void buildSounds(SceneKit& kit, const AssetNode& sounds);
