// One headless frame with 10,000 enabled components (empty FixedUpdate/Update/LateUpdate) and
// 1,000 waiting routines, optionally with routines starting and ending every frame. Heap
// allocations made during the measured frames are counted through a replaced operator new
// and reported per frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/stepping.h"

namespace {
std::size_t g_allocations = 0;
}  // namespace

// The replacements pair malloc with free; the compiler cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace engine;

struct Busy : Component {
    void FixedUpdate() override {}
    void Update() override {}
    void LateUpdate() override {}
};

struct Sleeper : Component {
    Routine<> Hold() { co_await WaitForSeconds(1e9f); }
};

// Starts `perFrame` routines every Update; each ends one frame later.
struct Churner : Component {
    int perFrame = 0;
    Routine<> Blink() { co_await NextFrame{}; }
    void Update() override {
        for (int i = 0; i < perFrame; ++i) startCoroutine(Blink());
    }
};

// Deactivates and reactivates `count` pooled objects every frame and asks for delayed calls, as
// the track does when it recycles its patches and items.
struct Recycler : Component {
    std::vector<Ref<GameObject>> pool;
    Recycler() { method<&Recycler::Tick>("Tick"); }
    void Tick() {}
    void Update() override {
        for (auto& o : pool) o->setActive(!o->activeSelf());
        for (int i = 0; i < 10; ++i) invoke("Tick", 0);
    }
};

void buildScene(Runtime& rt) {
    for (int i = 0; i < 10000; ++i) rt.createObject("busy").addComponent<Busy>();
    auto& sleeper = rt.createObject("sleeper").addComponent<Sleeper>();
    for (int i = 0; i < 1000; ++i) sleeper.startCoroutine(sleeper.Hold());
}

// Steps frames while the state runs, counting heap allocations per frame.
void measure(benchmark::State& state, Runtime& rt) {
    frames(rt, 100);  // warm the routine pool and every list
    std::size_t allocations = 0;
    int64_t count = 0;
    for (auto _ : state) {
        const std::size_t before = g_allocations;
        rt.step(0.02f);  // one physics step per frame
        allocations += g_allocations - before;
        ++count;
    }
    state.counters["allocs_per_frame"] = count ? double(allocations) / double(count) : 0;
    state.counters["waiting_routines"] = double(rt.scheduler().waitingCount());
}

void RuntimeFrame(benchmark::State& state) {
    Runtime rt;
    buildScene(rt);
    rt.createObject("churner").addComponent<Churner>().perFrame = int(state.range(0));
    measure(state, rt);
}

void RuntimeFrameRecycling(benchmark::State& state) {
    Runtime rt;
    buildScene(rt);
    auto& recycler = rt.createObject("recycler").addComponent<Recycler>();
    for (int i = 0; i < state.range(0); ++i) {
        auto& patch = rt.createObject("patch");
        rt.createObject("item", &patch.transform()).addComponent<Busy>();
        recycler.pool.emplace_back(patch);
    }
    measure(state, rt);
}

}  // namespace

BENCHMARK(RuntimeFrame)->ArgName("routines_started_per_frame")->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(RuntimeFrameRecycling)->ArgName("objects_toggled_per_frame")->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
