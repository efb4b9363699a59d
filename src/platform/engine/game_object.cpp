/*
 * Records a change to a scene object, its own active flag or a new component, before telling the
 * runtime about it.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    runtime_->refreshActive(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // Stays valid after the move, since only the owning pointer moves.
    Component& ref = *c;
    components_.push_back(std::move(c));
    runtime_->onComponentAttached(ref);
}

}  // namespace engine
