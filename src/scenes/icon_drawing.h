#pragma once
// Draws one SVG icon into the icon atlas's pixels: with librsvg on the desktop; in the browser the
// page has the browser draw it (src/web/game/icon_drawing.cpp).

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kIconCell = 128;

// Renders the SVG file into the square cell at (cellX, cellY) of `pixels` (straight RGBA, top row
// first, `atlasWidth` pixels wide). A missing or broken file is logged and leaves the cell as it was.
bool drawIcon(const std::string& file, std::vector<uint8_t>& pixels, int atlasWidth, int cellX, int cellY);
