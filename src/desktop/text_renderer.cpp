/*
 * Turns UTF-8 strings into positioned quads that point into a shared glyph texture. Layout decodes
 * the text, looks up each glyph, breaks lines in a first pass and aligns them in a second. A glyph
 * not yet in the texture is rendered and packed on demand, which may empty or enlarge the texture
 * halfway through a string; a count of such clears tells layout to start again. Decoded text and
 * lines live in members reused by each call, and a GL context must be current.
 */
#include "desktop/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/log.h"

namespace desktop {
namespace {
// The atlas starts small, so the first screen is not kept waiting, and doubles when full.
constexpr int kFirstAtlasSize = 512, kMaxAtlasSize = 2048;
constexpr int kMaxPixelSize = 200;
constexpr int kPadding = 1;
constexpr int kWhiteBlock = 4;  // pixels square, at the atlas's origin

// Decodes UTF-8 into code points; a malformed byte reads as U+FFFD.
void decodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes, or -1 for a byte that
        // cannot start a sequence. For the euro sign, E2 82 AC, extra is 2 and the lead
        // contributes 0xE2 & 0x0F = 2; the loop then makes 0x82 and finally 0x20AC.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = ok && (next >> 6) == 2;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so a valid character that follows it
        // at once is still decoded.
        i += ok ? size_t(extra) + 1 : 1;
    }
}
}  // namespace

std::string fontDirectory() {
    if (const char* dir = std::getenv("UNICORN_FONT_DIR"); dir && *dir) return dir;
    return "/usr/share/fonts/truetype/dejavu";
}

TextRenderer::TextRenderer() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        engine::log("Text is not available: ", TTF_GetError());
        return;
    }
    regularPath_ = fontDirectory() + "/DejaVuSans.ttf";
    boldPath_ = fontDirectory() + "/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(regularPath_)) {
        engine::log("Text is not available: no font at ", regularPath_);
        return;
    }
    if (!std::filesystem::exists(boldPath_)) boldPath_ = regularPath_;
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasSize_ = kFirstAtlasSize;
    clearAtlas();
    codepoints_.reserve(256);
    lines_.reserve(16);
    ready_ = true;
}

// Fonts are closed while SDL_ttf is still running, as TTF_CloseFont must come before TTF_Quit;
// sizes that failed to open are stored as null and skipped.
TextRenderer::~TextRenderer() {
    if (atlas_) glDeleteTextures(1, &atlas_);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

// The middle of the white block: 2 / 512 = 0.0039 in a 512-pixel atlas. The value changes when the
// atlas grows, so ask for it anew rather than keep it.
engine::vec2 TextRenderer::whiteUv() const { return engine::vec2(0.5f * kWhiteBlock / float(atlasSize_)); }

// Allocates the texture at the current atlasSize_, so a caller that wants it larger sets that
// first. The hook must run before the rest, while the old glyphs are still there to draw.
// Afterwards pointers returned by glyph() dangle.
void TextRenderer::clearAtlas() {
    if (beforeClear_) beforeClear_();
    // Cleared by drawing into it, which costs far less than uploading a screen's worth of zeros.
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize_, atlasSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint target = 0;
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas_, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Binding 0, not the framebuffer in use before, means that drawing which goes on after a clear
    // in mid-frame lands in the default framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &target);
    const std::vector<uint8_t> white(size_t(kWhiteBlock) * kWhiteBlock * 4, 255);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteBlock, kWhiteBlock, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glyphs_.clear();
    ++clears_;
    // The first shelf starts right of the white block, at x = 5, and is at least as tall as the
    // block, so no glyph overwrites it.
    penX_ = kWhiteBlock + kPadding;
    penY_ = 0;
    shelfHeight_ = kWhiteBlock;
}

TTF_Font* TextRenderer::font(int pixelSize, bool bold) {
    const uint64_t key = uint64_t(pixelSize) * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? boldPath_.c_str() : regularPath_.c_str(), pixelSize);
    if (!f) engine::log("Font size ", pixelSize, " could not be opened: ", TTF_GetError());
    // A failed open is stored too, so it is logged once and not tried again for each label.
    fonts_[key] = f;
    return f;
}

// Returns the cached glyph or renders it into the atlas, packing left to right on shelves. The
// pointer stays good while others are added, but not across clearAtlas. Null means the font gave
// no metrics, and layoutOnce skips the character.
const TextRenderer::Glyph* TextRenderer::glyph(TTF_Font* f, uint64_t fontKey, uint32_t cp) {
    const uint64_t key = (fontKey << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (!TTF_GlyphIsProvided32(f, cp)) cp = '?';
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, cp, &minX, &maxX, &minY, &maxY, &advance) != 0) return nullptr;
    Glyph g{0, 0, advance, {}, {}};
    // A space, or a glyph that fails to render, is stored with no size but keeps its advance, so
    // the pen still moves.
    SDL_Surface* rendered = cp == ' ' ? nullptr : TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (rendered) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (rgba) {
            if (penX_ + rgba->w + kPadding > atlasSize_) {
                penX_ = 0;
                penY_ += shelfHeight_ + kPadding;
                shelfHeight_ = 0;
            }
            if (penY_ + rgba->h > atlasSize_) {
                // The atlas is full: a larger one, or at the largest size the same one emptied;
                // labels refill it as they are drawn.
                SDL_FreeSurface(rgba);
                atlasSize_ = std::min(atlasSize_ * 2, kMaxAtlasSize);
                clearAtlas();
                // The retry relies on the glyph fitting an emptied atlas, so kMaxPixelSize must
                // stay well below kMaxAtlasSize.
                return glyph(f, fontKey, cp);
            }
            glBindTexture(GL_TEXTURE_2D, atlas_);
            // SDL may pad its rows, so the pitch is passed on in pixels; it is set back to 0
            // because other uploads, such as TextureCache's, count on tightly packed rows.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            ++glyphsAdded_;
            // The surface holds the glyph in its whole line box (ascent to descent).
            g.width = rgba->w;
            g.height = rgba->h;
            const float size = float(atlasSize_);
            g.uvMin = {float(penX_) / size, float(penY_) / size};
            g.uvMax = {float(penX_ + rgba->w) / size, float(penY_ + rgba->h) / size};
            penX_ += rgba->w + kPadding;
            shelfHeight_ = std::max(shelfHeight_, rgba->h);
            SDL_FreeSurface(rgba);
        }
    }
    return &glyphs_.emplace(key, g).first->second;
}

engine::vec2 TextRenderer::layout(std::string_view text, int pixelSize, bool bold, engine::vec2 boxMin,
                                  engine::vec2 boxSize, float column, float row, float lineSpacing,
                                  std::vector<GlyphQuad>& out) {
    const int clears = clears_;
    const engine::vec2 size = layoutOnce(text, pixelSize, bold, boxMin, boxSize, column, row, lineSpacing, out);
    // Glyphs placed before the atlas was emptied point into the old one: once more, from the new.
    if (clears_ == clears) return size;
    return layoutOnce(text, pixelSize, bold, boxMin, boxSize, column, row, lineSpacing, out);
}

engine::vec2 TextRenderer::layoutOnce(std::string_view text, int pixelSize, bool bold, engine::vec2 boxMin,
                                      engine::vec2 boxSize, float column, float row, float lineSpacing,
                                      std::vector<GlyphQuad>& out) {
    out.clear();
    lines_.clear();
    if (!ready_ || text.empty()) return engine::vec2(0);
    pixelSize = std::clamp(pixelSize, 4, kMaxPixelSize);
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return engine::vec2(0);
    const uint64_t fontKey = uint64_t(pixelSize) * 2 + (bold ? 1 : 0);
    const float lineHeight = float(TTF_FontLineSkip(f)) * std::max(lineSpacing, 0.1f);
    const float wrapWidth = boxSize.x > 1 ? boxSize.x : 1e9f;
    decodeUtf8(text, codepoints_);

    // First pass: glyph boxes relative to the line's start, breaking lines at spaces.
    float penX = 0;
    size_t lineStart = 0, lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    auto endLine = [&](size_t last, float width) { lines_.push_back({lineStart, last, width}); };
    for (uint32_t cp : codepoints_) {
        if (cp == '\n') {
            endLine(out.size(), penX);
            lineStart = out.size();
            penX = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const Glyph* g = glyph(f, fontKey, cp);
        if (!g) continue;
        if (cp == ' ') {
            // The space's own quad index and the width before it, so a line broken here is aligned
            // without its trailing space.
            lastSpace = out.size();
            widthAtSpace = penX;
        }
        // With a width of 100 and advances of 10, the d of "hello world" would end at 110. The
        // first line closes at the space with width 50, the four letters from w move back by 60,
        // and d lands at 40. A word with no space before it on its line runs over the edge
        // instead.
        if (penX + float(g->advance) > wrapWidth && lastSpace != SIZE_MAX && cp != ' ') {
            // Move the word after the last space to a new line.
            endLine(lastSpace, widthAtSpace);
            lineStart = lastSpace + 1;
            const float back = lineStart < out.size() ? out[lineStart].min.x : penX;
            for (size_t i = lineStart; i < out.size(); ++i) {
                out[i].min.x -= back;
                out[i].max.x -= back;
            }
            penX -= back;
            lastSpace = SIZE_MAX;
        }
        out.push_back({{penX, 0}, {penX + float(g->width), float(g->height)}, g->uvMin, g->uvMax});
        penX += float(g->advance);
    }
    endLine(out.size(), penX);

    // Second pass: place the lines in the box by the alignment (y grows upward on screen).
    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    const float total = lineHeight * float(lines_.size());
    // For a box from y = 100 to 160 with two lines of 20 and row 0.5, top is 160 - 10 = 150 and
    // the lines' lower edges are at 130 and 110.
    const float top = boxMin.y + boxSize.y - (boxSize.y - total) * row;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& l = lines_[li];
        // Whole-pixel positions keep the atlas texels aligned with the screen's, so linear
        // filtering does not blur the text.
        const float x = std::round(boxMin.x + (boxSize.x - l.width) * column);
        const float y = std::round(top - lineHeight * float(li + 1));
        for (size_t i = l.first; i < l.last && i < out.size(); ++i) {
            GlyphQuad& q = out[i];
            const float h = q.max.y;
            q.min = {x + q.min.x, y};
            q.max = {x + q.max.x, y + h};
        }
    }
    return {widest, total};
}

}  // namespace desktop
