/*
 * Puts damage objects and targets into one small physics world and lets a test read afterwards
 * what got through. A test derives from DamageTest, places its objects with the Make functions and
 * Wall, then moves time on with Steps, Seconds or StepUntil, since contacts arise only while the
 * world steps. Targets store each hit, push or death in their own fields, which nothing here
 * clears, so the records grow through the test. Layers and factions decide who can meet whom, and
 * the helpers set both.
 */
#pragma once
// A room for the damage tests: a host session (fake), creatures with trigger
// hurt boxes that record their hits, walls, and bullets made from a template.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "damage/AreaDamage.h"
#include "damage/Bullet.h"
#include "damage/BulletMovements.h"
#include "damage/DamageEmitter.h"
#include "damage/MeleeDamage.h"
#include "creatures/CreatureObject.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "frame/FrameFakes.h"
#include "support/TestSupport.h"

namespace damage_test {

using namespace game;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A creature that records what reaches it instead of being hurt; its life
// is the creature's own synchronised flag.
struct Target : CreatureObject {
    int id = 100;
    // Lets a hit end the target's life directly, without TryDead, so deaths stays at 0 in that
    // case.
    bool dieOnHit = false;
    std::vector<DamageInfo> hits;
    int deaths = 0;

    int ID() const override { return id; }
    void SetAlive(bool on) { isAlive = on; }
    // Counts each call, even on a target already dead, and ignores its argument. It reports
    // success every time.
    bool TryDead(bool) override {
        ++deaths;
        isAlive = false;
        return true;
    }
    // The base version is not called, so health, shield and buffs stay as they are. A target takes
    // any number of hits and stays alive unless dieOnHit is set.
    void OnDamage(DamageInfo info) override {
        hits.push_back(info);
        if (dieOnHit) isAlive = false;
    }
};

// A player creature: players are pushed by each other's shots, never hurt.
struct PlayerTarget : fakes::Creature, IDamageable, IFaction {
    // MakeTarget overwrites this with its own argument, which is 100 unless given. Shots belong to
    // owner 1 by default, so a player meant to be the shooter needs the id 1 passed in.
    int id = 1;
    std::vector<DamageInfo> hits;
    std::vector<Vector2> pushes;
    int ID() const override { return id; }
    Faction GetFaction() const override { return faction; }
    void SetFaction(Faction f) { faction = f; }
    void OnDamage(DamageInfo info) override { hits.push_back(info); }
    void OnDamageBetweenPlayers(Vector2 f) override { pushes.push_back(f); }
};

// A plain damage object: what the base hit rules do.
struct PlainDamage : DamageObject {};

class DamageTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        world.templates().Register("test/Bullet", [](GameObject& go) {
            go.SetLayer(engine::Layers::NameToLayer("Damage"));
            go.AddComponent<engine::ShotCollider2D>()->SetRadius(0.2f);
            go.AddComponent<Bullet>();
        });
    }

    static int L(const char* name) { return engine::Layers::NameToLayer(name); }

    // One fixed step per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(world.time().fixedDeltaTime);
    }
    // The condition is tested before each step, so one that already holds costs no time, and once
    // more after the last, so a change made by that final step still counts. The result is false
    // only if it does not hold at the end.
    template <class F>
    bool StepUntil(F done, int maxSteps) {
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }
    // Rounds to the nearest whole number of steps. With a step of 0.02, half a second is 25 steps;
    // the added 0.5 keeps a quotient such as 24.9999 from being cut to 24.
    void Seconds(float s) { Steps(int(s / world.time().fixedDeltaTime + 0.5f)); }

    // Any type with an id and SetFaction will do. The layer follows the faction: players go on
    // "Player" and every other faction on "Enemy". The hurt box is a trigger, so it reports
    // overlaps without stopping what runs into it.
    template <class T = Target>
    T* MakeTarget(Vector2 pos, Faction faction = Faction::Monster, int id = 100, Vector2 size = {1, 1}) {
        GameObject* go = world.CreateGameObject("target" + std::to_string(id));
        go->transform().SetPosition(pos);
        go->SetLayer(L(faction == Faction::Player ? "Player" : "Enemy"));
        // A creature's body: the engine makes contacts only where a body moves.
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        T* t = go->AddComponent<T>();
        t->id = id;
        t->SetFaction(faction);
        return t;
    }
    // The component's object must have a collider, as the pointer is used unchecked.
    engine::Collider2D& HurtBox(engine::Component* c) { return *c->GetComponent<engine::Collider2D>(); }

    // The wall has a solid box and, unless turned off, a trigger of the same size on the same
    // object, so something touching it can meet two colliders at once. Without the trigger only
    // the solid one is left.
    GameObject* Wall(Vector2 pos, Vector2 size, bool withTrigger = true) {
        GameObject* go = world.CreateGameObject("wall");
        go->transform().SetPosition(pos);
        go->SetLayer(L("Terrain"));
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        if (withTrigger) {
            auto* outline = go->AddComponent<engine::BoxCollider2D>();
            outline->SetSize(size);
            outline->SetIsTrigger(true);
        }
        return go;
    }

    // The bullet is placed and turned before Init and Setup, so both find it in its final pose.
    // The default owner 1 and the Player faction make it a player's shot, which fits the default
    // monster target.
    Bullet* MakeBullet(Vector2 pos, float angle = 0, Faction faction = Faction::Player, int owner = 1) {
        GameObject* go = world.Instantiate(*world.FindTemplate("test/Bullet"));
        go->transform().SetPosition(pos);
        go->transform().SetRotation(engine::Quaternion::AngleAxis(angle, {0, 0, 1}));
        auto* b = go->GetComponent<Bullet>();
        b->Init(owner, faction, 1.0f, 0, 0, 2);
        b->Setup(10, 100, false);
        return b;
    }

    // Has no body of its own, so its contacts depend on the bodies that MakeTarget gives to
    // targets. The collider is there before the damage component is added, and Init gets the same
    // last three values as for a bullet.
    template <class T = PlainDamage>
    T* MakeDamage(Vector2 pos, Faction faction = Faction::Player, int owner = 1, float damage = 1) {
        GameObject* go = world.CreateGameObject("damage");
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.5f);
        c->SetIsTrigger(true);
        T* d = go->AddComponent<T>();
        d->Init(owner, faction, damage, 0, 0, 2);
        return d;
    }

    // As a member it exists before SetUp runs and lasts until the test is over, so everything the
    // helpers make lives within a session.
    fakes::Session session;
};

}  // namespace damage_test
