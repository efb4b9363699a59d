// The whole game headless under the autoplay bot, stepped at 60 fps on a fresh data folder (the
// tutorial first, then runs). Reports, for the frames after the first 30 s, what a frame costs
// (median_us, p99_us: the bot's decision and the game's step) and what the game's step alone
// costs (step_median_us, step_p99_us), heap allocations in those frames, the wall time of the run
// and the peak resident memory of the process.
//
// The game's step alone is what compares two builds whose bots differ: on seed 1 the bot of every
// build so far lives through 1500 s of one run, so each build steps a run at the same speeds for
// as long; the deaths are reported to show it.
//
// Steady frames allocate nothing: steady_allocs stays 0, and the call stack of any allocation in
// them is printed.

#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "autoplay.h"
#include "game_host.h"
#include "platform/engine/log.h"
#include "run/main_character_controller.h"
#include "scenes/game_scenes.h"

namespace {

// The readable name of the function holding `address` (a return address), or "" when unknown.
std::string functionAt(void* address) {
    Dl_info info{};
    // One byte back: the return address of a call at a function's end belongs to the next one.
    if (!dladdr(static_cast<char*>(address) - 1, &info) || !info.dli_sname) return {};
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 ? name.get() : info.dli_sname;
}

void printStack(const bench::AllocationStacks::Stack& stack) {
    std::fprintf(stderr, "allocation in a steady frame:\n");
    for (int i = 0; i < stack.depth; ++i)
        if (const std::string name = functionAt(stack.frames[i]); !name.empty())
            std::fprintf(stderr, "    %s\n", name.c_str());
}

void GameplayUnderAutoplay(benchmark::State& state) {
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() / ("unicorn-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        const auto seconds = int(state.range(0));
        const auto seed = uint64_t(state.range(1));
        GameHost host({folder.string(), 60, seed}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); });
        host.start();
        Autoplay bot(host);
        int deaths = 0;
        MainCharacterController::OnPlayerDead.add(&deaths, [&deaths] { ++deaths; });
        const int kFrames = seconds * 60, kWarmup = 30 * 60;
        std::vector<double> frameCost, stepCost;
        frameCost.reserve(kFrames);
        stepCost.reserve(kFrames);
        int64_t allocations = 0;
        auto stacks = std::make_unique<bench::AllocationStacks>();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const int64_t before = bench::allocations.load();
            if (i >= kWarmup) bench::recording = stacks.get();
            const auto t0 = std::chrono::steady_clock::now();
            bot.decide();
            const auto t1 = std::chrono::steady_clock::now();
            host.frame();
            const auto t2 = std::chrono::steady_clock::now();
            bench::recording = nullptr;
            if (i >= kWarmup) {
                frameCost.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
                stepCost.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
                allocations += bench::allocations.load() - before;
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        MainCharacterController::OnPlayerDead.removeAll(&deaths);
        host.stop();
        for (int i = 0; i < stacks->count; ++i) printStack(stacks->stacks[i]);
        std::filesystem::remove_all(folder);
        std::sort(frameCost.begin(), frameCost.end());
        std::sort(stepCost.begin(), stepCost.end());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["median_us"] = frameCost[frameCost.size() / 2];
        state.counters["p99_us"] = frameCost[frameCost.size() * 99 / 100];
        state.counters["step_median_us"] = stepCost[stepCost.size() / 2];
        state.counters["step_p99_us"] = stepCost[stepCost.size() * 99 / 100];
        state.counters["steady_allocs"] = double(allocations);
        state.counters["deaths"] = deaths;
        state.counters["wall_s"] = wall;
        state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    }
}
// {game seconds, seed}: from about minute 16 the track is fast enough to slide in two physics
// slices a step.
BENCHMARK(GameplayUnderAutoplay)
    ->Args({600, 1})
    ->Args({1500, 1})
    ->Args({1800, 7})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
