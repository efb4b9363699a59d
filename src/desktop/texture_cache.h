#pragma once
// GL textures for the runtime's Texture2D objects, uploaded on first use and again whenever a
// texture's version changes; forgotten once the texture is gone.

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/engine/render/texture_2d.h"

namespace desktop {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture for `texture`, or a 1×1 white one when there is none.
    GLuint get(const engine::TextureHandle& texture);
    GLuint white() const { return white_; }
    // Drops textures whose Texture2D no longer exists.
    void collect();
    // Textures sent to the driver so far.
    long long uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<engine::Texture2D> source;
        GLuint id = 0;
        uint64_t version = ~uint64_t(0);
        int width = 0, height = 0;  // of the GL texture's storage; 0 until it has some
        engine::TextureFormat format = engine::TextureFormat::RGB24;
    };
    std::unordered_map<const engine::Texture2D*, Entry> entries_;
    GLuint white_ = 0;
    long long uploads_ = 0;
};

}  // namespace desktop
