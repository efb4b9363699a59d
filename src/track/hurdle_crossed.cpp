#include "track/hurdle_crossed.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/collider.h"
#include "platform/settings/settings.h"
#include "run/main_character_controller.h"

void HurdleCrossed::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The next step begins here: a crash in it rewinds the runner to the lane it holds now.
    if (auto* runner = other.gameObject().getComponentInParent<MainCharacterController>()) runner->RememberRewindLane();
    platform::Settings& settings = platform::Settings::current();
    if (!CounterUpdated) {
        CounterUpdated = true;
        const int step = settings.getInt("TutorialStep") + 1;
        settings.setInt("TutorialStep", step);
        engine::log("New Counter is ", step);
    }
    if (IsFinal) {
        settings.setInt("Tutorial", 1);
        OnTutorialEnded.raise();
    }
}
