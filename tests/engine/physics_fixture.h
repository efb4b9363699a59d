/*
 * A test derived from PhysicsScene gets its own runtime and world, places objects with box and
 * capsuleBody, and moves time on with step. A Recorder added to an object collects the callbacks
 * made during those steps as strings, which the test then compares or counts.
 */
#pragma once
// Small scenes for the physics tests: a runtime, boxes, bodies, and a component that records the
// physics callbacks its object receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/capsule_collider.h"
#include "platform/engine/physics/collision.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/physics/sphere_collider.h"
#include "platform/engine/stepping.h"

namespace physics_test {

using namespace engine;

// Events are kept in the order the callbacks arrive, each as a kind and the other object's name,
// such as "enter Gate". Collisions are stored as copies so that a test can look at them after the
// callback has returned.
struct Recorder : Component {
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("collision " + c.gameObject->name());
        collisions.push_back(c);
    }
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
    int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

struct PhysicsScene : ::testing::Test {
    Runtime rt;
    // Must stay below rt: members are initialised in order of declaration, and this reference is
    // taken from the runtime.
    PhysicsWorld& world = rt.system<PhysicsWorld>();

    BoxCollider& box(const std::string& name, vec3 position, vec3 size, bool trigger = false,
                     Transform* parent = nullptr) {
        GameObject& go = rt.createObject(name, parent);
        go.transform().setPosition(position);
        auto& c = go.addComponent<BoxCollider>();
        c.setSize(size);
        c.setIsTrigger(trigger);
        return c;
    }

    // A capsule body standing on its lowest point at `feet` (radius 0.25, height 1, centre 0.5 up).
    Rigidbody& capsuleBody(const std::string& name, vec3 feet, bool gravity = true) {
        GameObject& go = rt.createObject(name);
        go.transform().setPosition(feet);
        auto& capsule = go.addComponent<CapsuleCollider>();
        capsule.setRadius(0.25f);
        capsule.setHeight(1);
        capsule.setCenter(vec3(0, 0.5f, 0));
        auto& body = go.addComponent<Rigidbody>();
        body.setUseGravity(gravity);
        // Keeps the capsule upright on contact, so that the object's position stays at its lowest
        // point.
        body.setConstraints(RigidbodyConstraints::FreezeRotation);
        return body;
    }

    // One frame is as long as one physics step, so n counts steps: step(50) is one second.
    void step(int n = 1) { frames(rt, n, 0.02f); }
};

}  // namespace physics_test
