/*
 * Builds small physics scenes in an engine of their own and records the contacts that objects in
 * them report. A test places boxes and balls through the fixture, adds the recorder to an object
 * it watches, steps the engine, then reads the recorded strings in order of arrival.
 */
#pragma once
// A physics scene for the platform tests: an engine, its physics world, and a behaviour that
// records the collision and trigger calls it gets.
#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ash::test {

/// Notes every collision and trigger callback it gets as "Phase:OtherObjectName".
class ContactLog : public Behaviour {
    ASH_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    // Entry n belongs to the nth "Enter:" string in events; trigger, stay and exit calls add
    // nothing here.
    std::vector<Collision> enters;
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("Enter:" + c.gameObject->name());
        enters.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { events.push_back("Stay:" + c.gameObject->name()); }
    void OnCollisionExit(const Collision& c) override { events.push_back("Exit:" + c.gameObject->name()); }
    void OnTriggerEnter(Collider& c) override { events.push_back("TriggerEnter:" + c.gameObject()->name()); }
    void OnTriggerStay(Collider& c) override { events.push_back("TriggerStay:" + c.gameObject()->name()); }
    void OnTriggerExit(Collider& c) override { events.push_back("TriggerExit:" + c.gameObject()->name()); }
    size_t Count(const std::string& e) const {
        // Whole strings are compared: after one Enter and two Stay calls with Floor, "Stay:Floor"
        // gives 2 and "Stay" gives 0.
        size_t n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
};

struct PhysicsFixture {
    Engine engine;
    // At 0.02 s a frame, one simulated second takes 50 frames.
    PhysicsFixture() { engine.SetFrameTime(0.02); }

    // Adds a collider but no Rigidbody; a test that needs a body must add one.
    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, int layer = 0) {
        GameObject* go = engine.scene().CreateObject(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    GameObject* Ball(const std::string& name, const Vector3& pos, float radius, float mass = 1.0f) {
        GameObject* go = engine.scene().CreateObject(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->radius = radius;
        go->AddComponent<Rigidbody>()->mass = mass;
        return go;
    }
    PhysicsWorld& world() { return engine.GetSystem<PhysicsWorld>(); }
};

}  // namespace ash::test
