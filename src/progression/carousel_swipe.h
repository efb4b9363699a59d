#pragma once
// A sideways swipe over the unicorn carousel browses it as its arrows do: a swipe to the left
// shows the next unicorn, to the right the one before, one unicorn a swipe and none past either
// end. A press that ends near where it began is a tap, left to the buttons.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class CharacterSelection;

class CarouselSwipe : public engine::Cloneable<CarouselSwipe> {
public:
    // Of the screen's width, the least sideways travel that browses.
    static constexpr float kSwipeShare = 0.08f;

    engine::Ref<CharacterSelection> selection;

    void OnEnable() override { tracking_ = false; }
    void Update() override;

private:
    engine::vec2 start_{0};
    bool tracking_ = false;
};
