/*
 * Builds the creatures and the effect pool that creature tests work on, all in the fixture's own
 * world, so a test must ask for each before using it.
 */
#include "CreatureTestSupport.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "support/TestPool.h"

namespace game::creaturetest {

CreatureObject* CreatureTest::Creature(Faction faction, engine::Vector2 at, bool body, const std::string& name) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition(at);
    if (body) {
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetFreezeRotation(true);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    }
    go->AddComponent<engine::LookRenderer>();
    auto* c = go->AddComponent<CreatureObject>();
    c->SetFaction(faction);
    // Runs last, when the body, renderer and faction it may look for are in place.
    c->Init();
    return c;
}

PoolManager* CreatureTest::Pools(std::vector<PoolObject> fx) {
    // Registered before the pool is made, so that effect entries naming this template can find it.
    world.templates().Register("Test/FX", [](engine::GameObject&) {});
    return testing_support::MakeTestPool(world, {}, std::move(fx));
}

}  // namespace game::creaturetest
