/*
 * Gives the menu panels null-tolerant operations on scene objects, labels, controls, sounds and
 * stored integers. Number labels go through a BalanceCounter or ScoreEffect when their object
 * carries one, and otherwise fall back to plain text. Balances live in the platform settings, and
 * changing one here does not touch its label, so the caller updates both.
 */
#include "progression/panel_tools.h"

#include <charconv>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/selectable.h"
#include "platform/settings/settings.h"
#include "progression/balance_counter.h"
#include "run/sound_manager.h"
#include "track/score_effect.h"

bool ShowObject(const engine::Ref<engine::GameObject>& object, bool shown, std::string_view what) {
    if (!object) {
        engine::log("Missing ", what, ": cannot ", shown ? "show" : "hide", " it");
        return false;
    }
    object->setActive(shown);
    return true;
}

// Asks for the object's own switch, not the state of its parents, so a panel under an inactive
// parent can still count as shown.
bool IsShown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

void SetLabel(const engine::Ref<engine::Text>& label, std::string_view text) {
    if (label && label->text != text) label->text.assign(text);
}

// Only adds an s, so the singular must be a word with a regular plural. Zero takes the plural too:
// 0 gives "coins", 1 gives "coin".
std::string CountedName(int count, std::string_view singular) {
    std::string name(singular);
    if (count != 1) name += 's';
    return name;
}

void SetLabel(const engine::Ref<engine::Text>& label, int value) {
    if (auto* counter = label ? label->gameObject().getComponent<BalanceCounter>() : nullptr) {
        counter->CountTo(value);
        return;
    }
    // Room for the longest int, "-2147483648", which takes 11 characters. to_chars adds no
    // terminator, so the length comes from the returned pointer.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    SetLabel(label, std::string_view(buffer, size_t(result.ptr - buffer)));
}

void CountLabelFrom(const engine::Ref<engine::Text>& label, int from, int to) {
    if (auto* counter = label ? label->gameObject().getComponent<BalanceCounter>() : nullptr)
        counter->CountFrom(from, to);
    else
        SetLabel(label, to);
}

void CountUpLabel(const engine::Ref<engine::Text>& label, float value) {
    if (!label) return;
    if (auto* effect = label->gameObject().getComponent<ScoreEffect>())
        effect->StartEffect(value);
    else
        SetLabel(label, int(std::nearbyint(value)));
}

void SetInteractable(engine::GameObject* object, bool interactable, std::string_view what) {
    if (!object) {
        engine::log("Missing ", what, ": cannot switch it");
        return;
    }
    // A control may carry both: a video offer switches its group off, the panel re-arms both.
    auto* control = object->getComponent<engine::Selectable>();
    // Re-arming only the control would leave it under a group that is still switched off, so both
    // get the same state, and either one alone is enough.
    auto* group = object->getComponent<engine::CanvasGroup>();
    if (control) control->setInteractable(interactable);
    if (group) group->interactable = interactable;
    if (!control && !group) engine::log(what, " has no control to switch");
}

void PlayMenuSound(SoundTypeClass::SoundType sound) {
    if (SoundManager::soundManager) SoundManager::soundManager->PlaySound(sound);
}

int StoredInt(std::string_view key, int def) { return platform::Settings::current().getInt(key, def); }

void StoreInt(std::string_view key, int value) { platform::Settings::current().setInt(key, value); }

// A key that was never stored counts as 0. A negative amount spends, and nothing stops the result
// from going below zero, so the caller checks the balance first.
int AddToStoredInt(std::string_view key, int amount) {
    const int value = StoredInt(key) + amount;
    StoreInt(key, value);
    return value;
}
