#include "scene_dump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"

namespace {

std::string typeName(const engine::Component& c) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return name;
}

void dump(const engine::GameObject& o, int depth, std::string& out) {
    out.append(size_t(depth) * 2, ' ').append(o.name());
    if (!o.activeSelf()) out += " (off)";
    std::vector<engine::Component*> components;
    o.getComponents(components);
    std::string list;
    for (const engine::Component* c : components) {
        const std::string name = typeName(*c);
        if (name == "RectTransform") continue;
        list += (list.empty() ? "" : ", ") + name;
    }
    if (!list.empty()) out += "  [" + list + "]";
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
