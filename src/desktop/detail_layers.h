#pragma once
// The ground's detail textures as the layers of one repeating, mipmapped texture array, so a
// surface with detail is drawn in the same call as the plain ones of its mesh: each instance
// names its layer. Every detail texture has the size of the first; one of another size is
// logged once and left out.

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/engine/render/texture_2d.h"

namespace desktop {

class DetailLayers {
public:
    DetailLayers() = default;
    DetailLayers(const DetailLayers&) = delete;
    DetailLayers& operator=(const DetailLayers&) = delete;
    ~DetailLayers();

    // The layer holding this texture, added on first sight; -1 for none or one left out.
    float layerOf(const engine::TextureHandle& texture);
    // Uploads what changed and binds the array to the texture unit.
    void bind(GLenum unit);

private:
    struct Layer {
        std::weak_ptr<engine::Texture2D> source;
        const engine::Texture2D* key;
        uint64_t version;
    };
    std::vector<Layer> layers_;
    std::vector<const engine::Texture2D*> refused_;
    GLuint id_ = 0;
    bool dirty_ = false;
};

}  // namespace desktop
