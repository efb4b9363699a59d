/*
 * Blends sampled clip curves and writes the result to transforms. bind() maps each curve to a
 * target, one per transform and property, which clips animating the same thing share. Each frame
 * needs begin(), then add() for each clip playing, then apply().
 */
#include "platform/engine/animation/pose_mixer.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace engine {

// Reusing the target is what makes two clips blend, since their values meet in one sum.
int PoseMixer::targetFor(Transform& transform, ClipProperty property) {
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].transform.get() == &transform && targets_[i].property == property) return int(i);
    targets_.push_back({Ref<Transform>(transform), property});
    return int(targets_.size() - 1);
}

PoseMixer::PoseMixer(const PoseMixer& other) { *this = other; }

PoseMixer& PoseMixer::operator=(const PoseMixer& other) {
    if (this == &other) return *this;
    // Copying a vector does not carry over its spare capacity, so the room set aside earlier is
    // reserved again here.
    reserve(other.bindings_.capacity(), other.targetOfChannel_.capacity());
    targets_.reserve(other.targets_.capacity());
    targets_ = other.targets_;
    bindings_ = other.bindings_;
    targetOfChannel_ = other.targetOfChannel_;
    return *this;
}

void PoseMixer::reserve(size_t clips, size_t channels) {
    bindings_.reserve(clips);
    targetOfChannel_.reserve(channels);
    // Curves can share a target but never need more than one each, so this is enough.
    targets_.reserve(channels);
}

int PoseMixer::bind(Transform& root, const AnimationClip& clip) {
    // Only the clip is compared, not the root, so a mixer serves one root until clear().
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].clip == &clip) return int(i);
    const size_t first = targetOfChannel_.size();
    for (const ClipChannel& channel : clip.channels()) {
        Transform* target = channel.path.empty() ? &root : root.find(channel.path);
        if (!target) {
            log("Animation on '", root.gameObject().name(), "': clip '", clip.name(), "' animates '", channel.path,
                "', which is not below it; that curve is skipped");
            // The slot is kept so that channel i of the clip still lies at firstChannel + i.
            targetOfChannel_.push_back(-1);
            continue;
        }
        targetOfChannel_.push_back(targetFor(*target, channel.property));
    }
    bindings_.push_back({&clip, first, targetOfChannel_.size() - first});
    return int(bindings_.size() - 1);
}

void PoseMixer::clear() {
    targets_.clear();
    bindings_.clear();
    targetOfChannel_.clear();
}

void PoseMixer::begin() {
    for (Target& t : targets_) {
        t.sum = vec3(0);
        // All zeros and not the identity, because this is a sum that must start empty.
        t.rotationSum = quat(0, 0, 0, 0);
        t.weight = 0;
    }
}

void PoseMixer::add(int binding, float time, float weight) {
    if (binding < 0 || size_t(binding) >= bindings_.size() || weight <= 0) return;
    const Binding& b = bindings_[size_t(binding)];
    const auto& channels = b.clip->channels();
    // Curves added to the clip after it was bound are not driven.
    const size_t count = std::min(channels.size(), b.channelCount);
    for (size_t i = 0; i < count; ++i) {
        const int index = targetOfChannel_[b.firstChannel + i];
        if (index < 0) continue;
        Target& t = targets_[size_t(index)];
        const vec3 value = channels[i].sample(time);
        if (t.property == ClipProperty::LocalRotation) {
            quat q = eulerToQuat(value);
            // Keep every contribution in the same hemisphere so the blend takes the short way.
            if (t.weight > 0 && glm::dot(t.rotationSum, q) < 0) q = -q;
            t.rotationSum += q * weight;
        } else {
            t.sum += value * weight;
        }
        t.weight += weight;
    }
}

// Dividing by the weight received keeps a value driven by one clip whole: 8 at weight 0.25 sums to
// 2 and gives 8 again. Blending 2 at 0.75 with 6 at 0.25 gives 3.
void PoseMixer::apply() {
    for (Target& t : targets_) {
        // Nothing was added this frame, so the transform keeps its value.
        if (t.weight <= 0) continue;
        Transform* transform = t.transform.get();
        // The transform may have gone since it was bound.
        if (!transform) continue;
        // An unchanged value is not written, so a held pose does not look like movement.
        switch (t.property) {
        case ClipProperty::LocalPosition:
            if (const vec3 p = t.sum / t.weight; p != transform->localPosition()) transform->setLocalPosition(p);
            break;
        case ClipProperty::LocalScale:
            if (const vec3 v = t.sum / t.weight; v != transform->localScale()) transform->setLocalScale(v);
            break;
        case ClipProperty::LocalRotation:
            // Normalising takes the place of dividing by the weight, as only the direction of the
            // sum matters.
            if (const quat q = glm::normalize(t.rotationSum); q != transform->localRotation())
                transform->setLocalRotation(q);
            break;
        }
    }
}

}  // namespace engine
