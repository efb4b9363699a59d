#pragma once
// A component that writes every hook it receives into a journal, so tests can compare the
// order of callbacks with what they expect. `react` runs after a hook is noted, letting a test
// change the scene from inside a callback.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/runtime.h"

namespace probe {

struct Journal {
    std::vector<std::string> lines;
    // The lines so far, leaving the journal empty.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

inline Journal journal;

struct Probe : engine::Cloneable<Probe> {
    Probe() = default;
    explicit Probe(std::string label) : label(std::move(label)) {}

    std::string label;  // the object's name when empty
    std::function<void(Probe&, std::string_view hook)> react;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }

    void note(std::string_view hook) {
        journal.lines.push_back((label.empty() ? gameObject().name() : label) + ":" + std::string(hook));
        if (react) react(*this, hook);
    }
};

// Only the lines of one hook, in order.
inline std::vector<std::string> only(const std::vector<std::string>& lines, std::string_view hook) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.size() > hook.size() && l.ends_with(hook) && l[l.size() - hook.size() - 1] == ':') out.push_back(l);
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace probe
