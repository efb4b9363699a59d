/*
 * Does channel-wise arithmetic on a small value type, treating alpha like the other three
 * channels. Only lerp's t is clamped, so sums and products may leave 0..1. lerp is built from the
 * subtract, scale and add operators, and the compound operators from the plain ones.
 */
#pragma once
// An RGBA colour with float channels in 0..1 (values outside are allowed while blending).

#include <cmath>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Its hidden colour is black, so halfway from here to white is half-transparent grey, not
    // half-transparent white.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Blend by t clamped to 0..1.
    static constexpr Color lerp(Color from, Color to, float t) {
        // A t of 1.5 counts as 1. NaN fails both tests and carries through to the result.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return from + (to - from) * t;
    }

    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    // Alpha is scaled too: opaque white times 0.5 is half-transparent grey. withAlpha() puts the
    // alpha back where only the brightness should change.
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, Color x) { return x * s; }
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
    Color& operator+=(Color o) { return *this = *this + o; }
    Color& operator-=(Color o) { return *this = *this - o; }
    // Exact on every channel, so rounding in computed colours can make it false where
    // approximately() holds.
    friend constexpr bool operator==(Color, Color) = default;
};

// Channel-wise comparison within `epsilon`.
inline bool approximately(Color x, Color y, float epsilon = 1e-5f) {
    // A NaN channel makes the result false, since its comparison fails.
    return std::fabs(x.r - y.r) <= epsilon && std::fabs(x.g - y.g) <= epsilon && std::fabs(x.b - y.b) <= epsilon &&
           std::fabs(x.a - y.a) <= epsilon;
}

}  // namespace engine
