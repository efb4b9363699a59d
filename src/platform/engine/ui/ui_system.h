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

private:
    Runtime& runtime_;
    std::vector<Canvas*> canvases_;
    bool sorted_ = true;
};

}  // namespace engine
