#include "desktop/text_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/component.h"
#include "platform/engine/log.h"

namespace desktop {
namespace {
constexpr uint64_t kForgetAfterFrames = 300;
constexpr int kMaxPixelSize = 256;

uint64_t labelKey(std::string_view text, int size, bool bold, int wrap) {
    uint64_t h = engine::hashName(text);
    h ^= (uint64_t(uint32_t(size)) << 1) ^ (uint64_t(uint32_t(wrap)) << 20) ^ (bold ? 0x9e3779b97f4a7c15ULL : 0);
    return h * 1099511628211ULL;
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
    ready_ = true;
}

TextRenderer::~TextRenderer() {
    for (auto& [key, e] : labels_) glDeleteTextures(1, &e.image.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextRenderer::font(int pixelSize, bool bold) {
    const uint64_t key = uint64_t(pixelSize) * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? boldPath_.c_str() : regularPath_.c_str(), pixelSize);
    if (!f) engine::log("Font size ", pixelSize, " could not be opened: ", TTF_GetError());
    fonts_[key] = f;
    return f;
}

const TextImage& TextRenderer::get(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
    if (!ready() || text.empty()) return empty_;
    pixelSize = std::clamp(pixelSize, 4, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    const uint64_t key = labelKey(text, pixelSize, bold, wrapWidth);
    auto it = labels_.find(key);
    if (it != labels_.end() && it->second.text == text && it->second.size == pixelSize && it->second.bold == bold &&
        it->second.wrap == wrapWidth) {
        it->second.lastUsed = frame_;
        return it->second.image;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return empty_;
    const std::string owned(text);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, owned.c_str(), white, Uint32(wrapWidth))
                                          : TTF_RenderUTF8_Blended(f, owned.c_str(), white);
    if (!rendered) return empty_;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return empty_;
    Entry e{owned, pixelSize, wrapWidth, bold, {}, frame_};
    glGenTextures(1, &e.image.texture);
    glBindTexture(GL_TEXTURE_2D, e.image.texture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.image.width = rgba->w;
    e.image.height = rgba->h;
    SDL_FreeSurface(rgba);
    if (it != labels_.end()) glDeleteTextures(1, &it->second.image.texture);
    auto& slot = labels_[key];
    slot = std::move(e);
    return slot.image;
}

void TextRenderer::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
            glDeleteTextures(1, &it->second.image.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
