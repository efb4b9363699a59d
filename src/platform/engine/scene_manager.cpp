#include "platform/engine/scene_manager.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace engine {

void SceneManager::add(std::string name, Builder build) { scenes_.push_back({std::move(name), std::move(build)}); }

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
    if (runtime_.inFrame())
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
    for (auto& l : loads_) {
        l->progress_ = std::min(0.9f, l->progress_ + 0.9f / kFramesToLoad);
        if (l->progress_ >= 0.9f && l->allowSceneActivation) pending_ = l->buildIndex_;
    }
}

void SceneManager::applyPending() {
    if (pending_ < 0) return;
    const int index = pending_;
    pending_ = -1;
    switchTo(index);
    for (auto& l : loads_)
        if (l->buildIndex_ == index && l->progress_ >= 0.9f && l->allowSceneActivation) {
            l->progress_ = 1;
            l->done_ = true;
        }
    std::erase_if(loads_, [](const auto& l) { return l->done_; });
}

void SceneManager::switchTo(int buildIndex) {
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
