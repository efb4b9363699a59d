#pragma once
// Lays the unicorn cards out for the screen: the cards a slot apart, the slot as wide as the
// screen allows (down to kNarrowestSlot) so the cards beside the one shown stand whole inside it,
// and a card nearing the screen's edge fades out before the edge could cut it: no card is ever
// seen cut off. On a screen too narrow for the neighbours (a phone held upright) only the card
// shown is seen, its neighbours a card's width away, so a browse slides it out as the next one
// slides in.

#include "platform/engine/object.h"
#include "platform/engine/ui/layout_group.h"

class CharacterSelection;

class CarouselLayout : public engine::Cloneable<CarouselLayout, engine::LayoutGroup> {
public:
    // The cards beside the one shown have to clear its arrows.
    static constexpr float kNarrowestSlot = 400;
    // A card fades over this distance from the screen's edge.
    static constexpr float kFadeDistance = 40;
    // A neighbour at rest stands this far inside the edge: still whole and unfaded while the strip
    // eases the last of its way after a browse.
    static constexpr float kRestingRoom = 70;
    // Between two cards on a narrow screen.
    static constexpr float kCardGap = 20;

    engine::Ref<CharacterSelection> selection;

    void arrange(const engine::Rect& rect) override;
};
