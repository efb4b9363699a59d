// One headless frame of a live run on the pooled track: the root slides at speed, a patch is
// recycled every few frames (its hurdle groups pick a layout, its coins re-arm and are revealed
// and collected by the runner), and the world bends. Heap allocations per frame are reported;
// the track's own code allocates none in steady state, so a count here comes from what it calls
// (re-enabled colliders rejoining the physics world).

#include <benchmark/benchmark.h>

#include <string>

#include "allocation_counter.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/physics/sphere_collider.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/stepping.h"
#include "platform/settings/settings.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/particles/particle_system.h"
#include "run/game_constant_values.h"
#include "run/sound_manager.h"
#include "track/effects_manager.h"
#include "track/particle_playing.h"
#include "track/character_moving_management.h"
#include "track/curve_controlling.h"
#include "track/hurdle_manager.h"
#include "track/information_of_item.h"
#include "track/patch_detailing.h"
#include "track/pool_terrian.h"
#include "track/probability_of_apple.h"

namespace {
using Type = PoolTerrian::PatchType;

struct TrackScene {
    engine::Runtime rt;
    PoolTerrian* pool = nullptr;

    TrackScene() {
        GameConstantValues::ResetToInitialValues();
        GameConstantValues::IsToturial = false;
        platform::Settings::current().setInt("Tutorial", 1);
        rt.beginCreationBatch();
        engine::GameObject& runner = rt.createObject("Runner");
        auto& body = runner.addComponent<engine::Rigidbody>();
        body.setIsKinematic(true);
        body.setUseGravity(false);
        engine::GameObject& sense = rt.createObject("Sense", &runner.transform());
        sense.setTag("Player");
        sense.addComponent<engine::SphereCollider>().setIsTrigger(true);
        GameConstantValues::PlayerTrans = &runner.transform();
        effects();
        sounds();

        engine::GameObject& world = rt.createObject("World");
        world.addComponent<engine::CurvedWorldController>();
        auto& bend = world.addComponent<CurveControlling>();
        bend.minXBend = bend.minYBend = -2;
        bend.maxXBend = bend.maxYBend = 2;

        engine::GameObject& track = rt.createObject("Track");
        track.addComponent<CharacterMovingManagement>().numEditSpeed = 100;  // 100 units a second
        pool = &track.addComponent<PoolTerrian>();
        for (Type type : {Type::City, Type::Forest}) {
            PoolTerrian::PatchInfo set{{}, type};
            for (int i = 0; i < 4; ++i) set.ObjectsLists.emplace_back(&patch(track, i));
            pool->patches.push_back(set);
        }
        pool->Sequence = {Type::City, Type::Forest};
        rt.endCreationBatch();
        pool->ReloadData();
        GameConstantValues::IsGameStarted = true;
    }
    ~TrackScene() { GameConstantValues::ResetToInitialValues(); }

    // Bursts for reveals and pickups, more than can be busy at once.
    void effects() {
        engine::GameObject& holder = rt.createObject("Effects");
        auto& manager = holder.addComponent<EffectsManager>();
        for (int i = 0; i < 8; ++i) {
            auto burst = [&](bool spawn) -> engine::GameObject& {
                engine::GameObject& b = rt.createObject("Burst", &holder.transform());
                if (!spawn) b.addComponent<ParticlePlaying>();
                auto& ps = rt.createObject("Particles", &b.transform()).addComponent<engine::ParticleSystem>();
                ps.playOnAwake = false;
                ps.loop = false;
                ps.duration = 0.2f;
                return spawn ? ps.gameObject() : b;
            };
            manager.listPerSpawnCoins.emplace_back(&burst(true));
            manager.listPerEatCoins.emplace_back(&burst(false));
        }
        GameConstantValues::EffectsManager = &manager;
    }

    void sounds() {
        engine::GameObject& holder = rt.createObject("Sounds");
        auto& source = holder.addComponent<engine::AudioSource>();
        source.playOnAwake = false;
        auto& player = holder.addComponent<SoundManager>();
        player.SoundEffects = &source;
        player.audioClips.push_back({{engine::AudioClip::create("Coins", 0.3f)}, SoundTypeClass::SoundType::Coins});
    }

    engine::GameObject& patch(engine::GameObject& track, int index) {
        engine::GameObject& p = rt.createObject("Patch" + std::to_string(index), &track.transform());
        auto& details = p.addComponent<PatchDetailing>();
        details.PatchLength = 60;
        details.Hurdles = &rt.createObject("Hurdles", &p.transform());
        details.CoinsData = &rt.createObject("Coins", &p.transform());
        for (int g = 0; g < 4; ++g) {
            engine::GameObject& group = rt.createObject("Group", &details.Hurdles->transform());
            group.transform().setLocalPosition(engine::vec3(0, 0.5f, 10.0f + 12.0f * float(g)));
            group.addComponent<HurdleManager>();
            for (int k = 0; k < 3; ++k) {
                engine::GameObject& layout = rt.createObject("Layout", &group.transform());
                layout.transform().setLocalPosition(engine::vec3(1.25f * float(k - 1), 0, 0));
                layout.setTag("Hurdle");
                layout.addComponent<engine::BoxCollider>().setIsTrigger(true);
            }
        }
        for (int c = 0; c < 20; ++c) {
            engine::GameObject& holder = rt.createObject("Coin", &details.CoinsData->transform());
            holder.transform().setLocalPosition(engine::vec3(0, 0.5f, 3.0f * float(c)));
            holder.addComponent<engine::SphereCollider>().setIsTrigger(true);
            rt.createObject("Mesh", &holder.transform()).setActive(false);
            holder.addComponent<InformationOfItem>();
        }
        engine::GameObject& spot = rt.createObject("AppleSpot", &details.CoinsData->transform());
        auto& apple = spot.addComponent<ProbabilityOfApple>();
        apple.Item = &rt.createObject("Apple", &spot.transform());
        p.setActive(false);
        return p;
    }
};

void BM_TrackFrame(benchmark::State& state) {
    TrackScene scene;
    engine::frames(scene.rt, 600);  // every patch of both sets laid out at least once
    const int64_t before = bench::allocations.load();
    const int startCount = scene.pool->CurrentPacthCount;
    for (auto _ : state) scene.rt.step(0.02f);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
    state.counters["recycles/frame"] =
        benchmark::Counter(double(scene.pool->CurrentPacthCount - startCount) / double(state.iterations()));
}
BENCHMARK(BM_TrackFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
