#pragma once
// A texture's mipmaps made on the CPU, each level the 2×2 box average of the one above, halving
// each side down to 1×1. Uploaded level by level they spare the driver its own generation, which
// a software renderer does by drawing with programs it compiles first: about a tenth of a second
// on the frame that first shows a mipmapped texture.

#include <cstdint>
#include <vector>

namespace desktop {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows packed tight
};

// Levels 1 on of an image of `channels` bytes a texel, its rows packed tight.
std::vector<MipLevel> mipmapsBelow(const uint8_t* pixels, int width, int height, int channels);

}  // namespace desktop
