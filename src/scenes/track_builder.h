#pragma once
// Builds the track from assets/track.json: the track root with its terrain pool and slide, the
// themed patch sets (ground, hurdle groups, collectibles, scenery) and the tutorial track.

#include <map>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/render/material.h"
#include "scenes/asset_reader.h"
#include "scenes/models/ground_textures.h"
#include "scenes/models/track_models.h"
#include "scenes/scene_kit.h"

class PoolTerrian;
class ShowTutorialManager;

struct BuiltTrack {
    engine::GameObject* root = nullptr;
    PoolTerrian* pool = nullptr;
    ShowTutorialManager* tutorial = nullptr;
};

class TrackBuilder {
public:
    TrackBuilder(SceneKit& kit, const AssetNode& content, const AssetNode& tuning);

    BuiltTrack build();

private:
    struct Look;
    engine::GameObject& buildPatch(const AssetNode& patch, const Look& look, engine::Transform* parent);
    void buildRow(const AssetNode& row, engine::GameObject& hurdles, engine::GameObject& coins, float length);
    void buildLayout(const std::string& lanes, engine::GameObject& layout, float z, const AssetNode& where);
    void buildItems(const std::string& lanes, engine::GameObject& coins, float z, const AssetNode& where);
    // `filler`, when given, gets a plank over each gap: shown after a continue, so the runner is
    // back on solid ground wherever it fell. The deadly volumes of the gaps go under `hazards` when
    // given (the patch's hurdles, which the continue clears with them), else under the ground.
    void buildGround(engine::GameObject& patch, const AssetNode& rows, float length, const Look& look,
                     engine::GameObject* filler = nullptr, engine::GameObject* hazards = nullptr);
    void buildScenery(engine::GameObject& patch, float length, const Look& look);
    void buildTutorial(const AssetNode& tutorial, engine::GameObject& holder);

    // Hurdles, one per lane slot.
    void block(engine::GameObject& parent, float x, float z, const std::string& tag = "Hurdle");
    void lowBar(engine::GameObject& parent, float x, float z, const std::string& tag = "Hurdle");
    void highBar(engine::GameObject& parent, float x, float z, const std::string& tag = "Hurdle");
    void fallingTree(engine::GameObject& parent, float x, float z);
    void mover(engine::GameObject& parent, float x, float z);
    void pickup(engine::GameObject& parent, float x, float z, const std::string& tag);
    // Collectibles.
    engine::GameObject& item(engine::GameObject& parent, int kind, float x, float y, float z);
    void coinLine(engine::GameObject& parent, float x, float z, bool arc);
    void chance(engine::GameObject& parent, int kind, float x, float z, int upper, int target);

    float laneX(int slot) const { return laneWidth_ * float(slot - 1); }

    // The ground's detail textures of a scenery kind, made on first use.
    const GroundTextures& groundTexturesFor(const std::string& scenery);

    SceneKit& kit_;
    const AssetNode& content_;
    TrackModels models_;
    engine::MeshHandle fallenTree_;  // made with the first falling tree, for the lane's width
    std::map<std::string, GroundTextures> groundTextures_;
    engine::MaterialHandle tramLamps_;
    float laneWidth_;
    float slideSpeed_;
    GroundDetail water_;  // after the lane width it is made for
};
