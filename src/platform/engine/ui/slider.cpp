/*
 * Keeps a slider's value inside its range and mirrors it in the anchors of the fill and handle.
 * Value changes pass through set, which constrains the number, stores it, moves the visuals and
 * then notifies, so listeners see a slider already up to date. Changing the range or rounding goes
 * the same way and can therefore raise onValueChanged.
 */
#include "platform/engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace engine {

float Slider::constrained(float value) const {
    // Sorting the bounds keeps std::clamp valid when the minimum exceeds the maximum, as it may
    // while the two are set one after the other.
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(value) : value;
}

void Slider::set(float value, bool notify) {
    if (std::isnan(value)) {
        log("Slider '", gameObject().name(), "': value is not a number, kept at ", value_);
        return;
    }
    const float next = constrained(value);
    // An unchanged value raises no event and moves nothing.
    if (next == value_) return;
    value_ = next;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float value) { set(value, true); }
void Slider::setValueWithoutNotify(float value) { set(value, false); }

void Slider::setMinValue(float min) {
    if (std::isnan(min)) return log("Slider '", gameObject().name(), "': minimum is not a number");
    min_ = min;
    set(value_, true);
    // Needed even when the value held and set returned early: with value 5 and maximum 10, raising
    // the minimum from 0 to 4 moves the fill from 0.5 to about 0.17.
    updateVisuals();
}

void Slider::setMaxValue(float max) {
    if (std::isnan(max)) return log("Slider '", gameObject().name(), "': maximum is not a number");
    max_ = max;
    set(value_, true);
    updateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range would otherwise divide by zero.
    if (min_ == max_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float normalized) {
    if (std::isnan(normalized)) return log("Slider '", gameObject().name(), "': value is not a number");
    setValue(min_ + (max_ - min_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::OnEnable() { updateVisuals(); }

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        // Both anchors are reset first, so a changed direction leaves no trace of the old fill.
        fill->anchorMin = vec2(0);
        fill->anchorMax = vec2(1);
        // Reversed directions fill from the far edge: at n = 0.25 the fill spans 0.75 to 1.
        if (reversed)
            fill->anchorMin[axis] = 1 - n;
        else
            fill->anchorMax[axis] = n;
    }
    if (RectTransform* handle = handleRect.get()) {
        // Only the sliding axis is written; the handle's other anchors stay as they were set.
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - n : n;
    }
}

}  // namespace engine
