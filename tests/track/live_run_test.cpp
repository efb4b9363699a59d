// A minute of a live run on a pooled track of two real patch sets, with no input.

#include <gtest/gtest.h>

#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/sphere_collider.h"
#include "run/runner_fixture.h"
#include "track/character_moving_management.h"
#include "track/hurdle_manager.h"
#include "track/information_of_item.h"
#include "track/patch_detailing.h"

namespace {
using Type = PoolTerrian::PatchType;
constexpr float kPatchLength = 40;

// Builds one patch: coins down the middle lane and one on the left, and in the one patch asked
// for, a hurdle across the middle lane.
void buildPatch(runtest::RunnerScene& s, PoolTerrian::PatchInfo& set, const std::string& name, bool hurdle) {
    engine::Runtime& rt = s.rt;
    engine::GameObject& patch = rt.createObject(name, &s.track->transform());
    auto& details = patch.addComponent<PatchDetailing>();
    details.PatchLength = kPatchLength;
    details.Hurdles = &rt.createObject("Hurdles", &patch.transform());
    details.CoinsData = &rt.createObject("Coins", &patch.transform());
    if (hurdle) {
        engine::GameObject& group = rt.createObject("Group", &details.Hurdles->transform());
        // The group has a single layout, so its choice leaves the log in place on each pass.
        group.addComponent<HurdleManager>();
        engine::GameObject& log = rt.createObject("Log", &group.transform());
        log.setTag("Hurdle");
        // Behind the patch's last middle coin at 25, so the runner collects all three before it
        // hits the log.
        log.transform().setLocalPosition(engine::vec3(0, 0.5f, 30));
        auto& box = log.addComponent<engine::BoxCollider>();
        box.setSize(engine::vec3(1, 1, 1));
        box.setIsTrigger(true);
    }
    auto coin = [&](float x, float z) {
        engine::GameObject& holder = rt.createObject("Coin", &details.CoinsData->transform());
        holder.transform().setLocalPosition(engine::vec3(x, 0.5f, z));
        auto& volume = holder.addComponent<engine::SphereCollider>();
        volume.setIsTrigger(true);
        volume.setRadius(0.4f);
        // The mesh starts hidden, and the item reveals it when the runner comes near.
        rt.createObject("Mesh", &holder.transform()).setActive(false);
        holder.addComponent<InformationOfItem>().typeItem = TypeItems::coin;
    };
    for (float z : {5.0f, 15.0f, 25.0f}) coin(0, z);
    // Stands one lane to the side. A runner that gets no input must leave it, so it would push up
    // the coin count if the runner drifted or reached too far.
    coin(-1.25f, 20);
    // Patches wait switched off until the pool lays them on the track.
    patch.setActive(false);
    set.ObjectsLists.emplace_back(&patch);
}

void buildTrack(runtest::RunnerScene& s) {
    auto& mover = s.track->addComponent<CharacterMovingManagement>();
    mover.numEditSpeed = 15;  // 2 × 15 × 0.5 = 15 units a second
    PoolTerrian::PatchInfo city{{}, Type::City}, forest{{}, Type::Forest};
    for (int i = 0; i < 3; ++i) buildPatch(s, city, "City" + std::to_string(i), false);
    // Only the last forest patch has a hurdle. The run therefore has to get through the city set
    // and change to the forest before it can end.
    for (int i = 0; i < 3; ++i) buildPatch(s, forest, "Forest" + std::to_string(i), i == 2);
    s.pool->patches = {city, forest};
    s.pool->Sequence = {Type::City, Type::Forest};
}

TEST(LiveRunTest, AMinuteWithNoInputRecyclesChangesSetCollectsTheLaneAndEndsOnAHurdle) {
    runtest::RunnerScene scene(buildTrack);
    scene.rt.random().setSeed(11);
    // Items and effects find the runner and the effect player through these statics, so they are
    // set before the pool loads and the run starts.
    GameConstantValues::PlayerTrans = &scene.runner->transform();
    GameConstantValues::EffectsManager = scene.effects->getComponent<EffectsManager>();
    GameConstantValues::IsToturial = false;
    int coins = 0, deaths = 0;
    // The lambdas hold references to locals while the events are static, so the listeners are
    // removed under the same key once the loop is done.
    InformationOfItem::OnCollectCoin.add(&scene, [&] { ++coins; });
    MainCharacterController::OnPlayerDead.add(&scene, [&] { ++deaths; });

    scene.pool->ReloadData();
    scene.startRun();
    GameConstantValues::IsGameStarted = true;

    int setChanges = 0;
    Type type = scene.pool->currentType;
    float travelled = 0;
    float lastZ = scene.track->transform().position().z;
    // Stops at the first death. The 3000 frames are an upper limit for a run that would not end by
    // itself.
    for (int frame = 0; frame < 3000 && deaths == 0; ++frame) {
        scene.frames(1);
        if (scene.pool->currentType != type) ++setChanges;
        type = scene.pool->currentType;
        // The track moves toward negative z while the runner stays, so the old z minus the new one
        // is the distance covered in this frame.
        travelled += lastZ - scene.track->transform().position().z;
        lastZ = scene.track->transform().position().z;
    }
    InformationOfItem::OnCollectCoin.removeAll(&scene);
    MainCharacterController::OnPlayerDead.removeAll(&scene);

    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(scene.hero->IsPlayerDead);
    EXPECT_FALSE(GameConstantValues::IsGameStarted);
    EXPECT_GE(setChanges, 1);
    EXPECT_EQ(scene.pool->currentType, Type::Forest);
    const int recycles = scene.pool->CurrentPacthCount - scene.pool->TotalActivePacthes;
    EXPECT_GE(recycles, scene.pool->TerrianInterval - 2);
    // Every middle-lane coin passed was taken, none of the left lane's.
    const int passed = int(travelled / kPatchLength * 3);
    // Three middle coins per 40 units: 400 units make 30. The margin of 3 is one patch's worth,
    // since the run ends part of the way through a patch and the coins are not spread evenly along
    // it.
    EXPECT_NEAR(coins, passed, 3);
    EXPECT_GT(coins, 20);
    // The runner is still in its lane and on the ground it started on.
    EXPECT_NEAR(scene.pos().x, 0, 1e-3f);
    // The track stood still once the run ended.
    const float stopped = scene.track->transform().position().z;
    scene.seconds(1);
    // A second at 15 units would show at once if the track were still moving.
    EXPECT_FLOAT_EQ(scene.track->transform().position().z, stopped);
}
}  // namespace
