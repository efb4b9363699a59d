// The unicorn carousel drawn in a window at 1280×720 (under Xvfb: run through
// tools/with-display.sh, as `make bench` does), vsync off and no frame limit: 600 frames of the
// carousel with each card's 3D unicorn drawn and 600 with the cards' models switched off. The
// difference of the two medians is what the cards' model pass costs a frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/ui/model_view.h"
#include "platform/engine/ui/press_button.h"
#include "window_frames.h"

namespace {

constexpr size_t kFrames = 600;

void CarouselFrame(benchmark::State& state) {
    const bool models = state.range(0) != 0;
    for (auto _ : state) {
        BenchGame game("unicorn-carousel", {"Tutorial", "Policy", "PrivacyAccept"});
        engine::Runtime& rt = game.runtime();
        engine::pressButton(rt, "Canvas/MainMenu/Menu/UnicornsButton");
        game.host().seconds(1);
        std::vector<engine::ModelView*> views;
        rt.findObjectsOfType(views);
        for (engine::ModelView* view : views) view->setEnabled(models);
        desktop::FrameReport report;
        WindowFrames w;
        w.width = 1280;
        w.height = 720;
        w.kind = desktop::FrameKind::Menu;
        w.frames = kFrames;
        if (!drawFrames(state, rt, w, report)) return;
        countFrames(state, report.stats(desktop::FrameKind::Menu));
    }
}
// {the cards' models drawn: 1, or not: 0}
BENCHMARK(CarouselFrame)->ArgName("models")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
