#pragma once
// The built object tree of the loaded scene as text, one object a line, two spaces a level:
//   NAME [(off)]  [Component, Component ...]
// (transforms left out), roots in creation order, children in child order.

#include <string>

namespace engine {
class Runtime;
}

std::string dumpSceneTree(engine::Runtime& runtime);
