/*
 * Prints the loaded scene as indented text by walking depth first from each root object. Every
 * object writes its own line, with its components and, if it has a button, what a press calls,
 * before its children follow one level deeper. All levels append to one shared string, so the
 * order of the walk is the order of the lines.
 */
#include "scene_dump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"

namespace {

std::string typeName(const engine::Component& c) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    // The demangled text is allocated with malloc and must be freed, after it has been copied into
    // `name`. If demangling fails, the raw type name is used, and freeing null does nothing.
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    // "engine::" is 8 characters, so "engine::Button" becomes "Button"; other namespaces stay
    // visible.
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return name;
}

// Recurses up to the root, which has no parent and adds no slash, giving "Root/Child/Leaf".
std::string pathOf(const engine::GameObject& o) {
    const engine::Transform* parent = o.transform().parent();
    return parent ? pathOf(parent->gameObject()) + "/" + o.name() : o.name();
}

// What a press of `button` calls, in order.
std::string targetsOf(const engine::Button& button) {
    std::vector<const engine::UiTarget*> targets;
    button.onClick.targets(targets);
    std::string out;
    for (const engine::UiTarget* t : targets) {
        out += out.empty() ? "" : ", ";
        if (const engine::Component* c = t->component.get()) {
            out += typeName(*c) + "." + t->what;
            // Objects are compared by address, since two different ones may share a name.
            if (&c->gameObject() != &button.gameObject()) out += " @ " + pathOf(c->gameObject());
        } else {
            out += "(" + (t->what.empty() ? std::string("undescribed") : t->what) + ")";
        }
    }
    return out.empty() ? "(nothing)" : out;
}

void dump(const engine::GameObject& o, int depth, std::string& out) {
    out.append(size_t(depth) * 2, ' ').append(o.name());
    if (!o.activeSelf()) out += " (off)";
    std::vector<engine::Component*> components;
    o.getComponents(components);
    std::string list;
    for (const engine::Component* c : components) {
        const std::string name = typeName(*c);
        // Matches the name after typeName has removed the namespace.
        if (name == "RectTransform") continue;
        list += (list.empty() ? "" : ", ") + name;
    }
    if (!list.empty()) out += "  [" + list + "]";
    if (const auto* button = o.getComponent<engine::Button>()) out += "  -> " + targetsOf(*button);
    out += '\n';
    for (const engine::Transform* child : o.transform().children()) dump(child->gameObject(), depth + 1, out);
}

}  // namespace

std::string dumpSceneTree(engine::Runtime& runtime) {
    std::vector<engine::GameObject*> roots;
    runtime.rootObjects(roots);
    std::string out;
    for (const engine::GameObject* root : roots) dump(*root, 0, out);
    return out;
}
