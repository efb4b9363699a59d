#pragma once
// A UI image: a sprite tinted by a colour (a plain rectangle of the colour without a sprite).
// Without a sprite, a material's main texture fills the whole rectangle: a shared look (a
// unicorn's coat) shows on screen through the material it is dressed on.
// A filled image shows only the part given by its fill amount, 0..1, growing horizontally,
// vertically or around its centre.

#include "platform/engine/render/material.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public Cloneable<Image, Graphic> {
public:
    SpriteHandle sprite;
    MaterialHandle material;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: start edge
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is refused with a log line.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
