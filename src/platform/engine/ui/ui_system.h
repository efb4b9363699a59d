#pragma once
// Keeps the enabled canvases laid out for the current screen: once per frame before drawing, and
// on demand before pointer presses are placed.

#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/runtime.h"

namespace engine {

class Button;
class Canvas;

class UiSystem : public RuntimeSystem {
public:
    explicit UiSystem(Runtime& runtime) : runtime_(runtime) {}

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    // The enabled top-level canvases, topmost (highest sorting order) first.
    const std::vector<Canvas*>& canvases();
    void layoutAll();

    void render() override { layoutAll(); }

    Runtime& runtime() { return runtime_; }

    // Raised before and after the listeners of every press a button takes; a press a listener
    // makes raises its own pair in between.
    Event<Button&> pressBegins;
    Event<Button&> pressEnds;

    // A pointer press within the interval of the last button a pointer press reached (seconds of
    // real time) is that tap bouncing: it takes nothing, whatever has come under the finger since.
    bool pointerBouncing(float now) const { return now < pointerQuietUntil_; }
    void pointerPressTaken(float now, float interval) { pointerQuietUntil_ = now + interval; }
    // The next pointer press is a new tap whenever it comes (a script's taps are each their own).
    void endPointerBounce() { pointerQuietUntil_ = -1e9f; }

private:
    Runtime& runtime_;
    std::vector<Canvas*> canvases_;
    bool sorted_ = true;
    float pointerQuietUntil_ = -1e9f;
};

}  // namespace engine
