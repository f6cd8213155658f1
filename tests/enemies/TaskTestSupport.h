#pragma once
// A small room for task tests: creatures with a behaviour tree given as
// text, targets on the player layer and walls on the terrain layer. The
// world has no session, so the host's rules run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/CreatureObject.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "support/TestSupport.h"

namespace game::tasktest {

struct BossLike : CreatureObject {
    bool IsBoss() const override { return true; }
};
struct LeaderLike : CreatureObject {
    bool IsLeader() const override { return true; }
};

class TaskTest : public testing_support::WorldTest {
protected:
    void SetUp() override { engine::BuildPaths::UseDefaultResourcePaths(); }

    // A started creature facing right, on `layer`, with a small collider;
    // with tree text, its behaviour tree runs that tree.
    template <class C = CreatureObject>
    C* Creature(engine::Vector2 at, const std::string& tree = {}, Faction faction = Faction::Monster,
                const char* layer = "Enemy") {
        engine::GameObject* go = world.CreateGameObject("Creature");
        go->SetLayer(engine::Layers::NameToLayer(layer));
        go->transform().SetPosition(at);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        go->AddComponent<engine::LookRenderer>();
        if (!tree.empty()) {
            EXPECT_TRUE(go->AddComponent<engine::bt::BehaviorTree>()->LoadFromText(tree, "test"));
        }
        C* c = go->AddComponent<C>();
        c->SetFaction(faction);
        c->targetLayerMask = engine::Layers::GetMask({"Player"});
        c->Init();
        c->FlipX({1, 0});
        return c;
    }
    CreatureObject* Player(engine::Vector2 at) { return Creature(at, {}, Faction::Player, "Player"); }
    engine::GameObject* Wall(engine::Vector2 at, engine::Vector2 size = {0.5f, 6}) {
        engine::GameObject* go = world.CreateGameObject("Wall");
        go->SetLayer(engine::Layers::NameToLayer("Terrain"));
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }
    // A tree of one node: the task with its parameters (JSON object text),
    // with a transform variable "Target" and a float variable "Range".
    static std::string OneNode(const std::string& task, const std::string& params = "{}") {
        return R"({"variables": [{"name": "Target", "kind": "Transform"}, {"name": "Range", "kind": "Float"}],
                   "root": {"task": ")" + task + R"(", "params": )" + params + "}}";
    }
    static engine::bt::BehaviorTree& Tree(CreatureObject* c) { return *c->behavior; }
    // The tree's result over one frame.
    engine::bt::TaskStatus Tick(CreatureObject* c) {
        Frames(1);
        return Tree(c).lastResult();
    }
    // The results of n frames, in order.
    std::vector<engine::bt::TaskStatus> Ticks(CreatureObject* c, int n) {
        std::vector<engine::bt::TaskStatus> out;
        for (int i = 0; i < n; ++i) out.push_back(Tick(c));
        return out;
    }
};

}  // namespace game::tasktest
