#pragma once
// A scene object: name, tag, layer, active flag, its transform and its components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace engine {

class Runtime;

namespace detail {
// A dynamic_cast, or for a class nothing derives from the much cheaper test of the exact type.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_final_v<T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

class GameObject final : public Object {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Runtime& runtime() const { return *runtime_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // The scene this object belongs to (see SceneManager); objects kept across loads share one.
    int scene() const { return scene_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->frameHooks_ = detail::frameHooksOf<T>();
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::componentAs<T>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = detail::componentAs<T>(c.get()); t && !c->destroying_) out.push_back(t);
    }
    // Searches this object, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        getComponents(out);
        for (Transform* child : transform_.children())
            child->gameObject().getComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    size_t componentCount() const { return components_.size(); }
    Component* component(size_t index) const { return components_[index].get(); }
    // Whether Destroy has been called on this object or an ancestor.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Runtime;
    void attach(std::unique_ptr<Component> c);

    Runtime* runtime_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool held_ = false;  // created inside a creation batch that has not ended yet
    bool destroyPending_ = false;
    bool destroying_ = false;
    size_t registryIndex_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
