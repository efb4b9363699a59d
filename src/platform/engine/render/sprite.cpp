/*
 * Builds sprites only from a texture and a positive scale, cutting the rectangle down to the
 * texture's bounds first. fromTexture hands its work to create, so both go through the same checks
 * and logging.
 */
#include "platform/engine/render/sprite.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace engine {

Sprite::Sprite(TextureHandle texture, Rect rect, vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::create(TextureHandle texture, Rect rect, vec2 pivot, float pixelsPerUnit) {
    if (!texture) {
        log("Sprite: no texture to make a sprite from");
        return nullptr;
    }
    // Written as a negated test so that NaN is refused too.
    if (!(pixelsPerUnit > 0)) {
        log("Sprite: pixels per unit must be positive, got ", pixelsPerUnit);
        return nullptr;
    }
    const float w = float(texture->width()), h = float(texture->height());
    Rect inside;
    inside.x = std::clamp(rect.x, 0.0f, w);
    inside.y = std::clamp(rect.y, 0.0f, h);
    // The right edge is clamped, not the width: x -10 and width 30 on a 64-pixel texture give x 0
    // and width 20.
    inside.width = std::clamp(rect.x + rect.width, inside.x, w) - inside.x;
    inside.height = std::clamp(rect.y + rect.height, inside.y, h) - inside.y;
    if (!(inside == rect)) log("Sprite: rectangle outside its ", w, "x", h, " texture was clamped");
    auto sprite = std::make_shared<Sprite>(texture, inside, pivot, pixelsPerUnit);
    sprite->setName(texture->name());
    return sprite;
}

std::shared_ptr<Sprite> Sprite::fromTexture(TextureHandle texture, float pixelsPerUnit) {
    if (!texture) return create(nullptr, {}, vec2(0.5f), pixelsPerUnit);
    const Rect whole(0, 0, float(texture->width()), float(texture->height()));
    return create(std::move(texture), whole, vec2(0.5f), pixelsPerUnit);
}

}  // namespace engine
