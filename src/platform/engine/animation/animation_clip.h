#pragma once
// A keyframed clip: curves for the position, rotation and scale of an object and of children
// reached by a relative path, plus events that call a method by name at a clip time.
// Clips are immutable once built and shared between players by handle.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

// How time beyond the clip's range is treated. Default defers to the player's setting.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// Which transform value a channel drives. Rotation keys are Euler angles in degrees, so a key
// of 360 spins a whole turn from a key of 0.
enum class ClipProperty { LocalPosition, LocalRotation, LocalScale };

enum class Interpolation { Linear, Smooth, Step };

struct ClipKey {
    float time = 0;
    vec3 value{0};
};

struct ClipChannel {
    std::string path;  // "" is the animated object itself, "A/B" a descendant
    ClipProperty property = ClipProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<ClipKey> keys;  // sorted by time

    vec3 sample(float time) const;
};

struct ClipEvent {
    float time = 0;
    std::string function;  // method registered on a component of the animated object
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, float length = 0, WrapMode wrapMode = WrapMode::Default);

    const std::string& name() const { return name_; }
    // The clip's length in seconds: as given, or the last key's time when none was given.
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    const std::vector<ClipChannel>& channels() const { return channels_; }
    const std::vector<ClipEvent>& events() const { return events_; }  // sorted by time

    // Building. Keys may be given in any order.
    AnimationClip& addChannel(std::string path, ClipProperty property, std::vector<ClipKey> keys,
                              Interpolation interpolation = Interpolation::Linear);
    AnimationClip& position(std::vector<ClipKey> keys, std::string path = {});
    AnimationClip& rotation(std::vector<ClipKey> keys, std::string path = {});  // Euler degrees
    AnimationClip& scale(std::vector<ClipKey> keys, std::string path = {});
    AnimationClip& addEvent(float time, std::string function);

    // Calls fn(event) for every event the playhead passes moving from `from` to `to` (running
    // time, not wrapped), in the order it passes them; `includeFrom` counts an event lying
    // exactly at `from` (a clip just started).
    template <class Fn>
    void forEachEventCrossed(float from, float to, WrapMode mode, bool includeFrom, Fn&& fn) const;

private:
    void extendLength(float time);

    std::string name_;
    float length_;
    bool lengthGiven_;
    WrapMode wrapMode_;
    std::vector<ClipChannel> channels_;
    std::vector<ClipEvent> events_;
};

using ClipHandle = std::shared_ptr<const AnimationClip>;

// Maps a player's running time onto the clip for a wrap mode (Default acts as Once). `ended`
// tells whether a clip that does not repeat has reached its end (backwards: its start).
struct WrappedTime {
    float time;
    bool ended;
};
WrappedTime wrapTime(float time, float length, WrapMode mode, bool backwards = false);

// For a repeating mode, the same place in the clip with whole cycles taken off once the running
// time has grown large, so hours of looping keep their precision. Other modes: unchanged.
float foldRunningTime(float time, float length, WrapMode mode);

template <class Fn>
void AnimationClip::forEachEventCrossed(float from, float to, WrapMode mode, bool includeFrom, Fn&& fn) const {
    if (events_.empty()) return;
    const bool forward = to >= from;
    auto crossed = [&](float t) {
        if (forward) return (includeFrom ? t >= from : t > from) && t <= to;
        return (includeFrom ? t <= from : t < from) && t >= to;
    };
    const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length_ > 0;
    if (!repeats) {
        const float lo = std::min(std::max(from, 0.0f), length_), hi = std::min(std::max(to, 0.0f), length_);
        from = lo, to = hi;
        const size_t n = events_.size();
        for (size_t i = 0; i < n; ++i) {
            const ClipEvent& e = events_[forward ? i : n - 1 - i];
            if (crossed(e.time)) fn(e);
        }
        return;
    }
    // Repeating: walk the cycles the span touches (a bounded number, for absurd frame times).
    const bool pingPong = mode == WrapMode::PingPong;
    const float period = pingPong ? 2 * length_ : length_;
    const long first = long(std::floor(std::min(from, to) / period));
    const long last = std::min(long(std::floor(std::max(from, to) / period)), first + 64);
    const size_t n = events_.size();
    for (long c = forward ? first : last; forward ? c <= last : c >= first; c += forward ? 1 : -1) {
        const float base = float(c) * period;
        // Within one cycle: the events forward, then (ping-pong) mirrored on the way back.
        for (int half = forward ? 0 : 1; forward ? half <= 1 : half >= 0; half += forward ? 1 : -1) {
            if (half == 1 && !pingPong) continue;
            for (size_t k = 0; k < n; ++k) {
                const bool ascending = forward == (half == 0);
                const ClipEvent& e = events_[ascending ? k : n - 1 - k];
                if (half == 1 && (e.time <= 0 || e.time >= length_)) continue;  // turning points count once
                const float t = base + (half == 0 ? e.time : period - e.time);
                if (crossed(t)) fn(e);
            }
        }
    }
}

}  // namespace engine
