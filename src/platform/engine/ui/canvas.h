#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: each layout it sizes itself to
// the screen divided by its scale factor (the screen against the reference resolution, matched
// by width, height or a blend) and sits at the screen's centre, so world coordinates under it are
// screen pixels. A world-space canvas is placed like any object.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
// How a screen canvas scales its reference size: by a blend of width and height
// (matchWidthOrHeight), or so that the whole reference size fits the screen (Expand: the canvas
// grows in the direction the screen has to spare).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas final : public Cloneable<Canvas> {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    vec2 referenceResolution{480, 800};
    float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    int sortingOrder = 0;          // higher draws on top

    float scaleFactor() const;
    // Not inside another canvas: it is the one that follows the screen.
    bool isRoot() const;
    bool isScreenSpace() const { return renderMode != CanvasRenderMode::WorldSpace; }
    // Sizes and places the canvas for the current screen and lays out every element below it.
    void layout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
