#pragma once
// A slider: a value between a minimum and a maximum (whole numbers if asked), shown by the fill
// rectangle's anchors. Changing the value raises onValueChanged.

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Cloneable<Slider, Selectable> {
public:
    Ref<RectTransform> fillRect;    // its anchors span the filled part
    Ref<RectTransform> handleRect;  // its anchors sit at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Changing the range or the rounding keeps the value inside it.
    void setMinValue(float min);
    void setMaxValue(float max);
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    // Clamped to the range and rounded when whole numbers are asked; not-a-number is refused.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float normalized);

    void OnEnable() override;

private:
    void set(float value, bool notify);
    float constrained(float value) const;
    void updateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
