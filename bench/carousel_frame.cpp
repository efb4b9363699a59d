// The unicorn carousel drawn in a window at 1280×720 (under Xvfb: run through
// tools/with-display.sh, as `make bench` does), vsync off and no frame limit: 600 frames of the
// carousel with each card's 3D unicorn drawn and 600 with the cards' models switched off. The
// difference of the two medians is what the cards' model pass costs a frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/desktop_app.h"
#include "frame_kind.h"
#include "game_host.h"
#include "platform/engine/ui/model_view.h"
#include "platform/engine/ui/press_button.h"
#include "platform/settings/settings.h"
#include "scenes/game_scenes.h"

namespace {

constexpr size_t kFrames = 600;

void CarouselFrame(benchmark::State& state) {
    const bool models = state.range(0) != 0;
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() / ("unicorn-carousel-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        GameHost host({folder.string(), 60, 1}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); });
        host.start();
        for (const char* key : {"Tutorial", "Policy", "PrivacyAccept"}) platform::Settings::current().setInt(key, 1);
        host.seconds(14);
        engine::Runtime& rt = host.runtime();
        engine::pressButton(rt, "Canvas/MainMenu/Menu/UnicornsButton");
        host.seconds(1);
        std::vector<engine::ModelView*> views;
        rt.findObjectsOfType(views);
        for (engine::ModelView* view : views) view->setEnabled(models);
        desktop::FrameReport report;
        desktop::DesktopOptions options;
        options.window.width = 1280;
        options.window.height = 720;
        options.window.vsync = false;
        options.maxFps = 0;
        options.frameKind = [&] { return frameKindOf(rt); };
        options.report = &report;
        options.afterStep = [&] {
            if (report.frames(desktop::FrameKind::Menu) >= kFrames) rt.quit();
        };
        const int rc = desktop::runInWindow(rt, options);
        host.stop();
        std::filesystem::remove_all(folder);
        if (rc == desktop::kNoWindow) {
            state.SkipWithError("no window: run under tools/with-display.sh");
            return;
        }
        const desktop::FrameStats menu = report.stats(desktop::FrameKind::Menu);
        state.counters["frames"] = double(menu.frames);
        state.counters["median_ms"] = menu.medianMs;
        state.counters["p90_ms"] = menu.p90Ms;
        state.counters["draw_calls"] = menu.drawCalls;
        state.counters["cpu_s_per_s"] = menu.cpuPerSecond;
    }
}
// {the cards' models drawn: 1, or not: 0}
BENCHMARK(CarouselFrame)->ArgName("models")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
