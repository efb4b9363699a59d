#pragma once
// A keyframed clip: curves for the position, rotation and scale of an object and of children
// reached by a relative path, plus events that call a method by name at a clip time.
// Clips are immutable once built and shared between players by handle.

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

// Maps a player's running time onto the clip for a wrap mode. `ended` tells whether a clip that
// does not repeat has run off its end (or, backwards, off its start).
struct WrappedTime {
    float time;
    bool ended;
};
WrappedTime wrapTime(float time, float length, WrapMode mode);

}  // namespace engine
