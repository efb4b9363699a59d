#pragma once
// Binds the channels of clips to the transforms under an animated object and blends weighted
// samples of several clips into them once per frame. A frame allocates nothing, and neither does
// binding the clips the mixer has made room for.

#include <cstdint>
#include <vector>

#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace engine {

class PoseMixer {
public:
    PoseMixer() = default;
    // A copy keeps the room the original made, so a copied player binds without allocating too.
    PoseMixer(const PoseMixer& other);
    PoseMixer& operator=(const PoseMixer& other);

    // Makes room for binding `clips` clips with `channels` curves in all.
    void reserve(size_t clips, size_t channels);
    // Resolves the channels of `clip` under `root` and returns the binding's index. A channel
    // whose path names no descendant is logged and left unbound.
    int bind(Transform& root, const AnimationClip& clip);
    void clear();

    // One frame: begin, add the sample of every playing clip with its weight, apply. Weights are
    // normalised per animated value, so a cross-fade blends and a lone clip applies fully.
    void begin();
    void add(int binding, float time, float weight);
    void apply();

private:
    struct Target {
        Ref<Transform> transform;
        ClipProperty property;
        vec3 sum{0};
        quat rotationSum{0, 0, 0, 0};
        float weight = 0;
    };
    struct Binding {
        const AnimationClip* clip;
        size_t firstChannel;  // in targetOfChannel_
        size_t channelCount;
    };
    int targetFor(Transform& transform, ClipProperty property);

    std::vector<Target> targets_;
    std::vector<Binding> bindings_;
    std::vector<int> targetOfChannel_;  // per bound curve, -1: unbound
};

}  // namespace engine
