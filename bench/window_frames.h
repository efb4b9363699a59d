#pragma once
// For the benchmarks of drawing: the real game past its loading screen, played in a window with
// vsync off until a number of frames of one kind (the run, the menus) are drawn, and their costs
// as the benchmark's counters.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "desktop/desktop_app.h"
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
    options.afterStep = [&] {
        if (report.frames(w.kind) >= w.frames) rt.quit();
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
}
