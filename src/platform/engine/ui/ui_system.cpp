/*
 * Holds the added canvases and puts them in order lazily: adding one only marks the order stale,
 * and the next canvases() call sorts.
 */
#include "platform/engine/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/ui/canvas.h"

namespace engine {

void UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
    canvases_.push_back(&canvas);
    sorted_ = false;
}

// Erasing leaves the remaining canvases in their order, so sorted_ stays true if it was.
void UiSystem::removeCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

const std::vector<Canvas*>& UiSystem::canvases() {
    if (!sorted_) {
        std::stable_sort(canvases_.begin(), canvases_.end(),
                         [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
        sorted_ = true;
    }
    return canvases_;
}

void UiSystem::layoutAll() {
    for (Canvas* canvas : canvases_)
        if (canvas->isRoot()) canvas->layout();
}

}  // namespace engine
