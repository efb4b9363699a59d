/*
 * Keeps per-kind frame costs in buffers reserved up front and turns them into statistics and
 * readable text on demand. add appends a frame's work time and phases side by side, so one index
 * names the same frame in both vectors, and adds the rest to running totals. stats sorts a scratch
 * copy for the percentiles, then walks the unsorted vectors to average the phases. text calls
 * stats for each kind and formats those that have frames.
 */
#include "desktop/frame_report.h"

#include <algorithm>
#include <cstdio>

namespace desktop {
namespace {
constexpr size_t kRoom = size_t(1) << 18;  // over an hour of frames at 60 per second
}

const char* frameKindName(FrameKind kind) {
    switch (kind) {
    case FrameKind::Loading: return "loading";
    case FrameKind::Menu: return "menu";
    case FrameKind::Run: return "in-run";
    }
    return "?";
}

FrameReport::FrameReport() {
    // At 60 frames a second, 16384 loading frames last about 4.5 minutes and 65536 menu frames
    // about 18.
    const size_t room[kFrameKinds] = {kRoom / 16, kRoom / 4, kRoom};  // loading, menu, run
    for (int i = 0; i < kFrameKinds; ++i) {
        kinds_[size_t(i)].workMs.reserve(room[i]);
        kinds_[size_t(i)].phases.reserve(room[i]);
    }
}

void FrameReport::add(FrameKind kind, double workMs, double wallSeconds, double cpuSeconds, DrawCounts counts,
                      const FramePhases& phases) {
    Kind& k = kinds_[size_t(kind)];
    // Stopping at capacity keeps push_back from reallocating; returning before the totals keeps
    // the averages over the same frames as the percentiles.
    if (k.workMs.size() == k.workMs.capacity()) return;  // full: the report covers the first frames
    k.workMs.push_back(float(workMs));
    k.phases.push_back(phases);
    k.wall += wallSeconds;
    k.cpu += cpuSeconds;
    k.drawCalls += counts.drawCalls;
    k.stateChanges += counts.stateChanges;
    k.maxDrawCalls = std::max(k.maxDrawCalls, counts.drawCalls);
    // A negative count would wrap to a huge size_t, so it adds nothing.
    k.stalls += size_t(std::max(0, counts.stalls));
}

FrameStats FrameReport::stats(FrameKind kind) const {
    const Kind& k = kinds_[size_t(kind)];
    FrameStats s;
    s.frames = k.workMs.size();
    if (!s.frames) return s;
    // Sorting workMs itself would break its pairing with phases; the member scratch keeps its
    // memory between calls.
    sorted_.assign(k.workMs.begin(), k.workMs.end());
    std::sort(sorted_.begin(), sorted_.end());
    // With 250 frames the three ranks are 125, 225 and 247 (cut from 247.5), counting from 0.
    auto at = [&](double q) { return double(sorted_[std::min(sorted_.size() - 1, size_t(q * double(sorted_.size())))]); };
    s.medianMs = at(0.5);
    s.p90Ms = at(0.9);
    s.p99Ms = at(0.99);
    s.maxMs = double(sorted_.back());
    // A frame of exactly 16.7f is not counted as over.
    s.over16_7ms = size_t(sorted_.end() - std::upper_bound(sorted_.begin(), sorted_.end(), 16.7f));
    s.cpuPerSecond = k.wall > 0 ? k.cpu / k.wall : 0;
    s.fps = k.wall > 0 ? double(s.frames) / k.wall : 0;
    s.drawCalls = double(k.drawCalls) / double(s.frames);
    s.stateChanges = double(k.stateChanges) / double(s.frames);
    s.maxDrawCalls = k.maxDrawCalls;
    s.stalls = k.stalls;
    size_t slowest = 0;
    for (size_t i = 0; i < s.frames; ++i) {
        s.phases += k.phases[i];
        // p99Ms is one of these floats widened, so at least one frame matches; ties can take in
        // more than 1 %.
        if (double(k.workMs[i]) >= s.p99Ms) {
            s.slowestPhases += k.phases[i];
            ++slowest;
        }
    }
    s.phases /= float(s.frames);
    s.slowestPhases /= float(slowest);  // at least the slowest frame
    return s;
}

std::string FrameReport::text() const {
    std::string out;
    // Backwards through the enum: run, menu, loading.
    for (int i = kFrameKinds - 1; i >= 0; --i) {
        const FrameStats s = stats(FrameKind(i));
        if (!s.frames) continue;
        char line[400];
        std::snprintf(line, sizeof line,
                      "%s%s frames: %zu, median %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms, %zu over 16.7 ms; "
                      "%.1f fps, CPU %.2f s per second; %.1f draw calls (at most %d), %.1f state changes per frame, "
                      "%zu stalls",
                      out.empty() ? "" : "\n", frameKindName(FrameKind(i)), s.frames, s.medianMs, s.p90Ms, s.p99Ms,
                      s.maxMs, s.over16_7ms, s.fps, s.cpuPerSecond, s.drawCalls, s.maxDrawCalls, s.stateChanges,
                      s.stalls);
        out += line;
        auto phases = [](const FramePhases& p) {
            char text[160];
            std::snprintf(text, sizeof text, "game %.2f, scene %.2f, UI %.2f, swap %.2f ms, %.1f uploads", p.gameMs,
                          p.sceneMs, p.uiMs, p.swapMs, p.uploads);
            return std::string(text);
        };
        out += "\n  " + std::string(frameKindName(FrameKind(i))) + " frames' work: " + phases(s.phases) +
               "; the slowest 1 %: " + phases(s.slowestPhases);
    }
    return out;
}

}  // namespace desktop
