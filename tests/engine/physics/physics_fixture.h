#pragma once
// Shared by the physics, tile map and path tests: a world with the real
// content settings, objects with shapes, and a component that records the
// contact calls it receives.

#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestSupport.h"

namespace physics_test {

using namespace engine;

// Appends "<receiver> <call> <other>" to a shared log.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void Add(const char* what, const Collider2D& other) {
        if (log) log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
    void OnTriggerEnter2D(Collider2D& o) override { Add("enter", o); }
    void OnTriggerStay2D(Collider2D& o) override { Add("stay", o); }
    void OnTriggerExit2D(Collider2D& o) override { Add("exit", o); }
    void OnCollisionEnter2D(const Collision2D& c) override { Add("hit", *c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("unhit", *c.collider); }
};

class PhysicsTest : public testing_support::WorldTest {
protected:
    void SetUp() override { BuildPaths::UseDefaultResourcePaths(); }

    // One fixed step per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(world.time().fixedDeltaTime);
    }
    PhysicsWorld2D& physics() { return world.Singleton<PhysicsWorld2D>(); }

    GameObject* Object(const std::string& name, Vector2 pos, const char* layer = "Default") {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(pos);
        go->SetLayer(Layers::NameToLayer(layer));
        return go;
    }
    CircleCollider2D* Circle(GameObject* go, float r, bool trigger = false) {
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(r);
        c->SetIsTrigger(trigger);
        return c;
    }
    BoxCollider2D* Box(GameObject* go, Vector2 size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    Rigidbody2D* Body(GameObject* go, Rigidbody2D::BodyType t = Rigidbody2D::BodyType::Dynamic) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(t);
        rb->SetFreezeRotation(true);
        return rb;
    }
    Recorder* Record(GameObject* go) { return go->AddComponent<Recorder>(&log); }

    // The world outlives this fixture's members and still sends exits as it
    // tears down; the recorders must not write into a log that is gone.
    ~PhysicsTest() override {
        for (Recorder* r : world.FindObjectsOfType<Recorder>(true)) r->log = nullptr;
    }

    std::vector<std::string> log;
};

}  // namespace physics_test
