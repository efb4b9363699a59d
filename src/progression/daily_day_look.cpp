/*
 * Reads the stored state of one day each frame and repaints the card only when it has changed.
 */
#include "progression/daily_day_look.h"

#include "platform/settings/settings.h"

void DailyDayLook::OnEnable() {
    key_ = "Day" + std::to_string(day);
    // Matches neither 0 nor 1, so the first LateUpdate after enabling always paints.
    shown_ = -1;
}

void DailyDayLook::LateUpdate() {
    const int collected = platform::Settings::current().getInt(key_) == 1 ? 1 : 0;
    if (collected == shown_) return;
    shown_ = collected;
    for (const engine::Ref<engine::Text>& t : Texts)
        if (t) t->color = collected ? textOnCollected : text;
    if (Mark) Mark->sprite = collected ? collectedMark : openMark;
}
