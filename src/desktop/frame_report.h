#pragma once
// What the window's frames cost, kept apart by what they show: the loading screen, the menus
// (and pauses, panels and game overs), and the run itself. A frame's time is its work, from its
// start to the end of the swap, without the limiter's sleep; the process's CPU time and the wall
// time (sleep included) are added up per kind, so the report gives CPU seconds per second shown.

#include <array>
#include <string>
#include <vector>

namespace desktop {

// What a frame's drawing cost the driver.
struct DrawCounts {
    int drawCalls = 0;
    // Binds of a program, a vertex array or a texture, and blend or depth-write switches.
    int stateChanges = 0;
    // Writes to a texture after the frame drew with it: the driver finishes those draws before it
    // takes the write, which holds the frame up.
    int stalls = 0;
    DrawCounts& operator+=(const DrawCounts& o) {
        drawCalls += o.drawCalls;
        stateChanges += o.stateChanges;
        stalls += o.stalls;
        return *this;
    }
};

// Where a frame's work went, in milliseconds: the game's own step (its components, physics and
// UI layout), handing the scene and the UI to the driver, and the swap (which waits for the
// driver to finish the picture and show it). Sending, the driver may already draw: what the
// sending parts hold of the drawing depends on the driver's threads. And what was sent that the
// driver had not seen: meshes, textures and glyphs.
struct FramePhases {
    float gameMs = 0, sceneMs = 0, uiMs = 0, swapMs = 0;
    float uploads = 0;
    FramePhases& operator+=(const FramePhases& o) {
        gameMs += o.gameMs, sceneMs += o.sceneMs, uiMs += o.uiMs, swapMs += o.swapMs, uploads += o.uploads;
        return *this;
    }
    FramePhases& operator/=(float n) {
        gameMs /= n, sceneMs /= n, uiMs /= n, swapMs /= n, uploads /= n;
        return *this;
    }
};

enum class FrameKind { Loading, Menu, Run };
inline constexpr int kFrameKinds = 3;
const char* frameKindName(FrameKind kind);

struct FrameStats {
    size_t frames = 0;
    double medianMs = 0, p90Ms = 0, p99Ms = 0, maxMs = 0;
    size_t over16_7ms = 0;       // frames that miss a 60 Hz display
    double cpuPerSecond = 0;     // process CPU seconds per wall second
    double fps = 0;              // frames per wall second
    double drawCalls = 0, stateChanges = 0;  // per frame, on average
    int maxDrawCalls = 0;
    size_t stalls = 0;  // in all the frames
    // The phases on average over all frames, and over the slowest 1 % (those at the p99 or slower).
    FramePhases phases, slowestPhases;
};

class FrameReport {
public:
    FrameReport();
    // One frame: its work, the wall and CPU time since the last frame, its drawing cost and where
    // its work went.
    void add(FrameKind kind, double workMs, double wallSeconds, double cpuSeconds, DrawCounts counts,
             const FramePhases& phases = {});
    FrameStats stats(FrameKind kind) const;
    size_t frames(FrameKind kind) const { return kinds_[size_t(kind)].workMs.size(); }
    // One line per kind that has frames.
    std::string text() const;

private:
    struct Kind {
        std::vector<float> workMs;  // room kept ahead: a frame adds no allocation
        std::vector<FramePhases> phases;
        double wall = 0, cpu = 0;
        long long drawCalls = 0, stateChanges = 0;
        int maxDrawCalls = 0;
        size_t stalls = 0;
    };
    std::array<Kind, kFrameKinds> kinds_;
    mutable std::vector<float> sorted_;
};

// The process's CPU time in seconds, all threads.
double processCpuSeconds();
// Seconds since the process was started (to the kernel's clock tick), 0 when unknown.
double processAgeSeconds();

}  // namespace desktop
