#pragma once
// For the benchmarks of drawing: a runtime played in a window, vsync off, until a number of frames
// of one kind (the run, the menus) are drawn, and their costs as the benchmark's counters.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>

#include "desktop/desktop_app.h"
#include "frame_kind.h"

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
