/*
 * Keeps one table of 32 layer names and looks it up in both directions. The table is built with
 * its default names on first use.
 */
#include "platform/engine/physics/layers.h"

#include <array>

#include "platform/engine/log.h"

namespace engine {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> table = [] {
        std::array<std::string, 32> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        return t;
    }();
    return table;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
    // Unnamed slots hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& table = names();
    // If two layers share a name, the lower number wins.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == name) return int(i);
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    // Static because a reference to it is returned.
    static const std::string none;
    return layer >= 0 && layer < 32 ? names()[size_t(layer)] : none;
}

void Layers::setLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= 32) {
        log("Layer ", layer, " does not exist (layers run 0 to 31); '", name, "' not set");
        return;
    }
    names()[size_t(layer)] = std::string(name);
}

}  // namespace engine
