#pragma once
// Runs a runtime in the game's window: real frame times, the scene and the UI drawn in the
// runtime's render moment, sound through SDL2_mixer, input from mouse, touch and keys.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/frame_report.h"
#include "desktop/window.h"
#include "platform/engine/runtime.h"

namespace desktop {

struct DesktopOptions {
    WindowOptions window;
    float seconds = 0;       // stop after this much game time (0: until the window closes)
    std::string screenshot;  // write the last frame here as PNG when stopping
    bool fpsReport = false;  // log the frame report at exit
    // Frames per second at most; unset: the display's rate, where the swap does not wait for
    // it (vsync off or not available). 0: no limit.
    std::optional<double> maxFps;
    // What each frame shows, for the report (unset: every frame counts as the run).
    std::function<FrameKind()> frameKind;
    FrameReport* report = nullptr;  // filled when given
    std::function<void()> beforeStep;  // each frame, after input, before the runtime steps
    std::function<void()> afterStep;   // each frame, after the runtime stepped
    // A replay drives the game: each frame's time comes from here, and the window's own input
    // is not passed on (closing the window still stops).
    std::function<float()> frameTime;
    std::function<bool()> stopWhen;  // checked after each frame
    // Waits for the driver after the scene and after the UI (for measuring what each costs).
    bool finishEachPass = false;
    // For a session given no runtime: starts the runtime to show, on a thread of its own while the
    // window and its driver start, and returns it (nullptr when it could not start: the session
    // then opens nothing). What it throws comes out of open().
    std::function<engine::Runtime*()> whileOpening;
    // F9: keeps the session so far; returns what to tell the player.
    std::function<std::string()> saveReplay;
};

// What runInWindow returns when no window could be opened (no display, no OpenGL 3.3).
inline constexpr int kNoWindow = -1;

// Runs the window's frames until the session stops; returns 0, or kNoWindow.
int runInWindow(engine::Runtime& runtime, const DesktopOptions& options);
// The same for the runtime that options.whileOpening starts.
int runInWindow(const DesktopOptions& options);

class GameWindow;

// The same session a frame at a time, for a caller that owns the loop (the browser, which runs
// one frame per animation frame): open, frame() until it returns false, close().
class WindowSession {
public:
    WindowSession(engine::Runtime& runtime, DesktopOptions options);
    // Shows the runtime that options.whileOpening starts.
    explicit WindowSession(DesktopOptions options);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // False (with the reason logged) when no window could be opened, or no runtime started.
    bool open();
    // One frame: events and input, the runtime's step, the swap. False once the session should stop.
    bool frame();
    // Ends the session: the device and the sound go back to what they were before it.
    void close();

private:
    struct Loop;
    engine::Runtime* runtime_;
    DesktopOptions options_;
    std::unique_ptr<GameWindow> game_;
    std::unique_ptr<Loop> loop_;
};

}  // namespace desktop
