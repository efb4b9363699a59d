/*
 * Builds keyframe clips and evaluates them. The building calls keep keys and events sorted by
 * time, which the binary searches here depend on, and stretch the length to the latest key or
 * event while none was given. wrapTime turns a running time into the clip time at which a channel
 * can be sampled, and foldRunningTime shortens a running time without changing what wrapTime makes
 * of it.
 */
#include "platform/engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"

namespace engine {

vec3 ClipChannel::sample(float time) const {
    if (keys.empty()) return vec3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two range checks above leave a time strictly inside the keys, so next is neither begin
    // nor end and next - 1 exists. With keys at 0, 1, 1 and 2, time 1 starts from the later of the
    // equal pair, which gives a clean jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& b = *next;
    const ClipKey& a = *(next - 1);
    if (interpolation == Interpolation::Step) return a.value;
    const float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    // Eases in and out: 0.25 becomes 0.15625, while 0, 0.5 and 1 stay put.
    if (interpolation == Interpolation::Smooth) f = f * f * (3 - 2 * f);
    return glm::mix(a.value, b.value, f);
}

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name_(std::move(name)), length_(std::max(length, 0.0f)), lengthGiven_(length > 0), wrapMode_(wrapMode) {}

void AnimationClip::extendLength(float time) {
    if (!lengthGiven_) length_ = std::max(length_, time);
}

AnimationClip& AnimationClip::addChannel(std::string path, ClipProperty property, std::vector<ClipKey> keys,
                                         Interpolation interpolation) {
    if (keys.empty()) {
        log("AnimationClip '", name_, "': a channel without keys was ignored");
        return *this;
    }
    // Stable, so keys sharing a time keep the order given; sorting first also makes back() the
    // latest key.
    std::stable_sort(keys.begin(), keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
    extendLength(keys.back().time);
    channels_.push_back({std::move(path), property, interpolation, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::position(std::vector<ClipKey> keys, std::string path) {
    return addChannel(std::move(path), ClipProperty::LocalPosition, std::move(keys));
}

AnimationClip& AnimationClip::rotation(std::vector<ClipKey> keys, std::string path) {
    return addChannel(std::move(path), ClipProperty::LocalRotation, std::move(keys));
}

AnimationClip& AnimationClip::scale(std::vector<ClipKey> keys, std::string path) {
    return addChannel(std::move(path), ClipProperty::LocalScale, std::move(keys));
}

AnimationClip& AnimationClip::addEvent(float time, std::string function) {
    if (function.empty()) {
        log("AnimationClip '", name_, "': an event without a function name was ignored");
        return *this;
    }
    time = std::max(time, 0.0f);
    extendLength(time);
    // Inserting after equal times keeps simultaneous events in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events_.insert(at, {time, std::move(function)});
    return *this;
}

WrappedTime wrapTime(float time, float length, WrapMode mode, bool backwards) {
    if (length <= 0) return {0, mode == WrapMode::Once || mode == WrapMode::Default};
    switch (mode) {
    case WrapMode::Loop: {
        float t = std::fmod(time, length);
        // fmod keeps the sign of time: with length 2, -0.5 becomes 1.5.
        return {t < 0 ? t + length : t, false};
    }
    case WrapMode::PingPong: {
        float t = std::fmod(time, 2 * length);
        if (t < 0) t += 2 * length;
        // The second half of the period runs back: with length 2, time 3 gives 1.
        return {t > length ? 2 * length - t : t, false};
    }
    case WrapMode::ClampForever:
        return {std::clamp(time, 0.0f, length), false};
    case WrapMode::Default:
    case WrapMode::Once:
        break;
    }
    const bool ended = backwards ? time <= 0 : time >= length;
    return {std::clamp(time, 0.0f, length), ended};
}

float foldRunningTime(float time, float length, WrapMode mode) {
    if (length <= 0 || (mode != WrapMode::Loop && mode != WrapMode::PingPong)) return time;
    // Ping-pong must drop whole there-and-back trips, since dropping a single length could reverse
    // the direction.
    const float period = mode == WrapMode::PingPong ? 2 * length : length;
    if (std::abs(time) < 1024 * period) return time;
    return std::fmod(time, period);
}

}  // namespace engine
