// The real gameplay scene drawn in a window at 1920×1080 (under Xvfb: run through
// tools/with-display.sh, as `make bench` does) while the bot plays, vsync off: the first 1,200
// frames of the run (after the loading screen, passed headless, and the menu) with no frame
// limit and then with the limiter at 60 per second. Reports the in-run frames' work time
// (median, p90, p99, max, frames over 16.7 ms), draw calls and state changes per frame, and the
// process's CPU seconds per second of play.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "autoplay.h"
#include "game_host.h"
#include "platform/settings/settings.h"
#include "scenes/game_scenes.h"
#include "window_frames.h"

namespace {

constexpr size_t kRunFrames = 1200;

void RenderedRun(benchmark::State& state) {
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() / ("unicorn-render-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        GameHost host({folder.string(), 60, 1}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); });
        host.start();
        platform::Settings::current().setInt("Tutorial", 1);
        host.seconds(14);
        engine::Runtime& rt = host.runtime();
        Autoplay bot(host);
        desktop::FrameReport report;
        WindowFrames w;
        w.maxFps = double(state.range(0));
        w.frames = kRunFrames;
        w.beforeStep = [&] { bot.decide(); };
        const bool drawn = drawFrames(state, rt, w, report);
        host.stop();
        std::filesystem::remove_all(folder);
        if (!drawn) return;
        countFrames(state, report.stats(desktop::FrameKind::Run));
    }
}
// {frames per second at most: 0 for no limit}
BENCHMARK(RenderedRun)->ArgName("max_fps")->Arg(0)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
