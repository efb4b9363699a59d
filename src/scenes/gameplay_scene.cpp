/*
 * Builds the run scene from four content files. Speeds and gravity are set first, then sounds,
 * track, runner, screens and toast layer are built on one SceneKit. The order follows what is
 * handed on: the runner needs the track's pool, and the screens need both the runner and the
 * track.
 */
#include "scenes/gameplay_scene.h"

#include "platform/engine/physics/physics_world.h"
#include "platform/engine/runtime.h"
#include "run/game_constant_values.h"
#include "scenes/menu_builder.h"
#include "scenes/runner_builder.h"
#include "scenes/toast_layer.h"
#include "scenes/track_builder.h"

void buildGameplayScene(engine::Runtime& runtime, const std::string& assetsFolder) {
    // All four files are parsed before shared state is touched, so one that cannot be read or
    // parsed throws with the speeds and gravity unchanged.
    const AssetNode game = loadAsset(assetsFolder + "/game.json");
    const AssetNode track = loadAsset(assetsFolder + "/track.json");
    const AssetNode progression = loadAsset(assetsFolder + "/progression.json");
    const AssetNode sounds = loadAsset(assetsFolder + "/sounds.json");

    const AssetNode speed = game["speed"];
    GameConstantValues::StartGameSpeed = speed["start"].asFloat(0.01f, 1000);
    // Set again on each build, so a speed reached in an earlier run does not carry over.
    GameConstantValues::GameSpeed = GameConstantValues::StartGameSpeed;
    GameConstantValues::GameSpeedIncreamentInterval = speed["rampInterval"].asFloat(0.1f, 3600);
    // Zero is allowed here, unlike for the start speed and the interval.
    GameConstantValues::GameSpeedIncreamentValue = speed["rampStep"].asFloat(0, 100);
    runtime.system<engine::PhysicsWorld>().setGravity(game["gravity"].asVec3());

    SceneKit kit(runtime);
    kit.icons = IconAtlas::load(assetsFolder + "/icons");
    buildSounds(kit, sounds);
    TrackBuilder trackBuilder(kit, track, game["runner"]);
    const BuiltTrack builtTrack = trackBuilder.build();
    // The track root slides under the runner; physics works in its frame.
    runtime.system<engine::PhysicsWorld>().setMovingFrame(&builtTrack.root->transform());
    const BuiltRunner runner = buildRunner(kit, game, *builtTrack.pool);
    buildScreens(kit, game, progression, runner, builtTrack);
    buildToastLayer(kit);
}
