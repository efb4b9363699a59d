// In the browser the page draws each SVG icon with the browser's own renderer before the game
// starts and leaves its pixels beside it as NAME.svg.rgba (straight RGBA, kIconCell square, top
// row first); this copies them into the atlas.
#include "scenes/icon_drawing.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/engine/log.h"

bool drawIcon(const std::string& file, std::vector<uint8_t>& pixels, int atlasWidth, int cellX, int cellY) {
    std::ifstream in(file + ".rgba", std::ios::binary);
    const std::vector<char> drawn((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t row = size_t(kIconCell) * 4;
    if (drawn.size() != row * size_t(kIconCell)) {
        engine::log("Icon ", file, " not loaded: the page drew ", drawn.size(), " bytes of it");
        return false;
    }
    for (int y = 0; y < kIconCell; ++y)
        std::copy_n(drawn.data() + size_t(y) * row, row, pixels.begin() + ptrdiff_t(((cellY + y) * atlasWidth + cellX) * 4));
    return true;
}
