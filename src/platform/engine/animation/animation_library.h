#pragma once
// Clips and animator controllers read from content (JSON), kept by name for the scene builders.
//
//   {"clips": [{"name": "PanelOpen", "length": 0.25, "wrap": "once",
//               "curves": [{"path": "", "property": "scale", "interpolation": "smooth",
//                           "keys": [[0, 0, 0, 0], [0.25, 1, 1, 1]]}],
//               "events": [{"time": 0.2, "function": "CallOpen"}]}],
//    "controllers": [{"name": "Panel", "default": "Open",
//                     "parameters": [{"name": "TriClose", "type": "trigger"}],
//                     "states": [{"name": "Open", "clip": "PanelOpen"},
//                                {"name": "Close", "clip": "PanelClose", "end": "deactivate"}],
//                     "transitions": [{"from": "", "to": "Close", "duration": 0,
//                                      "conditions": [{"parameter": "TriClose", "mode": "if"}]}]}]}
//
// Keys are [time, x, y, z]; rotation keys are Euler degrees. Wrap modes: default, once, loop,
// pingPong, clampForever. A transition with "exitTime" waits for it. Parameter types: trigger,
// bool, float, int; condition modes: if, ifNot, greater, less, equals, notEqual (with
// "threshold"); state ends: none, deactivate, destroy.

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/animation/animator_controller.h"

namespace engine {

class AnimationLibrary {
public:
    // Adds the document's clips and controllers (replacing ones of the same name). A document
    // with any fault adds nothing: `error` then names the place, e.g. "clips[1].curves[0].keys[2]:
    // expected [time, x, y, z]".
    bool load(const nlohmann::json& document, std::string& error);
    bool loadText(std::string_view source, std::string& error);

    ClipHandle clip(std::string_view name) const;  // nullptr when unknown
    AnimatorControllerHandle controller(std::string_view name) const;

private:
    std::map<std::string, ClipHandle, std::less<>> clips_;
    std::map<std::string, AnimatorControllerHandle, std::less<>> controllers_;
};

}  // namespace engine
