/*
 * Keeps named floats and colours in two separate lists searched front to back, beside the two
 * textures. Writes go through setIn, which replaces an existing entry, so a name occurs once per
 * list. The property and texture setters raise the version even when the new value equals the old
 * one.
 */
#include "platform/engine/render/material.h"

namespace engine {

Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::create(std::string name, std::string shader) {
    return std::make_shared<Material>(std::move(name), std::move(shader));
}

std::shared_ptr<Material> Material::clone() const {
    auto copy = std::make_shared<Material>(*this);
    // The copy counts its own changes from 0, so versions can only be compared within one
    // material. Texture handles are copied, not the textures behind them.
    copy->version_ = 0;
    return copy;
}

// The return type follows the list: a const list gives a pointer to const, so getters and setters
// share one search. The pointer holds only until the list grows, as a vector may then move its
// items.
template <class List>
auto Material::findIn(List& list, std::string_view name) -> decltype(&list.front()) {
    for (auto& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

template <class V>
void Material::setIn(std::vector<Property<V>>& list, std::string_view name, V value) {
    if (auto* p = findIn(list, name))
        p->value = value;
    else
        list.push_back({std::string(name), value});
    ++version_;
}

void Material::setMainTexture(TextureHandle texture) {
    mainTexture_ = std::move(texture);
    ++version_;
}

void Material::setDetailTexture(TextureHandle texture, vec2 tileSize, vec2 flow) {
    detailTexture_ = std::move(texture);
    // Keeps both sizes above zero: (0, 2) becomes (0.001, 2).
    detailTileSize_ = glm::max(tileSize, vec2(1e-3f));
    detailFlow_ = flow;
    ++version_;
}

void Material::setFloat(std::string_view property, float value) { setIn(floats_, property, value); }

float Material::getFloat(std::string_view property) const {
    auto* p = findIn(floats_, property);
    return p ? p->value : 0.0f;
}

// Tells a property set to 0 from one that was never set, which getFloat() cannot.
bool Material::hasFloat(std::string_view property) const { return findIn(floats_, property) != nullptr; }

void Material::setColor(std::string_view property, Color color) { setIn(colors_, property, color); }

Color Material::getColor(std::string_view property) const {
    auto* p = findIn(colors_, property);
    return p ? p->value : Color::white();
}

bool Material::hasColor(std::string_view property) const { return findIn(colors_, property) != nullptr; }

}  // namespace engine
