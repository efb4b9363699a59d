#pragma once
// A headless runtime with an in-memory store, a clock that follows the runtime (starting at
// 2021-06-01 12:00 local time in a zone at UTC+05:00) and a recording device, plus helpers to
// build small panel scenes in code.

#include <gtest/gtest.h>

#include <string>

#include "platform/clock/fixed_clock.h"
#include "platform/clock/time_stamp.h"
#include "platform/device/recording_device.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/settings/settings.h"
#include "progression/achievement_manager.h"
#include "run/game_constant_values.h"

class ProgressionTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    platform::Settings store;
    platform::FixedClock clock{platform::DateTime::fromCivil(2021, 6, 1, 7, 0, 0, platform::DateTimeKind::Utc), 5 * 60};
    platform::RecordingDevice device;
    engine::LogCapture logs;

    void SetUp() override {
        platform::Settings::setCurrent(&store);
        platform::Clock::setCurrent(&clock);
        platform::Device::setCurrent(&device);
        clock.followRuntime(&runtime);
        GameConstantValues::ResetToInitialValues();
        AchievementManager::instance.reset();
        AchievementManager::once = false;
    }

    void TearDown() override {
        clock.followRuntime(nullptr);
        platform::Device::setCurrent(nullptr);
        platform::Clock::setCurrent(nullptr);
        platform::Settings::setCurrent(nullptr);
    }

    // Builds an inactive-until-woken object; `active` false leaves it switched off.
    engine::GameObject& object(std::string name, engine::GameObject* parent = nullptr, bool active = true) {
        engine::GameObject& o = runtime.createObject(std::move(name), parent ? &parent->transform() : nullptr);
        o.setActive(active);
        return o;
    }
    engine::Text& label(std::string name, engine::GameObject* parent = nullptr) {
        return object(std::move(name), parent).addComponent<engine::Text>();
    }
    engine::Button& button(std::string name, engine::GameObject* parent = nullptr) {
        return object(std::move(name), parent).addComponent<engine::Button>();
    }
    engine::Image& image(std::string name, engine::GameObject* parent = nullptr) {
        return object(std::move(name), parent).addComponent<engine::Image>();
    }

    void wait(float seconds) { engine::seconds(runtime, seconds); }
    void frame() { runtime.step(0.02f); }

    // Starts a component's object with its references wired: the object is built inactive, the
    // test fills the fields, then activates it.
    void restart(engine::GameObject& o) {
        o.setActive(false);
        o.setActive(true);
    }

    int stored(std::string_view key, int def = 0) const { return store.getInt(key, def); }
};
