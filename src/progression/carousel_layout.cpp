#include "progression/carousel_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/rect_transform.h"
#include "progression/character_selection.h"

void CarouselLayout::arrange(const engine::Rect& rect) {
    CharacterSelection* shown = selection.get();
    engine::Transform* strip = shown ? shown->ParentObject.get() : nullptr;
    if (!strip) {
        engine::log("Carousel layout has no selection strip to arrange");
        return;
    }
    const float half = rect.width * 0.5f;
    float cardHalf = 0;
    for (engine::Transform* card : strip->children())
        if (auto* r = card->gameObject().getComponent<engine::RectTransform>()) cardHalf = std::max(cardHalf, r->sizeDelta.x * 0.5f);
    // Where the neighbours cannot stand whole beside the card shown, they wait at the edge, faded
    // out: a browse then slides one card out as the next comes in.
    const float roomy = half - cardHalf - kRestingRoom;
    shown->SetSlotWidth(roomy >= kNarrowestSlot ? std::min(roomy, CharacterSelection::kSlotWidth)
                                                : std::max(cardHalf * 2 + kCardGap, half - cardHalf + kCardGap));
    // How far inside the screen's edge each card stands decides how much of it shows.
    int index = 0;
    for (engine::Transform* card : strip->children()) {
        const float x = strip->localPosition().x + shown->SlotWidth * float(index++);
        const float room = half - (std::abs(x) + cardHalf);
        if (auto* group = card->gameObject().getComponent<engine::CanvasGroup>())
            group->setAlpha(std::clamp(room / kFadeDistance, 0.0f, 1.0f));
    }
}
