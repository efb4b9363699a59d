#pragma once
// The scene's programs. The lit one bends every vertex by the world's bend, shades with a soft
// sun (wrapped diffuse) over a sky-and-ground ambient, and fades into the colour the sky has
// behind each vertex, so what lies at the haze's far end is drawn exactly as the sky there. The
// sky one paints the same gradient (and drifting cloud bands) on every pixel nothing covered.

namespace desktop {

struct LitSources {
    const char* vertex;
    const char* fragment;
};
// Indexed by (texel per pixel ? 2 : 0) + (detail ? 1 : 0).
extern const LitSources kLitSources[4];
// The detail layers that can drift (uDetailShift); a layer past them stays put.
inline constexpr int kDetailShiftLayers = 16;
inline constexpr int kSkyColumns = 32, kSkyRows = 18;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;

}  // namespace desktop
