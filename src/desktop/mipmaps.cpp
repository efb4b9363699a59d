/*
 * Builds the chain in a loop that reads each level from the one stored just before it, so only the
 * first pass touches the caller's pixels. A 5×3 image gives 2×1, then 1×1; a 1×1 image or unusable
 * input gives an empty list.
 */
#include "desktop/mipmaps.h"

#include <algorithm>

namespace desktop {

std::vector<MipLevel> mipmapsBelow(const uint8_t* pixels, int width, int height, int channels) {
    std::vector<MipLevel> levels;
    if (!pixels || width <= 0 || height <= 0 || channels <= 0) return levels;
    const uint8_t* above = pixels;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        MipLevel level;
        level.width = std::max(1, w / 2);
        level.height = std::max(1, h / 2);
        level.pixels.resize(size_t(level.width) * size_t(level.height) * size_t(channels));
        // A side already 1 texel long takes its one texel twice; an odd side's last row or
        // column is left out, as halving drops it.
        const int dx = w > 1 ? 1 : 0, dy = h > 1 ? 1 : 0;
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x) {
                const int x0 = x * (dx + 1), y0 = y * (dy + 1);
                const uint8_t* a = above + (size_t(y0) * size_t(w) + size_t(x0)) * size_t(channels);
                const uint8_t* b = a + size_t(dx) * size_t(channels);
                const uint8_t* c = a + size_t(dy) * size_t(w) * size_t(channels);
                const uint8_t* d = c + size_t(dx) * size_t(channels);
                uint8_t* out = level.pixels.data() + (size_t(y) * size_t(level.width) + size_t(x)) * size_t(channels);
                // The 2 added before dividing rounds to nearest, halves up: 0, 0, 1, 1 gives 4 / 4
                // = 1. The sum is an int, and four texels of 255 give 1022 / 4 = 255, so the byte
                // can't overflow.
                for (int k = 0; k < channels; ++k) out[k] = uint8_t((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        levels.push_back(std::move(level));
        // Taken from the stored level, since the local one has been moved from.
        above = levels.back().pixels.data();
        w = levels.back().width;
        h = levels.back().height;
    }
    return levels;
}

}  // namespace desktop
