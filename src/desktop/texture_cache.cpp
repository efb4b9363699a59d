/*
 * Keeps one GL texture per live engine texture and hands out its name on request. A request
 * uploads pixels only when the source's version differs from the one last sent, so repeated use
 * costs little more than a map lookup. Weak references leave ownership with the engine; GL
 * textures of vanished sources stay until collect runs or their address is reused. A GL context
 * must be current throughout, including destruction.
 */
#include "desktop/texture_cache.h"

#include "desktop/mipmaps.h"

namespace desktop {

TextureCache::TextureCache() {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::get(const engine::TextureHandle& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    Entry& e = entries_[texture.get()];
    // Entries are keyed by address, and a new texture may get the address of a destroyed one. The
    // weak pointer tells them apart; the fresh entry's version of all ones then forces an upload.
    if (e.source.expired() || e.source.lock() != texture) {
        if (e.id) glDeleteTextures(1, &e.id);
        e = Entry{texture, 0, ~uint64_t(0)};
    }
    if (!e.id) glGenTextures(1, &e.id);
    if (e.version != texture->version()) {
        e.version = texture->version();
        ++uploads_;
        glBindTexture(GL_TEXTURE_2D, e.id);
        // Rows are tightly packed: five RGB pixels take 15 bytes, and the default alignment of 4
        // would make GL step 16 per row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool rgba = texture->format() == engine::TextureFormat::RGBA32;
        const GLenum format = rgba ? GL_RGBA : GL_RGB;
        // A texture that keeps its size and format (a playing video) is refilled in place.
        const bool refill = e.width == texture->width() && e.height == texture->height() && e.format == texture->format();
        auto upload = [&](GLint level, int width, int height, const uint8_t* pixels) {
            if (refill)
                glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
            else
                glTexImage2D(GL_TEXTURE_2D, level, rgba ? GL_RGBA8 : GL_RGB8, width, height, 0, format, GL_UNSIGNED_BYTE,
                             pixels);
        };
        const auto* pixels = texture->rawTextureData().data();
        upload(0, texture->width(), texture->height(), pixels);
        if (texture->mipmaps()) {
            GLint level = 1;
            for (const MipLevel& m : mipmapsBelow(pixels, texture->width(), texture->height(), texture->channels()))
                upload(level++, m.width, m.height, m.pixels.data());
        }
        e.width = texture->width();
        e.height = texture->height();
        e.format = texture->format();
        const bool point = texture->filterMode() == engine::FilterMode::Point;
        // A mipmap filter is chosen only for textures with mipmaps, since without the levels the
        // texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        point ? (texture->mipmaps() ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                              : (texture->mipmaps() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return e.id;
}

// UiRenderer queues bare GL names, so a name must not be deleted between queueing and submit.
void TextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
