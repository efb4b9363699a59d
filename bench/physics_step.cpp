// A physics step on a track: 1,000 static colliders (ground, solid hurdles, trigger coins and
// hurdles) below a root that slides every step, and the runner's capsule body standing on the
// ground and meeting the triggers as they pass. Steady state must allocate nothing; Bullet takes
// its memory through operator new, so the counter sees it too.

#include <benchmark/benchmark.h>

#include <cmath>

#include "allocation_counter.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/capsule_collider.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/physics/sphere_collider.h"
#include "platform/engine/runtime.h"

namespace {

using namespace engine;

constexpr int kPatches = 50;
constexpr float kPatchLength = 20;
constexpr float kTrackSpeed = 0.15f;  // units per step

struct Track {
    Runtime runtime;
    PhysicsWorld& world = runtime.system<PhysicsWorld>();
    GameObject& root = runtime.createObject("Track");
    Rigidbody* runner = nullptr;
    int colliders = 0;
    int64_t step = 0;

    explicit Track(bool movingFrame) {
        if (movingFrame) world.setMovingFrame(&root.transform());
        runtime.beginCreationBatch();
        for (int p = 0; p < kPatches; ++p) {
            GameObject& patch = runtime.createObject("Patch", &root.transform());
            patch.transform().setLocalPosition(vec3(0, 0, float(p) * kPatchLength));
            add(patch, "Ground", vec3(0, -0.5f, kPatchLength / 2), vec3(4, 1, kPatchLength), false);
            for (int i = 0; i < 19; ++i) {
                const float lane = float(i % 3 - 1) * 1.25f;
                const float z = 1 + float(i);
                switch (i % 4) {
                    case 0: add(patch, "Hurdle", vec3(lane, 0.5f, z), vec3(1, 1, 0.2f), true); break;
                    case 1: add(patch, "Wall", vec3(i % 2 ? 3.0f : -3.0f, 1, z), vec3(0.5f, 2, 0.5f), false); break;
                    default: add(patch, "Coin", vec3(lane, 0.5f, z), vec3(0.4f, 0.4f, 0.4f), true); break;
                }
            }
        }
        GameObject& hero = runtime.createObject("Runner");
        auto& capsule = hero.addComponent<CapsuleCollider>();
        capsule.setRadius(0.25f);
        capsule.setHeight(0.7f);
        capsule.setCenter(vec3(0, 0.35f, 0));
        GameObject& sensor = runtime.createObject("Sensor", &hero.transform());
        auto& trigger = sensor.addComponent<SphereCollider>();
        trigger.setRadius(0.3f);
        trigger.setCenter(vec3(0, 0.35f, 0));
        trigger.setIsTrigger(true);
        runner = &hero.addComponent<Rigidbody>();
        runner->setConstraints(RigidbodyConstraints::FreezeRotation);
        runtime.endCreationBatch();
    }

    void add(GameObject& patch, const char* name, vec3 at, vec3 size, bool trigger) {
        GameObject& go = runtime.createObject(name, &patch.transform());
        go.transform().setLocalPosition(at);
        auto& box = go.addComponent<BoxCollider>();
        box.setSize(size);
        box.setIsTrigger(trigger);
        ++colliders;
    }

    // The pool hides a patch and shows it again: where it was, or placed anew (its colliders are
    // re-placed in the broadphase as well).
    void recyclePatch(bool placeAnew) {
        const size_t index = size_t(step % kPatches);
        Transform& patch = *root.transform().child(index);
        patch.gameObject().setActive(false);
        if (placeAnew) patch.setLocalPosition(vec3(0, 0, float(index) * kPatchLength + (step % 2 ? 0.01f : 0.0f)));
        patch.gameObject().setActive(true);
    }

    void physicsStep() {
        // The track slides toward the runner and starts over at its end.
        const float travelled = std::fmod(float(step++) * kTrackSpeed, float(kPatches - 1) * kPatchLength);
        root.transform().setPosition(vec3(0, 0, -travelled));
        world.fixedStep(0.02f);
    }
};

enum class Recycle { None, InPlace, PlacedAnew };

void run(benchmark::State& state, bool movingFrame, Recycle recycle = Recycle::None) {
    Track track(movingFrame);
    const int64_t lap = int64_t(float(kPatches - 1) * kPatchLength / kTrackSpeed) + 10;
    for (int64_t i = 0; i < lap; ++i) track.physicsStep();  // one whole lap: every pair has been met
    // And one lap recycling, so every patch has been off and on once before counting.
    for (int64_t i = 0; recycle != Recycle::None && i < lap; ++i) {
        track.recyclePatch(recycle == Recycle::PlacedAnew);
        track.physicsStep();
    }
    const int64_t before = bench::allocations.load();
    for (auto _ : state) {
        if (recycle != Recycle::None) track.recyclePatch(recycle == Recycle::PlacedAnew);
        track.physicsStep();
    }
    state.counters["allocs/step"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
    state.counters["colliders"] = double(track.colliders);
    state.counters["runner_y"] = double(track.runner->transform().position().y);
}

void PhysicsStepMovingFrame(benchmark::State& state) { run(state, true); }
void PhysicsStepWorldFrame(benchmark::State& state) { run(state, false); }
// Every step one patch of 20 colliders is switched off and on again.
void PhysicsStepRecyclingAPatch(benchmark::State& state) { run(state, true, Recycle::InPlace); }
void PhysicsStepRecyclingAPatchPlacedAnew(benchmark::State& state) { run(state, true, Recycle::PlacedAnew); }
BENCHMARK(PhysicsStepMovingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepRecyclingAPatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepRecyclingAPatchPlacedAnew)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
