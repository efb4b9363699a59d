#pragma once
// A component that places the elements below its object itself (a carousel, a row that fits the
// screen): each time its canvas is laid out, `arrange` runs with the object's rectangle, after the
// object is sized and placed and before the elements below it are.

#include "platform/engine/component.h"
#include "platform/engine/render/rect.h"

namespace engine {

class LayoutGroup : public Cloneable<LayoutGroup> {
public:
    // Makes itself its object's layout group (the object needs a RectTransform).
    void Awake() override;
    virtual void arrange(const Rect& rect) { (void)rect; }
};

}  // namespace engine
