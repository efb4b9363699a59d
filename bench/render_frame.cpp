// The real gameplay scene drawn in a window at 1920×1080 (under Xvfb: run through
// tools/with-display.sh, as `make bench` does) while the bot plays, vsync off: the first 1,200
// frames of the run (after the loading screen, passed headless, and the menu) with no frame
// limit and then with the limiter at 60 per second. Reports the in-run frames' work time
// (median, p90, p99, max, frames over 16.7 ms), draw calls and state changes per frame, the
// process's CPU seconds per second of play and per frame, and, held to 60, its CPU time against
// the run without the limit.

#include <benchmark/benchmark.h>

#include "autoplay.h"
#include "window_frames.h"

namespace {

constexpr size_t kRunFrames = 1200;

void RenderedRun(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame game("unicorn-render", {"Tutorial"});
        engine::Runtime& rt = game.runtime();
        Autoplay bot(game.host());
        desktop::FrameReport report;
        WindowFrames w;
        w.maxFps = double(state.range(0));
        w.frames = kRunFrames;
        w.beforeStep = [&] { bot.decide(); };
        if (!drawFrames(state, rt, w, report)) return;
        const desktop::FrameStats stats = report.stats(desktop::FrameKind::Run);
        countFrames(state, stats);
        // The CPU a frame costs the process (the driver's threads included), and with the limit
        // the share of the CPU time the run without it took (the aim: under a half).
        state.counters["cpu_ms_per_frame"] = stats.fps > 0 ? 1000 * stats.cpuPerSecond / stats.fps : 0;
        static double unlimitedCpu = 0;
        if (w.maxFps == 0) unlimitedCpu = stats.cpuPerSecond;
        else if (unlimitedCpu > 0) state.counters["cpu_vs_no_limit"] = stats.cpuPerSecond / unlimitedCpu;
    }
}
// {frames per second at most: 0 for no limit}
BENCHMARK(RenderedRun)->ArgName("max_fps")->Arg(0)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
