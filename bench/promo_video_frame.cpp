// The promotion panel's video in a frame: a 320×180 clip at 30 frames a second played into its
// texture while the runtime steps at 60 frames a second, looping. Reports the time of a frame and
// the game's own heap allocations per frame in steady state (FFmpeg's buffers are its own pools).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "allocation_counter.h"

#include "../tests/support/mp4_maker.cpp"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/video/video_player.h"

namespace {

void PromoVideoFrame(benchmark::State& state) {
    const std::string file = (std::filesystem::temp_directory_path() / "unicorn-bench-promo.mp4").string();
    if (!MakeTinyMp4(file, 320, 180, 90, 30)) {
        state.SkipWithError("no MPEG-4 encoder");
        return;
    }
    engine::Runtime runtime;
    auto& player = runtime.createObject("Video").addComponent<platform::VideoPlayer>();
    player.clip = file;
    player.Play();
    for (int i = 0; i < 400; ++i) runtime.step(1.0f / 60);  // warm: a whole loop and more
    const int64_t before = bench::allocations.load();
    const int shownBefore = player.framesShown();
    for (auto _ : state) runtime.step(1.0f / 60);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
    state.counters["video frames/step"] =
        benchmark::Counter(double(player.framesShown() - shownBefore) / double(state.iterations()));
    std::filesystem::remove(file);
}
BENCHMARK(PromoVideoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
