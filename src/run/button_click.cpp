/*
 * Compares the click count when a press begins with the count when it ends, and plays a click if
 * nothing asked for one in between. A count of 7 at both ends plays it; 8 at the end stays silent.
 * Begin and End work as a stack, so nested presses each meet their own count.
 */
#include "run/button_click.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/ui_system.h"
#include "run/sound_manager.h"

using Sound = SoundTypeClass::SoundType;

void ButtonClick::OnEnable() {
    open_.reserve(4);
    engine::UiSystem& ui = runtime().system<engine::UiSystem>();
    beginToken_ = ui.pressBegins.add(this, [this](engine::Button&) { Begin(); });
    endToken_ = ui.pressEnds.add(this, [this](engine::Button&) { End(); });
}

void ButtonClick::OnDisable() {
    engine::UiSystem& ui = runtime().system<engine::UiSystem>();
    ui.pressBegins.remove(beginToken_);
    ui.pressEnds.remove(endToken_);
    // Presses cut off by disabling must not pair with later ends.
    open_.clear();
}

SoundManager* ButtonClick::Sounds() {
    auto* sounds = gameObject().getComponent<SoundManager>();
    if (!sounds && !warned_) engine::log("ButtonClick: no sound manager beside it; presses stay silent");
    // One warning per spell without a manager; finding one rearms it.
    warned_ = !sounds;
    return sounds;
}

void ButtonClick::Begin() {
    if (SoundManager* sounds = Sounds()) open_.push_back(sounds->Requests(Sound::Click));
}

void ButtonClick::End() {
    SoundManager* sounds = Sounds();
    if (!sounds || open_.empty()) return;
    const int64_t before = open_.back();
    open_.pop_back();
    if (sounds->Requests(Sound::Click) == before) sounds->PlaySound(Sound::Click);
}
