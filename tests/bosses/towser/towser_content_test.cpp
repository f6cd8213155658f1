// The melon tower as data: its skeleton carries the animations, events and
// skins its code plays, its tree names tasks and variables that exist, and
// its enemy row is the row of its template's creature.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "bosses/BossTowserObject.h"
#include "damage/AreaDamage.h"
#include "damage/DamageEmitter.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/data/Config.h"
#include "frame/data/EnemyType.h"
#include "frame/data/Json.h"
#include "support/TestSupport.h"

namespace game::towser_test {
namespace {

namespace fs = std::filesystem;

// Each test makes its own tower with Towser() and checks the state that instantiation alone
// leaves: no test here calls Init() or advances a frame.
struct TowserContent : testing_support::WorldTest {
    // The managers come first, as the game makes them, so they go last.
    TowserContent() {
        // The paths are set before anything is loaded, since the template lookup in Towser() and
        // the ContentDir() path of the tree test both come later.
        engine::BuildPaths::UseDefaultResourcePaths();
        GameManager::Managers();
    }

    // Gives null when the template is missing or its root has no BossTowserObject. The expectation
    // only records a failure and lets the test go on, so callers assert the pointer before using
    // it.
    BossTowserObject* Towser() {
        const engine::Template* t = engine::Resources::Load("Enemy/Towser");
        EXPECT_TRUE(t);
        return t ? world.Instantiate(*t)->GetComponent<BossTowserObject>() : nullptr;
    }
};

// Every event name of an animation.
std::set<std::string> EventsOf(const engine::SkeletonData& data, const std::string& animation) {
    // An unknown animation leaves the set empty, so a caller's count() gives 0 and its expectation
    // fails without a null being followed.
    std::set<std::string> out;
    if (const engine::Animation* a = data.FindAnimation(animation))
        for (const engine::AnimationEvent& e : a->events) out.insert(e.name);
    return out;
}

TEST_F(TowserContent, TheSkeletonHasEveryAnimationEventAndSkinTheFightPlays) {
    BossTowserObject* boss = Towser();
    ASSERT_TRUE(boss && boss->skeleton && boss->skeleton->skeletonData());
    const engine::SkeletonData& data = *boss->skeleton->skeletonData();
    // Expectations rather than assertions, each printing its name, so one run lists every missing
    // animation.
    for (const char* name : {"idle", "run", "hited", "opening", "dead", "sneeze_ready", "sneeze", "jump", "fall_down",
                             "fall_on_the_ground", "dash_ready", "dash", "dash_on_wall", "stuporing_eye_plus",
                             "stand_up", "pg_reborn"})
        EXPECT_TRUE(data.FindAnimation(name)) << name;
    // Each event is looked up on the one animation that must carry it; the same event on another
    // animation would not satisfy this.
    EXPECT_TRUE(EventsOf(data, "sneeze").count("sneeze_shoot"));
    EXPECT_TRUE(EventsOf(data, "pg_reborn").count("PG_reborn"));
    // Skins are found by exact text, so "towser_heathy" has to keep this spelling in the skeleton
    // too; the peers test compares the same string.
    for (const char* skin : {"default", "towser_weak", "towser_heathy"}) EXPECT_TRUE(data.FindSkin(skin)) << skin;
}

TEST_F(TowserContent, TheTreeIsAcceptedAndRunsTheTowersActionsOnItsSharedCoolDown) {
    BossTowserObject* boss = Towser();
    ASSERT_TRUE(boss && boss->behavior);
    // The file name comes from the component's own treeName: a tree called X is read from
    // bt/X.json under the content directory.
    const fs::path file = fs::path(engine::BuildPaths::ContentDir()) / "bt" / (boss->behavior->treeName + ".json");
    std::ifstream in(file);
    // A file that cannot be opened yields an empty string, which the next assertion reports with
    // the path. The extra parentheses around the first iterator keep this from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty()) << file;
    // The runtime refuses a tree that names an unknown task, parameter or variable.
    EXPECT_TRUE(engine::bt::BehaviorTree::Validate(text, file.string()));
    // Validate() judged the text read from disk; this asks whether the component on the
    // instantiated boss holds a loaded tree.
    ASSERT_TRUE(boss->behavior->IsLoaded());
    const engine::bt::SharedVariable* cd = boss->behavior->GetVariable("skillCD");
    ASSERT_TRUE(cd);
    EXPECT_EQ(cd->kind(), engine::bt::VariableKind::Float);

    std::set<std::string> tasks;
    // Walks the tree depth first, and is a std::function so that it can call itself. A root with
    // task A and one child with task B gives {A, B}; nodes without a task or children are passed
    // over.
    const std::function<void(const Json&)> collect = [&](const Json& node) {
        if (!node.is_object()) return;
        if (auto t = node.find("task"); t != node.end() && t->is_string()) tasks.insert(t->get<std::string>());
        if (auto c = node.find("children"); c != node.end() && c->is_array())
            for (const Json& child : *c) collect(child);
    };
    collect(Json::parse(text, nullptr, false, true)["root"]);
    // Only presence is checked. The order, nesting and number of uses of these tasks can change
    // without failing here.
    for (const char* t : {"TowserFire", "TowserJump", "TowserRush", "TowserWeak", "TowserExitWeak", "IsBossWeak", "IsCDOver"})
        EXPECT_TRUE(tasks.count(t)) << t;
}

TEST_F(TowserContent, TheEnemyRowIsTheTemplatesCreature) {
    auto* data = GameManager::GetManager<DataManager>();
    ASSERT_TRUE(data && data->config);
    BossTowserObject* boss = Towser();
    ASSERT_TRUE(boss);
    // The row is looked up by the template's own key, so a key with no row stops the test before
    // the fields are compared.
    const EnemyDefine* row = data->config->GetEnemyByKey(boss->key);
    ASSERT_TRUE(row) << boss->key;
    EXPECT_EQ(boss->key, "monster_melonTowser");
    EXPECT_EQ(row->ID, int(EnemyType::Towser));
    EXPECT_EQ(row->Prefab, "Towser");
    EXPECT_EQ(row->EnemyCategory, EnemyCategory::Boss);
    EXPECT_FLOAT_EQ(row->HP, boss->HpMax());
    // Together with the next line this bounds both sides: the row is at least 2.5 and the boss
    // equals the row.
    EXPECT_GE(row->BesiegeRange, 2.5f);
    EXPECT_FLOAT_EQ(row->BesiegeRange, boss->besiegeRange);
    EXPECT_EQ(boss->minion, EnemyType::Whatmelon_Melee);
    // Guards the landAOE access below, and requires the other parts to be linked in the template.
    ASSERT_TRUE(boss->sector && boss->landAOE && boss->againstPlayerDmg && boss->breakShieldTransform);
    EXPECT_TRUE(engine::Resources::Load(boss->breakShieldPrefab)) << boss->breakShieldPrefab;
    EXPECT_FLOAT_EQ(boss->landAOE->radius, 3);
    EXPECT_FLOAT_EQ(boss->healCoolDown, 5);
}

}  // namespace
}  // namespace game::towser_test
