/*
 * Reads animation clips and animator controllers from a JSON document into a library that hands
 * them out by name. Small typed readers fetch one key each and throw a Fault carrying the path to
 * the offending value; load catches it and turns it into an error string. Clips are read before
 * controllers, because controller states refer to clips by name, and within a controller the
 * parameters and states come before the transitions that mention them. Results collect in local
 * maps and reach the library only once the whole document has been accepted.
 */
#include "platform/engine/animation/animation_library.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

// A fault in the document: where it is and what is wrong.
struct Fault {
    std::string where, what;
};

// Extends the path shown in error messages; nested calls build something like
// clips[0].curves[2].keys, and an empty parent yields the bare key.
std::string place(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}
std::string place(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }

// The base of the other readers. Returns a pointer into the document, valid only as long as the
// document is, or nullptr for an absent optional key. A key present with a JSON null counts as
// present, so the typed readers reject it rather than use their fallback.
const json* member(const json& object, const char* key, const std::string& where, bool required) {
    if (!object.is_object()) throw Fault{where, "expected an object"};
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) throw Fault{place(where, key), "missing"};
        return nullptr;
    }
    return &*it;
}

// Passing a fallback is what makes the key optional. Without one, member throws on absence, so the
// fallback is dereferenced only when it exists.
std::string text(const json& object, const char* key, const std::string& where,
                 std::optional<std::string> fallback = {}) {
    const json* v = member(object, key, where, !fallback);
    if (!v) return *fallback;
    if (!v->is_string()) throw Fault{place(where, key), "expected a string"};
    return v->get<std::string>();
}

float number(const json& object, const char* key, const std::string& where, std::optional<float> fallback = {}) {
    const json* v = member(object, key, where, !fallback);
    if (!v) return *fallback;
    if (!v->is_number()) throw Fault{place(where, key), "expected a number"};
    return v->get<float>();
}

bool flag(const json& object, const char* key, const std::string& where, bool fallback) {
    const json* v = member(object, key, where, false);
    if (!v) return fallback;
    if (!v->is_boolean()) throw Fault{place(where, key), "expected true or false"};
    return v->get<bool>();
}

const json& list(const json& object, const char* key, const std::string& where) {
    // Static because the function returns a reference: an absent list must still refer to
    // something that outlives the call, and callers then simply loop zero times.
    static const json empty = json::array();
    const json* v = member(object, key, where, false);
    if (!v) return empty;
    if (!v->is_array()) throw Fault{place(where, key), "expected a list"};
    return *v;
}

// One of a fixed set of words.
template <class E, size_t N>
E choice(const json& object, const char* key, const std::string& where, const std::pair<const char*, E> (&words)[N],
         E fallback) {
    // Only an absent key gives the fallback. A value that is not a string and a word not in the
    // table both end in the same fault, which lists the accepted words in table order; matching is
    // case-sensitive.
    const json* v = member(object, key, where, false);
    if (!v) return fallback;
    if (v->is_string())
        for (const auto& [word, value] : words)
            if (v->get<std::string>() == word) return value;
    std::string allowed;
    for (const auto& w : words) allowed += (allowed.empty() ? "" : ", ") + std::string(w.first);
    throw Fault{place(where, key), "expected one of " + allowed};
}

constexpr std::pair<const char*, WrapMode> kWrapModes[] = {{"default", WrapMode::Default},
                                                           {"once", WrapMode::Once},
                                                           {"loop", WrapMode::Loop},
                                                           {"pingPong", WrapMode::PingPong},
                                                           {"clampForever", WrapMode::ClampForever}};
constexpr std::pair<const char*, ClipProperty> kProperties[] = {{"position", ClipProperty::LocalPosition},
                                                                {"rotation", ClipProperty::LocalRotation},
                                                                {"scale", ClipProperty::LocalScale}};
constexpr std::pair<const char*, Interpolation> kInterpolations[] = {
    {"linear", Interpolation::Linear}, {"smooth", Interpolation::Smooth}, {"step", Interpolation::Step}};
constexpr std::pair<const char*, AnimatorParameterType> kParameterTypes[] = {
    {"trigger", AnimatorParameterType::Trigger},
    {"bool", AnimatorParameterType::Bool},
    {"float", AnimatorParameterType::Float},
    {"int", AnimatorParameterType::Int}};
constexpr std::pair<const char*, ConditionMode> kConditionModes[] = {
    {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot}, {"greater", ConditionMode::Greater},
    {"less", ConditionMode::Less},       {"equals", ConditionMode::Equals},
    {"notEqual", ConditionMode::NotEqual}};
constexpr std::pair<const char*, StateEndAction> kEndActions[] = {{"none", StateEndAction::None},
                                                                  {"deactivate", StateEndAction::DeactivateObject},
                                                                  {"destroy", StateEndAction::DestroyObject}};

// Builds one clip and throws at the first fault, so a half-read clip never leaves this function.
std::shared_ptr<AnimationClip> readClip(const json& c, const std::string& where) {
    const std::string name = text(c, "name", where);
    if (name.empty()) throw Fault{place(where, "name"), "must not be empty"};
    // Zero or an absent length lets the clip grow to its latest key or event. A positive length
    // stays fixed, even when keys lie beyond it.
    const float length = number(c, "length", where, 0.0f);
    if (length < 0) throw Fault{place(where, "length"), "must not be negative"};
    auto clip = std::make_shared<AnimationClip>(name, length, choice(c, "wrap", where, kWrapModes, WrapMode::Default));
    const json& curves = list(c, "curves", where);
    for (size_t i = 0; i < curves.size(); ++i) {
        const std::string at = place(place(where, "curves"), i);
        const json& curve = curves[i];
        // choice treats an absent key as its fallback, so this call exists to make the property
        // mandatory; without it a curve lacking one would silently drive the position.
        member(curve, "property", at, true);
        const ClipProperty property = choice(curve, "property", at, kProperties, ClipProperty::LocalPosition);
        std::vector<ClipKey> keys;
        const json& rows = list(curve, "keys", at);
        // addChannel would merely log and skip an empty channel; here it fails the load with the
        // place named.
        if (rows.empty()) throw Fault{place(at, "keys"), "needs at least one key"};
        for (size_t k = 0; k < rows.size(); ++k) {
            const json& row = rows[k];
            // The size test guards the row[0] to row[3] reads below, and the number test guards
            // their conversions. Rows may come in any time order, since addChannel sorts them.
            const bool ok = row.is_array() && row.size() == 4 &&
                            std::all_of(row.begin(), row.end(), [](const json& n) { return n.is_number(); });
            if (!ok) throw Fault{place(place(at, "keys"), k), "expected [time, x, y, z]"};
            keys.push_back({row[0].get<float>(), vec3(row[1].get<float>(), row[2].get<float>(), row[3].get<float>())});
        }
        clip->addChannel(text(curve, "path", at, ""), property, std::move(keys),
                         choice(curve, "interpolation", at, kInterpolations, Interpolation::Linear));
    }
    const json& events = list(c, "events", where);
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string at = place(place(where, "events"), i);
        const std::string function = text(events[i], "function", at);
        if (function.empty()) throw Fault{place(at, "function"), "must not be empty"};
        clip->addEvent(number(events[i], "time", at), function);
    }
    return clip;
}

// Builds one controller, resolving clip names through findClip, which returns a null handle for an
// unknown name. Each state or parameter referred to by name must already be in the controller,
// which fixes the order of the sections below.
template <class Lookup>
std::shared_ptr<AnimatorController> readController(const json& c, const std::string& where, Lookup findClip) {
    auto controller = std::make_shared<AnimatorController>(text(c, "name", where));
    if (controller->name().empty()) throw Fault{place(where, "name"), "must not be empty"};
    const json& parameters = list(c, "parameters", where);
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string at = place(place(where, "parameters"), i);
        const std::string name = text(parameters[i], "name", at);
        // Checked against what has been added so far, so the fault points at the second
        // definition, not the first.
        if (controller->parameterIndex(name) >= 0) throw Fault{place(at, "name"), "'" + name + "' is defined twice"};
        const auto type = choice(parameters[i], "type", at, kParameterTypes, AnimatorParameterType::Trigger);
        // The default is read as a number whatever the parameter type, so a bool parameter takes 0
        // or 1 here and a JSON true is a fault.
        controller->addParameter(name, type, number(parameters[i], "default", at, 0.0f));
    }
    const json& states = list(c, "states", where);
    if (states.empty()) throw Fault{place(where, "states"), "needs at least one state"};
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string at = place(place(where, "states"), i);
        const json& s = states[i];
        AnimatorStateDef def;
        def.name = text(s, "name", at);
        if (controller->stateIndex(def.name) >= 0)
            throw Fault{place(at, "name"), "'" + def.name + "' is defined twice"};
        // A state may have no clip, but a clip that is named has to resolve.
        if (const std::string clip = text(s, "clip", at, ""); !clip.empty()) {
            def.clip = findClip(clip);
            if (!def.clip) throw Fault{place(at, "clip"), "no clip named '" + clip + "'"};
        }
        def.speed = number(s, "speed", at, 1.0f);
        def.loop = flag(s, "loop", at, false);
        def.endAction = choice(s, "end", at, kEndActions, StateEndAction::None);
        controller->addState(std::move(def));
    }
    const json& transitions = list(c, "transitions", where);
    for (size_t i = 0; i < transitions.size(); ++i) {
        const std::string at = place(place(where, "transitions"), i);
        const json& t = transitions[i];
        AnimatorTransition tr;
        tr.from = text(t, "from", at, "");
        tr.to = text(t, "to", at);
        // Leaving out the source state is allowed and skips this check, whereas the target is
        // always required and must exist.
        if (!tr.from.empty() && controller->stateIndex(tr.from) < 0)
            throw Fault{place(at, "from"), "no state named '" + tr.from + "'"};
        if (controller->stateIndex(tr.to) < 0) throw Fault{place(at, "to"), "no state named '" + tr.to + "'"};
        // Presence alone turns the exit time on, so an explicit 0 counts as one. The 1.0 fallback
        // on the next line is stored when the key is absent, with hasExitTime false.
        tr.hasExitTime = member(t, "exitTime", at, false) != nullptr;
        tr.exitTime = number(t, "exitTime", at, 1.0f);
        tr.duration = number(t, "duration", at, 0.0f);
        tr.canTransitionToSelf = flag(t, "canTransitionToSelf", at, false);
        const json& conditions = list(t, "conditions", at);
        for (size_t k = 0; k < conditions.size(); ++k) {
            const std::string cat = place(place(at, "conditions"), k);
            AnimatorCondition cond;
            cond.parameter = text(conditions[k], "parameter", cat);
            // Catches a misspelt parameter at load time, with the path to the exact condition.
            if (controller->parameterIndex(cond.parameter) < 0)
                throw Fault{place(cat, "parameter"), "no parameter named '" + cond.parameter + "'"};
            cond.mode = choice(conditions[k], "mode", cat, kConditionModes, ConditionMode::If);
            cond.threshold = number(conditions[k], "threshold", cat, 0.0f);
            tr.conditions.push_back(std::move(cond));
        }
        controller->addTransition(std::move(tr));
    }
    // Without this key setDefaultState is not called, and the controller keeps whatever default it
    // arranged for itself.
    if (const std::string first = text(c, "default", where, ""); !first.empty()) {
        if (controller->stateIndex(first) < 0) throw Fault{place(where, "default"), "no state named '" + first + "'"};
        controller->setDefaultState(first);
    }
    return controller;
}

}  // namespace

// All or nothing: on a fault the library's maps are untouched, error is filled and false is
// returned. On success error is left as it was, so callers should go by the return value.
bool AnimationLibrary::load(const json& document, std::string& error) {
    try {
        if (!document.is_object()) throw Fault{"", "expected an object with \"clips\" and \"controllers\""};
        std::map<std::string, ClipHandle, std::less<>> clips;
        const json& clipList = list(document, "clips", "");
        for (size_t i = 0; i < clipList.size(); ++i) {
            auto clip = readClip(clipList[i], place("clips", i));
            // A later clip of the same name in the document replaces the earlier one. The name is
            // still readable here because std::move is only a cast, and the pointer is taken over
            // inside the assignment.
            clips[clip->name()] = std::move(clip);
        }
        auto findClip = [&](const std::string& name) -> ClipHandle {
            // Clips of this document win over those already in the library, so a controller loaded
            // together with a new version of a clip uses the new one. Clips from earlier loads
            // remain available as a second choice.
            if (auto it = clips.find(name); it != clips.end()) return it->second;
            return clip(name);
        };
        std::map<std::string, AnimatorControllerHandle, std::less<>> controllers;
        const json& controllerList = list(document, "controllers", "");
        for (size_t i = 0; i < controllerList.size(); ++i) {
            auto controller = readController(controllerList[i], place("controllers", i), findClip);
            controllers[controller->name()] = std::move(controller);
        }
        // Nothing from here on throws a Fault, so the commit cannot stop halfway over bad data.
        // Entries with the same name are replaced and others stay, which lets several documents
        // add up. Handles given out earlier keep the former objects alive.
        for (auto& [name, c] : clips) clips_[name] = std::move(c);
        for (auto& [name, c] : controllers) controllers_[name] = std::move(c);
        return true;
    } catch (const Fault& fault) {
        error = (fault.where.empty() ? "" : fault.where + ": ") + fault.what;
        return false;
    }
}

bool AnimationLibrary::loadText(std::string_view source, std::string& error) {
    json document;
    try {
        // Only syntax errors are handled here; a well-formed document with wrong contents is
        // reported by load in its own way.
        document = json::parse(source);
    } catch (const json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return load(document, error);
}

// An unknown name gives a null handle without logging, which load relies on to report a missing
// clip with its place in the document.
ClipHandle AnimationLibrary::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

AnimatorControllerHandle AnimationLibrary::controller(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

}  // namespace engine
