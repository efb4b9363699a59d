/*
 * Stores a corner and a size and works out the far corner and centre on each call, so the fields
 * can be changed freely.
 */
#pragma once
// An axis-aligned rectangle: position of its lower-left corner and its size.

#include "platform/engine/math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}

    vec2 position() const { return {x, y}; }
    vec2 size() const { return {width, height}; }
    vec2 min() const { return {x, y}; }
    vec2 max() const { return {x + width, y + height}; }
    vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // All four edges count as inside: (2, 2) is in Rect(0, 0, 2, 2), and neighbours share their
    // border points.
    bool contains(vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
