// The real gameplay scene drawn in a window at 1920×1080 (under Xvfb: run through
// tools/with-display.sh, as `make bench` does) while the bot plays, vsync off: the first 1,200
// frames of the run (after the loading screen, passed headless, and the menu) in each of the
// track's patch sets, with no frame limit and then with the limiter at 60 per second. Reports the
// in-run frames' work time (median, p90, p99, max, frames over 16.7 ms), draw calls and state
// changes per frame, the process's CPU seconds per second of play and per frame, held to 60 its
// CPU time against the same set's run without the limit, and where the work went (the game, the
// scene, the UI, the swap; on average and in the slowest 1 %). `--benchmark_filter=Forest/`
// runs one set.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "autoplay.h"
#include "track/pool_terrian.h"
#include "window_frames.h"

namespace {

constexpr size_t kRunFrames = 1200;
using PatchType = PoolTerrian::PatchType;

const char* setName(PatchType set) {
    switch (set) {
    case PatchType::City: return "City";
    case PatchType::Forest: return "Forest";
    case PatchType::SimpleForest: return "SimpleForest";
    case PatchType::None: break;
    }
    return "None";
}

// The track laid out again from the one set only, however many patches the run goes through.
bool keepToOneSet(engine::Runtime& rt, PatchType set) {
    auto* pool = rt.findObjectOfType<PoolTerrian>();
    if (!pool) return false;
    pool->Sequence = {set};
    pool->ReloadData();
    return true;
}

void RenderedRun(benchmark::State& state, PatchType set) {
    for (auto _ : state) {
        BenchGame game("unicorn-render", {"Tutorial"});
        engine::Runtime& rt = game.runtime();
        if (!keepToOneSet(rt, set)) {
            state.SkipWithError("the scene has no terrain pool");
            return;
        }
        Autoplay bot(game.host());
        desktop::FrameReport report;
        WindowFrames w;
        w.maxFps = double(state.range(0));
        w.frames = kRunFrames;
        w.name = std::string(setName(set)) + (w.maxFps > 0 ? "-limited" : "");
        w.beforeStep = [&] { bot.decide(); };
        if (!drawFrames(state, rt, w, report)) return;
        const desktop::FrameStats stats = report.stats(desktop::FrameKind::Run);
        countFrames(state, stats);
        // The CPU a frame costs the process (the driver's threads included), and with the limit
        // the share of the CPU time the run without it took (the aim: under a half).
        state.counters["cpu_ms_per_frame"] = stats.fps > 0 ? 1000 * stats.cpuPerSecond / stats.fps : 0;
        static std::map<PatchType, double> unlimitedCpu;
        if (w.maxFps == 0) unlimitedCpu[set] = stats.cpuPerSecond;
        else if (unlimitedCpu[set] > 0) state.counters["cpu_vs_no_limit"] = stats.cpuPerSecond / unlimitedCpu[set];
    }
}

// {frames per second at most: 0 for no limit}
BENCHMARK_CAPTURE(RenderedRun, City, PatchType::City)
    ->ArgName("max_fps")
    ->Arg(0)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(RenderedRun, Forest, PatchType::Forest)
    ->ArgName("max_fps")
    ->Arg(0)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(RenderedRun, SimpleForest, PatchType::SimpleForest)
    ->ArgName("max_fps")
    ->Arg(0)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
