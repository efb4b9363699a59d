#pragma once
// Text written into a picture in memory, with SDL2_ttf and the game's font: for the pictures the
// program saves (the difficulty report's plots), headless or not.

#include <string_view>
#include <vector>

namespace desktop {

struct TextStyle {
    int pixelSize = 14;
    unsigned char red = 0, green = 0, blue = 0;
    // Where (x, y) lies on the text: 0 its left (top) edge, 0.5 its middle, 1 its right (bottom).
    float column = 0, row = 0;
    bool upright = false;  // turned a quarter left, reading bottom to top
};

// Blends `text` into an 8-bit RGB picture of `width` × `height` (rows top to bottom) at (x, y);
// what falls outside is cut. False (and the picture untouched) when no font can be opened.
bool writeText(std::vector<unsigned char>& rgb, int width, int height, int x, int y, std::string_view text,
               const TextStyle& style);

}  // namespace desktop
