// One headless frame with 10,000 enabled components (empty FixedUpdate/Update/LateUpdate) and
// 1,000 waiting routines, optionally with routines starting and ending every frame. Heap
// allocations made during the measured frames are counted through a replaced operator new
// and reported per frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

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

void RuntimeFrame(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 10000; ++i) rt.createObject("busy").addComponent<Busy>();
    auto& sleeper = rt.createObject("sleeper").addComponent<Sleeper>();
    for (int i = 0; i < 1000; ++i) sleeper.startCoroutine(sleeper.Hold());
    rt.createObject("churner").addComponent<Churner>().perFrame = int(state.range(0));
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

}  // namespace

BENCHMARK(RuntimeFrame)->ArgName("routines_started_per_frame")->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
