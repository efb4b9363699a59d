/*
 * Keeps the list of registered scenes and moves the runtime from one to another. A direct load
 * switches at once, or leaves its index in pending_ while the runtime is deferring. A background
 * load waits in loads_, where update() counts its frames and, once it is ready and allowed, passes
 * the front one on to pending_. applyPending() then does the switch, so both kinds of load share
 * that one slot.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace engine {

void SceneManager::add(std::string name, Builder build) { scenes_.push_back({std::move(name), std::move(build)}); }

// The first match wins, so a second scene added under the same name can be loaded only by its
// index.
int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return int(i);
    return -1;
}

bool SceneManager::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log("Scene '", name, "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    return loadScene(index);
}

bool SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log("Scene with build index ", buildIndex, " couldn't be loaded");
        return false;
    }
    // A background load of the same scene is let through rather than loading it a second time.
    for (auto& l : loads_)
        if (l->buildIndex_ == buildIndex) {
            // The load still waits its turn in loads_, so true means accepted here, not switched.
            l->allowSceneActivation = true;
            return true;
        }
    if (runtime_.deferring())
        pending_ = buildIndex;
    else
        switchTo(buildIndex);
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log("Scene '", name, "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex_ = index;
    loads_.push_back(load);
    return load;
}

void SceneManager::update() {
    // Loads finish in the order they were asked for; a held one holds back those behind it.
    for (auto& l : loads_) l->progress_ = 0.9f * float(std::min(++l->framesLoaded_, kFramesToLoad)) / kFramesToLoad;
    // A switch already waiting in pending_ is left alone; the front load tries again on the next
    // update.
    if (loads_.empty() || pending_ >= 0) return;
    SceneLoad& front = *loads_.front();
    if (front.framesLoaded_ >= kFramesToLoad && front.allowSceneActivation) {
        pending_ = front.buildIndex_;
        front.activating_ = true;
    }
}

void SceneManager::applyPending() {
    if (pending_ < 0) return;
    const int index = pending_;
    // Cleared before the switch, because a builder that calls loadScene() sets pending_ anew and
    // clearing it afterwards would lose that request.
    pending_ = -1;
    switchTo(index);
    if (!loads_.empty() && loads_.front()->activating_) {
        loads_.front()->progress_ = 1;
        loads_.front()->done_ = true;
        loads_.erase(loads_.begin());
    }
}

void SceneManager::switchTo(int buildIndex) {
    Runtime::CallbackScope scope(runtime_);  // a load asked for while building waits for this one
    const int old = runtime_.activeSceneId();
    runtime_.setActiveSceneId(nextSceneId_++);
    runtime_.unloadScene(old);
    activeName_ = scenes_[size_t(buildIndex)].name;
    activeIndex_ = buildIndex;
    runtime_.beginCreationBatch();
    scenes_[size_t(buildIndex)].build(runtime_);
    runtime_.endCreationBatch();
}

}  // namespace engine
