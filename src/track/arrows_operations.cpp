#include "track/arrows_operations.h"

#include "platform/engine/log.h"
#include "platform/engine/physics/collider.h"

void ArrowsOperations::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player") || ignoreTag) return;
    if (!Arrow) {
        engine::log("Arrow trigger ", gameObject().name(), " has no arrow to show");
        return;
    }
    ignoreTag = true;
    Arrow->setActive(true);
    startCoroutine(Hide(Arrow));
}

void ArrowsOperations::OnDisable() {
    // Leaving the track mid-show ends the hide here, so the next pass of the patch starts clean.
    if (!ignoreTag) return;
    if (Arrow) Arrow->setActive(false);
    ignoreTag = false;
}

engine::Routine<> ArrowsOperations::Hide(engine::Ref<engine::GameObject> obj) {
    co_await engine::WaitForSecondsRealtime(1.2f);
    if (obj) obj->setActive(false);
    co_await engine::WaitForSecondsRealtime(2);
    ignoreTag = false;
}
