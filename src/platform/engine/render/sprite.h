#pragma once
// A picture cut from a texture: the rectangle in pixels, the pivot (0..1 inside the rectangle)
// and how many pixels make one world unit. Shared by handle (SpriteHandle).

#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/render/rect.h"
#include "platform/engine/render/texture_2d.h"

namespace engine {

class Sprite {
public:
    // A rectangle outside the texture is clamped to it with a log line; a missing texture or a
    // non-positive pixelsPerUnit gives nullptr with a log line.
    static std::shared_ptr<Sprite> create(TextureHandle texture, Rect rect, vec2 pivot = vec2(0.5f),
                                          float pixelsPerUnit = 100);
    // The whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> fromTexture(TextureHandle texture, float pixelsPerUnit = 100);

    Sprite(TextureHandle texture, Rect rect, vec2 pivot, float pixelsPerUnit);

    const TextureHandle& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    vec2 worldSize() const { return rect_.size() / pixelsPerUnit_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    TextureHandle texture_;
    Rect rect_;
    vec2 pivot_;
    float pixelsPerUnit_;
    std::string name_;
};

using SpriteHandle = std::shared_ptr<Sprite>;

}  // namespace engine
