#pragma once
// A world without a session (the host's rules run, broadcasts run at once)
// with the game's enemy templates, an object pool for explosions and ghost
// effects, and helpers to hand an enemy its skeleton's events.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "creatures/CreatureObject.h"
#include "damage/Bullet.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "frame/effects/Lifetime.h"
#include "frame/pool/PoolManager.h"
#include "support/TestSupport.h"
#include "support/TestPool.h"

namespace game::shooters_test {

class ShooterTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        testing_support::MakeTestPool(world, {{"AOEExplosion", "Damage/AOEExplosion"}},
                                      {{"GhostEnemy", "FX/GhostEnemy"}, {"BombBoom_S", "FX/BombBoom_S"}});
    }

    // A started enemy of a content template ("Avocado") at a place.
    template <class T>
    T* Enemy(const std::string& kind, engine::Vector2 at = {}) {
        const engine::Template* t = engine::Resources::Load("Enemy/" + kind);
        EXPECT_TRUE(t) << kind;
        if (!t) return nullptr;
        engine::GameObject* go = world.Instantiate(*t);
        go->transform().SetPosition(at);
        T* c = go->GetComponent<T>();
        EXPECT_TRUE(c) << kind;
        if (c) c->Init();
        return c;
    }
    engine::GameObject* Point(engine::Vector2 at) {
        engine::GameObject* go = world.CreateGameObject("Target");
        go->transform().SetPosition(at);
        return go;
    }
    // The skeleton's named event, as the host's event hook hands it over.
    static void Event(CreatureObject* c, const std::string& name) {
        engine::TrackEntryPtr entry = c->skeleton->state()->GetCurrent(0);
        ASSERT_TRUE(entry);
        engine::AnimationEvent e;
        e.name = name;
        c->OnSkeletonEvent(*entry, e);
    }
    std::vector<Bullet*> Shots() {
        std::vector<Bullet*> out;
        for (Bullet* b : world.FindObjectsOfType<Bullet>())
            if (b->gameObject().activeInHierarchy()) out.push_back(b);
        return out;
    }
    // Muzzle flashes shown now.
    int Muzzles() {
        int n = 0;
        for (AutoHideParticle* fx : world.FindObjectsOfType<AutoHideParticle>())
            if (fx->gameObject().name().find("EnemyMuzzle") != std::string::npos) ++n;
        return n;
    }
    static float Degrees(engine::Vector2 v) { return std::atan2(v.y, v.x) * 57.29578f; }
};

}  // namespace game::shooters_test
