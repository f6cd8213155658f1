// A weapon that strikes on an animation event needs that animation, with the
// event, on every skeleton that can hold it; without it the holder strikes
// at once and warns. The holders are the objects of templates and scenes
// that carry an armed humanoid and a skeleton.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/anim/SkeletonData.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/data/Config.h"
#include "frame/data/Json.h"
#include "support/TestSupport.h"
#include "weapons/MeleeWeapon.h"

namespace game {
namespace {

// The skeleton names of every object (and child) with both components.
void CollectHolders(const Json& object, std::set<std::string>& out) {
    if (!object.is_object()) return;
    if (auto c = object.find("components"); c != object.end() && c->is_object() &&
                                                                         (c->contains("HumanoidObject") || c->contains("PlayerObject")))
        if (auto sk = c->find("SkeletonAnimation"); sk != c->end() && sk->contains("data"))
            out.insert((*sk)["data"].get<std::string>());
    for (const char* list : {"children", "objects"})
        if (auto l = object.find(list); l != object.end() && l->is_array())
            for (const Json& child : *l) CollectHolders(child, out);
}

struct HoldAnimationContent : testing_support::WorldTest {
    HoldAnimationContent() { engine::BuildPaths::UseDefaultResourcePaths(); }
};

TEST_F(HoldAnimationContent, EveryEventWeaponsAttackAnimationIsOnEverySkeletonThatHoldsIt) {
    std::set<std::string> skeletons;
    const std::filesystem::path content = engine::BuildPaths::ContentDir();
    for (const char* dir : {"templates", "scenes"})
        for (const auto& f : std::filesystem::recursive_directory_iterator(content / dir)) {
            if (f.path().extension() != ".json") continue;
            std::ifstream in(f.path());
            CollectHolders(Json::parse(in, nullptr, false, true), skeletons);
        }
    ASSERT_FALSE(skeletons.empty()) << "the players' skeleton at least";

    DataManager* data = GameManager::GetManager<DataManager>();
    ASSERT_TRUE(data && data->config);
    int checked = 0;
    for (const WeaponDefine& row : data->config->Weapon) {
        const engine::Template* t = data->GetPrefabByKey(row.Key);
        ASSERT_TRUE(t) << row.Key;
        auto* w = world.Instantiate(*t)->GetComponent<Weapon>();
        if (w->attackTime != Weapon::AttackTime::delay && w->attackTime != Weapon::AttackTime::endDelay) continue;
        std::vector<std::string> names;
        if (auto* m = dynamic_cast<MeleeWeapon*>(w)) {
            names.push_back(m->AttackAnimation());
            if (w->attackTime == Weapon::AttackTime::delay) names.push_back(m->AttackAnimation());  // the other of the pair
        } else {
            names.push_back(w->AttackAnimation());
        }
        for (const std::string& sk : skeletons) {
            auto skeleton = engine::SkeletonData::Load(sk);
            ASSERT_TRUE(skeleton) << sk;
            for (const std::string& name : names) {
                SCOPED_TRACE(row.Key + " on " + sk + ": " + name);
                const auto* anim = skeleton->FindAnimation(name);
                ASSERT_TRUE(anim);
                bool strikes = false;
                for (const auto& e : anim->events) strikes |= e.name == "melee_attack";
                EXPECT_TRUE(strikes) << "no melee_attack event";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0) << "the sword";
}

}  // namespace
}  // namespace game
