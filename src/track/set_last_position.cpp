/*
 * Saves the object's world position to the settings when disabled and reads it back when enabled.
 * The keys are built from ItemID, so two objects with the same ID share one stored place.
 */
#include "track/set_last_position.h"

#include "platform/engine/transform.h"
#include "platform/settings/settings.h"
#include "progression/stored_keys.h"

void SetLastPosition::OnEnable() {
    const platform::Settings& settings = platform::Settings::current();
    const engine::vec3 now = transform().position();
    // With nothing stored yet, the current x and y serve as defaults and stay as they are.
    const float x = settings.getFloat(FamilyKey("X", ItemID), now.x);
    const float y = settings.getFloat(FamilyKey("Y", ItemID), now.y);
    transform().setPosition(engine::vec3(x, y, 0));
}

void SetLastPosition::OnDisable() {
    platform::Settings& settings = platform::Settings::current();
    const engine::vec3 now = transform().position();
    settings.setFloat(FamilyKey("X", ItemID), now.x);
    settings.setFloat(FamilyKey("Y", ItemID), now.y);
    settings.setFloat(FamilyKey("Z", ItemID), now.z);
}
