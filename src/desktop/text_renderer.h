#pragma once
// Text drawn with SDL2_ttf and the DejaVu font through a glyph atlas: each glyph of each size is
// rendered once into one shared texture (white, coverage in alpha; it starts small and grows when
// full), and a label is laid out as a quad per glyph, wrapped at its rectangle's width. Labels that change every frame (the score)
// cost no rendering and no allocation once their glyphs are in the atlas.

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"

namespace desktop {

struct GlyphQuad {
    engine::vec2 min, max;      // screen pixels, y up
    engine::vec2 uvMin, uvMax;  // in the atlas
};

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ready() const { return ready_; }
    GLuint atlas() const { return atlas_; }
    // Glyphs rendered into the atlas so far.
    long long glyphsAdded() const { return glyphsAdded_; }
    // A texture coordinate inside a block of opaque white kept in the atlas, so plain quads can
    // be drawn in the same batch as text.
    engine::vec2 whiteUv() const;
    // Called before the atlas is wiped to make room, so quads already queued are drawn first.
    void setBeforeClear(std::function<void()> hook) { beforeClear_ = std::move(hook); }

    // Lays `text` out in the box (x, y lower left, width, height) with the alignment given as
    // column (0 left, 0.5 centre, 1 right) and row (0 top, 0.5 middle, 1 bottom). Writes the
    // glyph quads into `out` (cleared first) and returns the laid-out size.
    engine::vec2 layout(std::string_view text, int pixelSize, bool bold, engine::vec2 boxMin, engine::vec2 boxSize,
                        float column, float row, float lineSpacing, std::vector<GlyphQuad>& out);

private:
    struct Glyph {
        int width, height, advance;
        engine::vec2 uvMin, uvMax;
    };
    struct Line {
        size_t first, last;  // glyph quads of the line
        float width;
    };
    engine::vec2 layoutOnce(std::string_view text, int pixelSize, bool bold, engine::vec2 boxMin, engine::vec2 boxSize,
                            float column, float row, float lineSpacing, std::vector<GlyphQuad>& out);
    TTF_Font* font(int pixelSize, bool bold);
    const Glyph* glyph(TTF_Font* f, uint64_t fontKey, uint32_t codepoint);
    void clearAtlas();

    std::string regularPath_, boldPath_;
    bool ready_ = false;
    std::unordered_map<uint64_t, TTF_Font*> fonts_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    GLuint atlas_ = 0;
    int atlasSize_ = 0;  // pixels square
    int clears_ = 0;
    long long glyphsAdded_ = 0;
    int penX_ = 0, penY_ = 0, shelfHeight_ = 0;
    std::vector<uint32_t> codepoints_;
    std::vector<Line> lines_;
    std::function<void()> beforeClear_;
};

// Where the DejaVu fonts are: the fonts package's folder unless UNICORN_FONT_DIR says otherwise.
std::string fontDirectory();

}  // namespace desktop
