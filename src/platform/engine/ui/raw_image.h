#pragma once
// A UI element that shows a texture as it is (a video frame, a downloaded picture), tinted by its
// colour; uvRect picks the part of the texture shown (0..1 of its size).

#include "platform/engine/render/rect.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

class RawImage : public Cloneable<RawImage, Graphic> {
public:
    TextureHandle texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
