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

// Removal leaves a hole while a frame is running, so the loop over the list stays valid.
void AnimationSystem::remove(Animation& player) {
    auto it = std::find(players_.begin(), players_.end(), &player);
    if (it == players_.end()) return;
    *it = nullptr;
    ++playerHoles_;
    if (!updating_) compact(players_, playerHoles_);
}

void AnimationSystem::remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    *it = nullptr;
    ++animatorHoles_;
    if (!updating_) compact(animators_, animatorHoles_);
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
