// Stored settings at the end of a frame: an idle frame must cost nothing and allocate nothing;
// a frame with a few writes costs one SQLite transaction.

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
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

struct Fixture {
    std::string folder;
    engine::Runtime runtime;
    platform::SqliteSettings store;

    Fixture() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "unicorn-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        store.open(folder + "/settings.sqlite");
        store.attach(runtime);
        for (int i = 0; i < 200; ++i) store.setInt("Progress" + std::to_string(i), i);
        // Runs the end-of-frame work for the 200 values set above before a benchmark starts
        // counting, so it is not charged to the measured frames.
        runtime.step(0.02f);
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void IdleFrame(benchmark::State& state) {
    Fixture f;
    int64_t before = bench::allocations.load();
    for (auto _ : state) f.runtime.step(0.02f);
    // Divided as doubles so that rare allocations still show: 5 in 1000 frames give 0.005, where
    // whole-number division would give 0.
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(IdleFrame);

void FrameWithWrites(benchmark::State& state) {
    Fixture f;
    int coins = 0;
    for (auto _ : state) {
        // The rising count makes the stored number differ from the frame before; DailyBonus is set
        // to the same text every time.
        f.store.setInt("TotalCoins", ++coins);
        f.store.setFloat("X7", float(coins));
        f.store.setString("DailyBonus", "-8585790760854775808");
        f.runtime.step(0.02f);
    }
}
BENCHMARK(FrameWithWrites);

}  // namespace

BENCHMARK_MAIN();
