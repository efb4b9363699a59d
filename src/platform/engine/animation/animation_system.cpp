#include "platform/engine/animation/animation_system.h"

#include <algorithm>

#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animator.h"

namespace engine {

AnimationSystem::AnimationSystem(Runtime&) {
    players_.reserve(64);
    animators_.reserve(64);
}

void AnimationSystem::add(Animation& player) { players_.push_back(&player); }
void AnimationSystem::add(Animator& animator) { animators_.push_back(&animator); }

void AnimationSystem::remove(Animation& player) { drop(players_, playerHoles_, &player); }
void AnimationSystem::remove(Animator& animator) { drop(animators_, animatorHoles_, &animator); }

// Removal leaves a hole while a frame is running, so the loop over the list stays valid.
template <class T>
void AnimationSystem::drop(std::vector<T*>& list, size_t& holes, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = nullptr;
    ++holes;
    if (!updating_) compact(list, holes);
}

template <class T>
void AnimationSystem::compact(std::vector<T*>& list, size_t& holes) {
    if (holes == 0) return;
    std::erase(list, nullptr);
    holes = 0;
}

void AnimationSystem::update(float dt) {
    updating_ = true;
    // Players added during the frame start advancing on the next one.
    for (size_t i = 0, n = players_.size(); i < n; ++i)
        if (Animation* p = players_[i]) p->advance(dt);
    for (size_t i = 0, n = animators_.size(); i < n; ++i)
        if (Animator* a = animators_[i]) a->advance(dt);
    updating_ = false;
    compact(players_, playerHoles_);
    compact(animators_, animatorHoles_);
}

}  // namespace engine
