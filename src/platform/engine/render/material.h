#pragma once
// How a surface looks: a shader name, the main colour (with alpha), the main texture and named
// float and colour properties ("_Rotation" turns the sky). Shared by handle (MaterialHandle):
// every renderer using a material changes with it. Setting a property that already exists does
// not allocate.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render/color.h"
#include "platform/engine/render/texture_2d.h"

namespace engine {

class Material {
public:
    explicit Material(std::string name = "Material", std::string shader = "Standard");
    static std::shared_ptr<Material> create(std::string name = "Material", std::string shader = "Standard");
    // An independent copy with the same properties.
    std::shared_ptr<Material> clone() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void setShader(std::string shader) { shader_ = std::move(shader); }

    // The main colour is the colour property "_Color" (white until set).
    Color color() const { return getColor("_Color"); }
    void setColor(Color color) { setColor("_Color", color); }
    const TextureHandle& mainTexture() const { return mainTexture_; }
    void setMainTexture(TextureHandle texture);
    // Ground detail: a second texture shading the main colour, repeated every `tileSize` units
    // along the object's x and z (its size, for a shape scaled to its size). A `flow` drifts it
    // across the surface by that many of its repeats a second along its u and v: running water.
    const TextureHandle& detailTexture() const { return detailTexture_; }
    vec2 detailTileSize() const { return detailTileSize_; }
    vec2 detailFlow() const { return detailFlow_; }
    void setDetailTexture(TextureHandle texture, vec2 tileSize, vec2 flow = vec2(0));

    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property) const;  // 0 when absent
    bool hasFloat(std::string_view property) const;
    void setColor(std::string_view property, Color color);
    Color getColor(std::string_view property) const;  // white when absent
    bool hasColor(std::string_view property) const;

    // Bumped on every change, so a renderer can tell when to refresh what it keeps.
    uint64_t version() const { return version_; }

private:
    template <class V>
    struct Property {
        std::string name;
        V value;
    };
    template <class List>
    static auto findIn(List& list, std::string_view name) -> decltype(&list.front());
    template <class V>
    void setIn(std::vector<Property<V>>& list, std::string_view name, V value);

    std::string name_;
    std::string shader_;
    TextureHandle mainTexture_;
    TextureHandle detailTexture_;
    vec2 detailTileSize_{1};
    vec2 detailFlow_{0};
    std::vector<Property<float>> floats_;
    std::vector<Property<Color>> colors_;
    uint64_t version_ = 0;
};

using MaterialHandle = std::shared_ptr<Material>;

}  // namespace engine
