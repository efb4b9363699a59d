#pragma once
// What a contact-enter callback is told about the other side.

#include <array>

#include "platform/engine/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    vec3 point{0};    // world position of the contact
    vec3 normal{0};   // world normal, pointing from the other collider toward this side
    float separation = 0;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Valid only for the duration of the callback.
struct Collision {
    Collider* collider = nullptr;      // the other side's collider
    GameObject* gameObject = nullptr;  // the object of that collider
    Rigidbody* rigidbody = nullptr;    // the body it belongs to, if any
    vec3 relativeVelocity{0};          // other side's velocity minus this side's, before the step solved it
    static constexpr int kMaxContacts = 4;
    std::array<ContactPoint, kMaxContacts> contacts{};
    int contactCount = 0;

    const ContactPoint& contact(int index) const { return contacts[size_t(index)]; }
};

}  // namespace engine
