/*
 * Renders a string in white with SDL_ttf and uses only the alpha of the result, as coverage, to
 * blend the style's colour into the caller's RGB pixels. Anchoring, the quarter turn and the
 * clipping are worked out while copying, so the font is always drawn level.
 */
#include "desktop/text_image.h"

#include <SDL_ttf.h>

#include <cmath>
#include <string>

#include "desktop/text_renderer.h"
#include "platform/engine/log.h"

namespace desktop {

bool writeText(std::vector<unsigned char>& rgb, int width, int height, int x, int y, std::string_view text,
               const TextStyle& style) {
    if (text.empty()) return true;
    // Only a call that started SDL_ttf shuts it down again, so fonts in use elsewhere in the
    // program keep working.
    const bool started = !TTF_WasInit();
    if (started && TTF_Init() != 0) {
        engine::log("Text cannot be written into the picture: ", TTF_GetError());
        return false;
    }
    const std::string path = fontDirectory() + "/DejaVuSans.ttf";
    TTF_Font* font = TTF_OpenFont(path.c_str(), style.pixelSize);
    SDL_Surface* drawn = nullptr;
    if (font) {
        // A string_view need not end in a zero byte, which SDL_ttf relies on.
        const std::string line(text);
        SDL_Surface* blended = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        // Fixes the pixel layout, so that the alpha is the top byte read below.
        if (blended) drawn = SDL_ConvertSurfaceFormat(blended, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(blended);
        TTF_CloseFont(font);
    } else {
        engine::log("Text cannot be written into the picture: no font at ", path, ": ", TTF_GetError());
    }
    const bool written = drawn != nullptr;
    if (drawn) {
        SDL_LockSurface(drawn);
        // The text's own size, and its size on the picture once turned.
        const int w = drawn->w, h = drawn->h;
        const int onW = style.upright ? h : w, onH = style.upright ? w : h;
        // The anchor is measured on the text as it lies on the picture: 40 pixels wide with column
        // 0.5 at x = 100, it starts at 80.
        const int left = x - int(std::lround(style.column * float(onW)));
        const int top = y - int(std::lround(style.row * float(onH)));
        const unsigned char colour[3] = {style.red, style.green, style.blue};
        for (int ty = 0; ty < h; ++ty) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(drawn->pixels) +
                                                                ty * drawn->pitch);
            for (int tx = 0; tx < w; ++tx) {
                const unsigned alpha = row[tx] >> 24;
                if (!alpha) continue;
                // Upright, the text's columns run up the picture: with w = 40, column 0 lands 39
                // rows below top and column 39 on top itself.
                const int px = left + (style.upright ? ty : tx), py = top + (style.upright ? w - 1 - tx : ty);
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                unsigned char* p = &rgb[(size_t(py) * size_t(width) + size_t(px)) * 3];
                for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((colour[c] * alpha + p[c] * (255 - alpha)) / 255);
            }
        }
        SDL_UnlockSurface(drawn);
        SDL_FreeSurface(drawn);
    }
    if (started) TTF_Quit();
    return written;
}

}  // namespace desktop
