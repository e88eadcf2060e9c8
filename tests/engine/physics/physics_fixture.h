/*
 * Supplies the shared base for the physics tests: a fixture that builds simple bodies and advances
 * the simulation, and a component that records contacts. A test builds its scene with Ground and
 * Box, attaches ContactLog where it needs one, calls Steps and then reads the log. Ground has no
 * Rigidbody and stays put, while Box has one and falls.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/engine_test.h"

namespace eng::testing {

// Writes down every contact callback its entity gets, with the last collision's values.
class ContactLog : public Component {
public:
    void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
    void OnCollisionStay(const Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("exit", c); }
    void OnTriggerEnter(Collider& other) override { NoteTrigger("trigger-enter", other); }
    void OnTriggerStay(Collider& other) override { NoteTrigger("trigger-stay", other); }
    void OnTriggerExit(Collider& other) override { NoteTrigger("trigger-exit", other); }

    int Count(const std::string& kind) const {
        int n = 0;
        // Kinds are matched in full, so counting "enter" leaves out "trigger-enter".
        for (const std::string& e : events)
            n += e == kind ? 1 : 0;
        return n;
    }

    // Grows in step with others: entry i of one belongs to entry i of the other.
    std::vector<std::string> events;
    std::vector<std::string> others;
    // Holds a collision only once hasEnter is true, so tests assert that flag first.
    Collision firstEnter;
    bool hasEnter = false;

private:
    void Note(const char* kind, const Collision& c) {
        events.emplace_back(kind);
        // A collision may carry no entity; the placeholder keeps both lists the same length.
        others.push_back(c.entity != nullptr ? c.entity->Name() : "?");
        // Later enters leave the stored collision alone, so a bounce cannot overwrite the first
        // hit.
        if (!hasEnter && std::string(kind) == "enter") firstEnter = c, hasEnter = true;
    }
    void NoteTrigger(const char* kind, Collider& other) {
        events.emplace_back(kind);
        others.push_back(other.GetEntity().Name());
    }
};

class PhysicsTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    // One frame per fixed step, so frame counts are step counts.
    void Steps(int count) { RunFrames(count, kStep); }

    // A static slab whose top face is at y = 0.
    static Entity& Ground(float halfWidth = 50) {
        Entity& e = Entity::Create("Ground");
        // The slab is 1 high, so a centre at -0.5 puts its top at 0.
        e.GetTransform().SetPosition({0, -0.5f, 0});
        e.AddComponent<BoxCollider>().SetSize({2 * halfWidth, 1, 2 * halfWidth});
        return e;
    }

    // On Ground such a box rests with its centre at half its height, which is 0.5 for the default
    // size.
    static Entity& Box(const std::string& name, Vec3 position, Vec3 size = Vec3::One(),
                       float mass = 1) {
        Entity& e = Entity::Create(name);
        e.GetTransform().SetPosition(position);
        e.AddComponent<BoxCollider>().SetSize(size);
        e.AddComponent<Rigidbody>().SetMass(mass);
        return e;
    }
};

}  // namespace eng::testing
