#pragma once
// Layers by name. Names are a setting of the whole game (the scene builder defines them), so they
// live in one table for the process; layer numbers run 0..31.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = ~LayerMask(0);
constexpr int kIgnoreRaycastLayer = 2;
constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(LayerMask(1) << kIgnoreRaycastLayer);

struct Layers {
    // -1 when no layer has this name.
    static int nameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static const std::string& layerToName(int layer);
    // Names a layer (0..31); a bad number is logged and ignored.
    static void setLayerName(int layer, std::string_view name);
    // The mask of the named layers; unknown names are skipped.
    template <class... Names>
    static LayerMask getMask(Names... names) {
        LayerMask mask = 0;
        ((mask |= maskOf(nameToLayer(names))), ...);
        return mask;
    }

private:
    static LayerMask maskOf(int layer) { return layer < 0 ? 0 : LayerMask(1) << layer; }
};

}  // namespace engine
