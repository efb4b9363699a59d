// Stored settings at the end of a frame: an idle frame must cost nothing and allocate nothing;
// a frame with a few writes costs one SQLite transaction.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/settings/sqlite_settings.h"

namespace {
std::atomic<int64_t> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Fixture {
    std::string folder;
    engine::Runtime runtime;
    platform::SqliteSettings store;

    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "unicorn-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        store.open(folder + "/settings.sqlite");
        store.attach(runtime);
        for (int i = 0; i < 200; ++i) store.setInt("Progress" + std::to_string(i), i);
        runtime.step(0.02f);
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void IdleFrame(benchmark::State& state) {
    Fixture f;
    int64_t before = g_allocations.load();
    for (auto _ : state) f.runtime.step(0.02f);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(IdleFrame);

void FrameWithWrites(benchmark::State& state) {
    Fixture f;
    int coins = 0;
    for (auto _ : state) {
        f.store.setInt("TotalCoins", ++coins);
        f.store.setFloat("X7", float(coins));
        f.store.setString("DailyBonus", "-8585790760854775808");
        f.runtime.step(0.02f);
    }
}
BENCHMARK(FrameWithWrites);

}  // namespace

BENCHMARK_MAIN();
