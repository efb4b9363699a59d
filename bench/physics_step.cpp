// A physics step on a track: 1,000 static colliders (ground, solid hurdles, trigger coins and
// hurdles) below a root that slides every step, and the runner's capsule body standing on the
// ground and meeting the triggers as they pass. Steady state must allocate nothing, neither through
// operator new nor through Bullet's own allocator.

#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/capsule_collider.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/physics/sphere_collider.h"
#include "platform/engine/runtime.h"

namespace {
std::atomic<int64_t> g_allocations{0};

void* countedMalloc(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = countedMalloc(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
        btAlignedAllocSetCustom(countedMalloc, std::free);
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

    // The pool hides the patch the runner has left and shows it again ahead.
    void recyclePatch() {
        Transform& patch = *root.transform().child(size_t(step % kPatches));
        patch.gameObject().setActive(false);
        patch.gameObject().setActive(true);
    }

    void physicsStep() {
        // The track slides toward the runner and starts over at its end.
        const float travelled = std::fmod(float(step++) * kTrackSpeed, float(kPatches - 1) * kPatchLength);
        root.transform().setPosition(vec3(0, 0, -travelled));
        world.fixedStep(0.02f);
    }
};

void run(benchmark::State& state, bool movingFrame, bool recycle = false) {
    Track track(movingFrame);
    const int64_t lap = int64_t(float(kPatches - 1) * kPatchLength / kTrackSpeed) + 10;
    for (int64_t i = 0; i < lap; ++i) track.physicsStep();  // one whole lap: every pair has been met
    const int64_t before = g_allocations.load();
    for (auto _ : state) {
        if (recycle) track.recyclePatch();
        track.physicsStep();
    }
    state.counters["allocs/step"] =
        benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
    state.counters["colliders"] = double(track.colliders);
    state.counters["runner_y"] = double(track.runner->transform().position().y);
}

void PhysicsStepMovingFrame(benchmark::State& state) { run(state, true); }
void PhysicsStepWorldFrame(benchmark::State& state) { run(state, false); }
// Every step one patch of 20 colliders leaves the world and enters it again.
void PhysicsStepRecyclingAPatch(benchmark::State& state) { run(state, true, true); }
BENCHMARK(PhysicsStepMovingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepRecyclingAPatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
