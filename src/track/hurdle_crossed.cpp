#include "track/hurdle_crossed.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/collider.h"
#include "platform/settings/settings.h"

void HurdleCrossed::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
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
