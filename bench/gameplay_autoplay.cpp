// The whole game headless under the autoplay bot: 600 s of game time at 60 fps on a fresh data
// folder (the tutorial first, then runs). Reports the frame cost percentiles of the frames after
// the first 30 s, heap allocations in those frames, the wall time of the 600 s and the peak
// resident memory of the process.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "allocation_counter.h"
#include "autoplay.h"
#include "game_host.h"
#include "platform/engine/log.h"
#include "scenes/game_scenes.h"

namespace {

void GameplayUnderAutoplay(benchmark::State& state) {
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() / ("unicorn-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        GameHost host({folder.string(), 60, 1}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); });
        host.start();
        Autoplay bot(host);
        constexpr int kFrames = 600 * 60, kWarmup = 30 * 60;
        std::vector<double> cost;
        cost.reserve(kFrames);
        int64_t allocations = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const int64_t before = bench::allocations.load();
            const auto t0 = std::chrono::steady_clock::now();
            bot.frame();
            const auto t1 = std::chrono::steady_clock::now();
            if (i >= kWarmup) {
                cost.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                allocations += bench::allocations.load() - before;
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        host.stop();
        std::filesystem::remove_all(folder);
        std::sort(cost.begin(), cost.end());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["median_us"] = cost[cost.size() / 2];
        state.counters["p99_us"] = cost[cost.size() * 99 / 100];
        state.counters["steady_allocs"] = double(allocations);
        state.counters["wall_s_600s"] = wall;
        state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(GameplayUnderAutoplay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
