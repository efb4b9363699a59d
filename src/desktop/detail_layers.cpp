/*
 * Gives each detail texture a fixed layer index and keeps one GL array in step with them.
 * layerOf() only registers textures and marks the array dirty; bind() does the uploading, so
 * layerOf() has to come first for a change to show in that draw. One flag covers the whole array,
 * so a single changed texture uploads all the living ones again. Layers are not removed, which
 * keeps indices already handed out valid. bind() and the destructor need the GL context current.
 */
#include "desktop/detail_layers.h"

#include <algorithm>

#include "desktop/mipmaps.h"
#include "platform/engine/log.h"

namespace desktop {

DetailLayers::~DetailLayers() {
    if (id_) glDeleteTextures(1, &id_);
}

float DetailLayers::layerOf(const engine::TextureHandle& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return -1;
    for (size_t i = 0; i < layers_.size(); ++i) {
        Layer& layer = layers_[i];
        // key is only compared, not dereferenced, so it may outlive its texture; the weak pointer
        // below tells whether the address has since been reused.
        if (layer.key != texture.get()) continue;
        if (layer.source.expired()) {  // another texture now lives at that address
            layer.source = texture;
            dirty_ = true;
        }
        // Only adds to the flag: an unchanged texture must not clear what another one set.
        dirty_ = dirty_ || layer.version != texture->version();
        return float(i);
    }
    if (std::find(refused_.begin(), refused_.end(), texture.get()) != refused_.end()) return -1;
    if (!layers_.empty()) {
        const auto first = layers_.front().source.lock();
        if (first && (first->width() != texture->width() || first->height() != texture->height())) {
            engine::log("Detail texture ", texture->name(), " is ", texture->width(), "x", texture->height(),
                        ", not ", first->width(), "x", first->height(), " as the others: drawn without it");
            refused_.push_back(texture.get());
            return -1;
        }
    }
    // The all-ones version is a placeholder until bind() records the one it uploaded.
    layers_.push_back({texture, texture.get(), ~uint64_t(0)});
    dirty_ = true;
    return float(layers_.size() - 1);
}

void DetailLayers::bind(GLenum unit) {
    glActiveTexture(unit);
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
    if (dirty_ && !layers_.empty()) {
        dirty_ = false;
        const auto first = layers_.front().source.lock();
        const int width = first ? first->width() : 1, height = first ? first->height() : 1;
        // Each level's storage for all the layers, halving down to 1x1 as mipmapsBelow does, then
        // each layer's texels level by level.
        const auto layers = GLsizei(layers_.size());
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, width, height, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The mipmapped filter set below needs each level down to 1x1, or the array counts as
        // incomplete. 256x64 goes on as 128x32, 64x16 and so to 2x1 and 1x1; max keeps the shorter
        // side at 1.
        for (GLint level = 1, w = width, h = height; w > 1 || h > 1; ++level) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, w, h, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < layers_.size(); ++i) {
            const auto texture = layers_[i].source.lock();
            // A texture that is gone still occupies its index, so the layers after it keep theirs.
            if (!texture) continue;
            layers_[i].version = texture->version();
            const auto bytes = texture->rawTextureData();
            const int channels = texture->channels();
            // Widens texels to four channels, filling the absent ones with 255: RGB (10, 20, 30)
            // becomes (10, 20, 30, 255), and a single channel 7 becomes (7, 255, 255, 255).
            for (size_t p = 0; p < rgba.size() / 4; ++p)
                for (int c = 0; c < 4; ++c) rgba[p * 4 + size_t(c)] = c < channels ? bytes[p * size_t(channels) + size_t(c)] : 255;
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, GLint(i), width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            rgba.data());
            GLint level = 1;
            for (const MipLevel& m : mipmapsBelow(rgba.data(), width, height, 4))
                glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level++, 0, 0, GLint(i), m.width, m.height, 1, GL_RGBA,
                                GL_UNSIGNED_BYTE, m.pixels.data());
        }
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    // Leaves unit 0 active again, while the array stays bound to the requested unit.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace desktop
