#pragma once
// The built object tree of the loaded scene as text, one object a line, two spaces a level:
//   NAME [(off)]  [Component, Component ...]  [-> TARGET, TARGET ...]
// (transforms left out), roots in creation order, children in child order. A button's targets
// are what a press calls, in order: "Type.Method" of a component on the button's own object,
// "Type.Method @ PATH" of one elsewhere, or "(an action in words)".

#include <string>

namespace engine {
class Runtime;
}

std::string dumpSceneTree(engine::Runtime& runtime);
