// One headless frame of a live run on the game's own track, as the gameplay scene builds it: the
// root slides at a run's speed, patches are recycled (their hurdle groups pick a layout, their
// coins re-arm and are revealed), the world bends. The runner is taken off the physics, so it
// never dies and the run goes on at the speed set. Heap allocations per frame are reported; the
// track allocates none in steady state.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "allocation_counter.h"
#include "game_host.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/ui/press_button.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"
#include "scenes/game_scenes.h"
#include "track/pool_terrian.h"

namespace {
using GCV = GameConstantValues;

void TrackFrame(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("unicorn-track-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    GameHost host({folder.string(), 60, 1}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); });
    host.start();
    platform::Settings::current().setInt("Tutorial", 1);  // straight onto the pooled track
    host.restart();
    engine::Runtime& rt = host.runtime();
    for (int i = 0; i < 60 * 30 && !GCV::IsGameStarted; ++i) {
        for (const char* button : {"Canvas/MainMenu/Privacy/Accept", "Canvas/MainMenu/Menu/TapToPlay"})
            if (rt.find(button)) engine::pressButton(rt, button);
        host.frame();
    }
    if (!GCV::IsGameStarted) {
        state.SkipWithError("the run never started");
        return;
    }
    engine::GameObject* runner = rt.findAnywhere("Unicorn");
    std::vector<engine::Collider*> colliders;
    if (runner) runner->getComponentsInChildren(colliders, true);
    for (engine::Collider* c : colliders) c->setEnabled(false);
    GCV::GameSpeed = float(state.range(0)) / 10;
    PoolTerrian* pool = rt.findAnywhere("Track")->getComponent<PoolTerrian>();
    // Some 10,000 units of track first: every patch laid out several times, its colliders in the physics.
    host.seconds(10000 / (24 * GCV::GameSpeed));
    const int64_t before = bench::allocations.load();
    const int startCount = pool->CurrentPacthCount;
    for (auto _ : state) host.frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
    state.counters["recycles/frame"] =
        benchmark::Counter(double(pool->CurrentPacthCount - startCount) / double(state.iterations()));
    host.stop();
    std::filesystem::remove_all(folder);
}
// The game speed in tenths: the start of a run, and 40 minutes into one.
BENCHMARK(TrackFrame)->ArgName("speed_x10")->Arg(5)->Arg(13)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
