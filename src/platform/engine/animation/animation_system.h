#pragma once
// Advances every active clip player and animator once per frame, after Update and routines and
// before LateUpdate, with the frame's game time.

#include <vector>

#include "platform/engine/runtime.h"

namespace engine {

class Animation;
class Animator;

class AnimationSystem final : public RuntimeSystem {
public:
    explicit AnimationSystem(Runtime& runtime);

    void add(Animation& player);
    void remove(Animation& player);
    void add(Animator& animator);
    void remove(Animator& animator);

    void update(float dt) override;

private:
    template <class T>
    void drop(std::vector<T*>& list, size_t& holes, T* item);
    template <class T>
    static void compact(std::vector<T*>& list, size_t& holes);

    std::vector<Animation*> players_;
    std::vector<Animator*> animators_;
    size_t playerHoles_ = 0, animatorHoles_ = 0;
    bool updating_ = false;
};

}  // namespace engine
