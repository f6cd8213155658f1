#pragma once
// A world without a session (the host's rules run, broadcasts run at once)
// with the melon tower of its content template, a floor for its minions,
// the pools its attacks draw on, and players as targets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bosses/BossTowserObject.h"
#include "damage/Bullet.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tilemap/Tilemap.h"
#include "frame/GameManager.h"
#include "frame/GameMode.h"
#include "frame/LogicManager.h"
#include "frame/pool/PoolManager.h"
#include "support/TestSupport.h"
#include "support/TestPool.h"

namespace game::towser_test {

class TowserTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        testing_support::MakeTestPool(world, {{"AOEExplosion", "Damage/AOEExplosion"}},
                                      {{"BombBoom_L", "FX/BombBoom_L"}, {"GhostEnemy", "FX/GhostEnemy"}});
        logic = GameManager::GetManager<LogicManager>();
        ASSERT_TRUE(logic);
        Floor();
    }

    void HardMode(int degree) {
        std::vector<std::shared_ptr<GameMode>> modes;
        for (int i = 0; i < degree; ++i) modes.push_back(std::make_shared<GameMode>());
        logic->SetHardModes(modes);
    }

    // A floor of tiles over [-50, 50) in x and y, wide enough for a whole rush.
    void Floor() {
        auto* go = world.CreateGameObject("Terrain");
        go->SetTag("Terrain");
        auto* map = world.CreateGameObject("Floor", go)->AddComponent<engine::Tilemap>();
        for (int x = -50; x < 50; ++x)
            for (int y = -50; y < 50; ++y) map->SetTile({x, y, 0}, 1);
    }

    // The tower of the content template, started, with a tree of the given
    // text in place of its own (none: its tree switched off).
    BossTowserObject* Boss(engine::Vector2 at = {}, const std::string& tree = {}) {
        const engine::Template* t = engine::Resources::Load("Enemy/Towser");
        EXPECT_TRUE(t);
        if (!t) return nullptr;
        engine::GameObject* go = world.Instantiate(*t);
        go->transform().SetPosition(at);
        auto* boss = go->GetComponent<BossTowserObject>();
        EXPECT_TRUE(boss);
        if (!boss) return nullptr;
        boss->Init();
        if (boss->behavior) {
            boss->behavior->DisableBehavior();
            if (!tree.empty()) {
                EXPECT_TRUE(boss->behavior->LoadFromText(tree, "test"));
                boss->behavior->EnableBehavior();
            }
        }
        return boss;
    }
    // A tree of one task with its parameters (JSON object text).
    static std::string OneNode(const std::string& task, const std::string& params = "{}") {
        return R"({"variables": [{"name": "skillCD", "kind": "Float"}],
                   "root": {"task": ")" + task + R"(", "params": )" + params + "}}";
    }

    // The tower with a tree of one task and a player at `playerAt` as its target.
    std::pair<BossTowserObject*, CreatureObject*> Facing(const std::string& task, engine::Vector2 playerAt,
                                                         const std::string& params = R"({"skillCD": {"shared": "skillCD"}})") {
        BossTowserObject* boss = Boss({}, OneNode(task, params));
        CreatureObject* player = Player(playerAt);
        if (boss) boss->target = engine::MakeRef(&player->gameObject());
        return {boss, player};
    }

    CreatureObject* Player(engine::Vector2 at) {
        engine::GameObject* go = world.CreateGameObject("Player");
        go->SetLayer(engine::Layers::NameToLayer("Player"));
        go->transform().SetPosition(at);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        auto* c = go->AddComponent<CreatureObject>();
        c->SetFaction(Faction::Player);
        c->Init();
        return c;
    }
    engine::GameObject* Wall(engine::Vector2 at, engine::Vector2 size = {0.5f, 12}) {
        engine::GameObject* go = world.CreateGameObject("Wall");
        go->SetLayer(engine::Layers::NameToLayer("Terrain"));
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }

    static std::string Playing(CreatureObject* c) {
        engine::TrackEntryPtr e = c->skeleton->state()->GetCurrent(0);
        return e ? e->animationName() : std::string{};
    }
    engine::bt::TaskStatus Tick(CreatureObject* c) {
        Frames(1);
        return c->behavior->lastResult();
    }
    // Frames until the tree's pass ends with `status`; the frames taken, or -1.
    int FramesUntil(CreatureObject* c, engine::bt::TaskStatus status, int maxFrames) {
        for (int i = 1; i <= maxFrames; ++i)
            if (Tick(c) == status) return i;
        return -1;
    }
    std::vector<Bullet*> Shots() {
        std::vector<Bullet*> out;
        for (Bullet* b : world.FindObjectsOfType<Bullet>())
            if (b->gameObject().activeInHierarchy()) out.push_back(b);
        return out;
    }
    std::vector<BossTowserObject*> Bosses() { return world.FindObjectsOfType<BossTowserObject>(); }
    std::vector<CreatureObject*> Minions() {
        std::vector<CreatureObject*> out;
        for (CreatureObject* c : world.FindObjectsOfType<CreatureObject>())
            if (c->gameObject().activeInHierarchy() && c->IsMinion()) out.push_back(c);
        return out;
    }

    LogicManager* logic = nullptr;
    engine::LogCapture log;
};

}  // namespace game::towser_test
