#pragma once
// For the benchmarks of drawing: the real game past its loading screen, played in a window with
// vsync off until a number of frames of one kind (the run, the menus) are drawn, and their costs
// as the benchmark's counters.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "desktop/desktop_app.h"
#include "desktop/screen_capture.h"
#include "frame_kind.h"
#include "game_host.h"
#include "platform/settings/settings.h"
#include "scenes/game_scenes.h"

// The real game booted headless as the program boots it, on a data folder of its own, with the
// stored keys given set to 1 (what an earlier play left: the tutorial done, the consent given) and
// its loading screen passed; the folder is removed again at the end.
class BenchGame {
public:
    BenchGame(const std::string& name, std::initializer_list<const char*> keysDone)
        : folder_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        host_ = std::make_unique<GameHost>(HostOptions{folder_.string(), 60, 1},
                                           [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); });
        host_->start();
        for (const char* key : keysDone) platform::Settings::current().setInt(key, 1);
        host_->seconds(14);
    }
    ~BenchGame() {
        host_->stop();
        host_.reset();
        std::filesystem::remove_all(folder_);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    GameHost& host() { return *host_; }
    engine::Runtime& runtime() { return host_->runtime(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<GameHost> host_;
};

struct WindowFrames {
    int width = 1920, height = 1080;
    double maxFps = 0;  // 0: no limit
    desktop::FrameKind kind = desktop::FrameKind::Run;
    size_t frames = 1200;
    std::function<void()> beforeStep;  // each frame, before the runtime steps
    // For comparing two builds side by side, set in the environment:
    // UNICORN_BENCH_FIXED_STEP=1 plays every frame as 1/60 s of game time, so both draw the same
    // frames whatever their speed; UNICORN_BENCH_FINISH=1 waits for the driver after the scene and
    // after the UI, so each phase's time holds its drawing (with LP_NUM_THREADS=1, all of it).
    // UNICORN_BENCH_SHOTS=DIR saves every 300th frame of the kind measured as DIR/NAME-N.png (with a
    // fixed step, the same pictures from any build, to compare how they look).
    bool fixedStep = envSet("UNICORN_BENCH_FIXED_STEP");
    bool finishEachPass = envSet("UNICORN_BENCH_FINISH");
    std::string shotsDir = envSet("UNICORN_BENCH_SHOTS") ? std::getenv("UNICORN_BENCH_SHOTS") : "";
    std::string name = "frame";  // of the screenshots

    static bool envSet(const char* name) {
        const char* value = std::getenv(name);
        return value && *value && std::string(value) != "0";
    }
};

// False (the benchmark told why) when no window can be opened.
inline bool drawFrames(benchmark::State& state, engine::Runtime& rt, const WindowFrames& w, desktop::FrameReport& report) {
    desktop::DesktopOptions options;
    options.window.width = w.width;
    options.window.height = w.height;
    options.window.vsync = false;
    options.maxFps = w.maxFps;
    options.frameKind = [&] { return frameKindOf(rt); };
    options.report = &report;
    options.beforeStep = w.beforeStep;
    options.finishEachPass = w.finishEachPass;
    if (w.fixedStep) options.frameTime = [] { return 1.0f / 60; };
    options.afterStep = [&] {
        const size_t shown = report.frames(w.kind);
        if (!w.shotsDir.empty() && shown % 300 == 0 && shown > 0 && options.frameKind() == w.kind)
            desktop::writeScreenshot(w.shotsDir + "/" + w.name + "-" + std::to_string(shown) + ".png", w.width,
                                     w.height);
        if (shown >= w.frames) rt.quit();
    };
    if (desktop::runInWindow(rt, options) != desktop::kNoWindow) return true;
    state.SkipWithError("no window: run under tools/with-display.sh");
    return false;
}

inline void countFrames(benchmark::State& state, const desktop::FrameStats& s) {
    state.counters["frames"] = double(s.frames);
    state.counters["median_ms"] = s.medianMs;
    state.counters["p90_ms"] = s.p90Ms;
    state.counters["p99_ms"] = s.p99Ms;
    state.counters["max_ms"] = s.maxMs;
    state.counters["over_16.7ms"] = double(s.over16_7ms);
    state.counters["fps"] = s.fps;
    state.counters["cpu_s_per_s"] = s.cpuPerSecond;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["max_draw_calls"] = double(s.maxDrawCalls);
    state.counters["state_changes"] = s.stateChanges;
    // Where the work went, on average and in the slowest 1 % of the frames.
    const auto phases = [&](const char* prefix, const desktop::FramePhases& p) {
        const std::string at(prefix);
        state.counters[at + "game_ms"] = p.gameMs;
        state.counters[at + "scene_ms"] = p.sceneMs;
        state.counters[at + "ui_ms"] = p.uiMs;
        state.counters[at + "swap_ms"] = p.swapMs;
        state.counters[at + "uploads"] = p.uploads;
    };
    phases("", s.phases);
    phases("slowest_", s.slowestPhases);
}
