// The enemies the room scenes spawn, as data: every kind named at a spawn
// point has its template, its row of the enemy table under the creature's
// key, a tree the runtime accepts, and the animations its tree, its class and
// its weapon play; the Forest's templates repeat their rows; the enemies'
// guns never reach a player through loot, shops or the codex.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "creatures/CreatureObject.h"
#include "damage/AreaDamage.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/data/Config.h"
#include "frame/data/EnemyType.h"
#include "frame/data/Json.h"
#include "player/HumanoidObject.h"
#include "support/TestSupport.h"
#include "weapons/Weapon.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The third argument turns parse exceptions off and the fourth lets the file hold comments. Text
// that does not parse comes back as a discarded value, which is not an object, so the collectors
// below return from it at once.
Json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return Json::parse(in, nullptr, false, true);
}

// The kinds named by the spawn points (type and addedTypes) of every scene.
void CollectSpawnKinds(const Json& object, const std::string& scene, std::map<std::string, std::string>& out) {
    if (!object.is_object()) return;
    if (auto c = object.find("components"); c != object.end() && c->is_object())
        for (const char* cls : {"EnemySpawn", "EnemySpawnFinal"})
            if (auto s = c->find(cls); s != c->end() && s->is_object()) {
                // The map keeps the first scene inserted for a kind and ignores later ones. The
                // scene serves the trace message, so one example is enough.
                if (auto t = s->find("type"); t != s->end() && t->is_string()) out.emplace(t->get<std::string>(), scene);
                if (auto a = s->find("addedTypes"); a != s->end() && a->is_array())
                    for (const Json& k : *a)
                        if (k.is_string()) out.emplace(k.get<std::string>(), scene);
            }
    // The whole scene file and each object inside it go through this same function. With
    // {"objects": [{"children": [{"components": {"EnemySpawn": {"type": "Ahpple"}}}]}]} the first
    // call finds the object, the second its child, and the third records Ahpple.
    for (const char* list : {"children", "objects"})
        if (auto l = object.find(list); l != object.end() && l->is_array())
            for (const Json& child : *l) CollectSpawnKinds(child, scene, out);
}

// The directory is walked in no fixed order, so which scene stands beside a kind named by several
// can differ between machines. The set of kinds does not depend on it.
std::map<std::string, std::string> SpawnedKinds() {
    std::map<std::string, std::string> kinds;  // kind -> a scene that names it
    for (const auto& f : fs::recursive_directory_iterator(fs::path(engine::BuildPaths::ContentDir()) / "scenes"))
        if (f.path().extension() == ".json") CollectSpawnKinds(ReadJson(f.path()), f.path().stem().string(), kinds);
    return kinds;
}

// The animation names a tree's nodes play.
void CollectTreeAnimations(const Json& node, std::set<std::string>& out) {
    // Names are taken where the parameter is a literal string. A parameter of another shape, such
    // as an object that refers to a shared variable, is passed over. The children are then
    // visited, so names from the whole subtree gather in one set.
    if (!node.is_object()) return;
    if (auto p = node.find("params"); p != node.end() && p->is_object())
        for (const char* name : {"aniName", "animationName", "animation"})
            if (auto a = p->find(name); a != p->end() && a->is_string()) out.insert(a->get<std::string>());
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (const Json& child : *c) CollectTreeAnimations(child, out);
}

// This is both the exact set the scenes must name and the list the two later tests walk, so a new
// kind has to be added here to be covered by them.
const std::set<std::string> kForestKinds = {"Pear_Yellow", "Pear_Green", "Whatmelon", "Whatmelon_Melee", "Ahpple", "GrapeDog"};

// The resource paths are set before the data manager is asked for, so that lookups through it
// start from the right folders. The tests still assert data and its config first, because the
// helper and the loops dereference both.
struct RosterContent : testing_support::WorldTest {
    RosterContent() {
        engine::BuildPaths::UseDefaultResourcePaths();
        data = GameManager::GetManager<DataManager>();
    }

    // Returns the first row whose Prefab matches, as a pointer into the config's own table and not
    // a copy. That lets a test compare it by address with what another lookup returns. Null means
    // no row names the kind.
    const EnemyDefine* RowOf(const std::string& kind) const {
        for (const EnemyDefine& row : data->config->Enemy)
            if (row.Prefab == kind) return &row;
        return nullptr;
    }

    DataManager* data = nullptr;
};

TEST_F(RosterContent, EveryKindAtASpawnPointHasItsTemplateRowTreeAndAnimations) {
    ASSERT_TRUE(data && data->config);
    const auto kinds = SpawnedKinds();
    std::set<std::string> names;
    // The scenes are dropped so that the sets can be compared whole: a kind missing from the rooms
    // fails as surely as one too many.
    for (const auto& [kind, scene] : kinds) names.insert(kind);
    EXPECT_EQ(names, kForestKinds) << "the rooms spawn the Forest's six kinds, and only those";

    for (const auto& [kind, scene] : kinds) {
        SCOPED_TRACE(kind + " (named in " + scene + ")");
        // A fatal assertion in this loop ends the whole test, so the kinds after a broken one go
        // unchecked until it is mended. The row's ID must equal the numeric value of the
        // enumerator with the kind's name.
        auto type = EnumFromString<EnemyType>(kind);
        ASSERT_TRUE(type) << "no such kind";
        const EnemyDefine* row = RowOf(kind);
        ASSERT_TRUE(row) << "no enemy row with this Prefab";
        EXPECT_EQ(row->ID, int(*type));

        const engine::Template* t = engine::Resources::Load("Enemy/" + kind);
        ASSERT_TRUE(t);
        engine::GameObject* go = world.Instantiate(*t);
        auto* creature = go->GetComponent<CreatureObject>();
        ASSERT_TRUE(creature);
        // Two routes must meet at one row: the kind's name through Prefab, and the template's key
        // through the lookup. The comparison two lines down is by address, so a second row with
        // the same key fails it if the lookup finds that one instead.
        EXPECT_EQ(creature->key, row->Key);
        EXPECT_EQ(creature->faction, Faction::Monster);
        EXPECT_EQ(data->config->GetEnemyByKey(creature->key), row) << "the spawner finds the row by the key";
        EXPECT_TRUE(creature->center) << "a Center child";
        EXPECT_TRUE(creature->shadow) << "a Shadow child";

        auto* tree = go->GetComponent<engine::bt::BehaviorTree>();
        ASSERT_TRUE(tree);
        const fs::path treeFile = fs::path(engine::BuildPaths::ContentDir()) / "bt" / (tree->treeName + ".json");
        std::ifstream in(treeFile);
        // The text is kept because it is used twice, here for validation and further down for its
        // animation names. A file that cannot be opened leaves it empty, which the next line
        // reports with the path.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << treeFile;
        EXPECT_TRUE(engine::bt::BehaviorTree::Validate(text, treeFile.string()));
        // Validation judges the file's text, while this asks whether the component on the instance
        // took its tree. The variable lookup below needs the second.
        ASSERT_TRUE(tree->IsLoaded());
        const engine::bt::SharedVariable* wander = tree->GetVariable("CanWander");
        ASSERT_TRUE(wander) << "the spawner lets first waves wander through it";
        EXPECT_EQ(wander->kind(), engine::bt::VariableKind::Bool);

        auto* skeleton = go->GetComponent<engine::SkeletonAnimation>();
        ASSERT_TRUE(skeleton && skeleton->skeletonData());
        // Being a set, it absorbs names shared by the creature, its tree and its weapon. The first
        // three come from the template's fields, while "dead" is a fixed name that each kind must
        // have.
        std::set<std::string> plays = {creature->idleAnimation, creature->moveAnimation, creature->hurtAnimation, "dead"};
        CollectTreeAnimations(Json::parse(text, nullptr, false, true)["root"], plays);
        // The class decides what else is owed: a humanoid must carry a weapon whose animations its
        // skeleton has, and another creature must carry a damage component on its body.
        if (auto* humanoid = dynamic_cast<HumanoidObject*>(creature)) {
            ASSERT_FALSE(humanoid->weapon.empty());
            const engine::Template* wt = engine::Resources::Load(humanoid->weapon);
            ASSERT_TRUE(wt) << humanoid->weapon;
            auto* weapon = world.Instantiate(*wt)->GetComponent<Weapon>();
            ASSERT_TRUE(weapon);
            EXPECT_TRUE(data->GetWeaponDefine(weapon->keyName)) << weapon->keyName << " has no weapon row";
            plays.insert({weapon->IdleAnimation(), weapon->AttackAnimation(), weapon->ReloadAnimation()});
            EXPECT_TRUE(skeleton->FindBone("root/MAIN_CTRL/AimPivot")) << "the aim pivot the humanoid turns";
            // The bone follows the weapon's hold mode: twohands asks for TwoHand, and any other
            // mode asks for OneHand.
            EXPECT_TRUE(skeleton->FindBone(weapon->holdMode == HoldMode::twohands ? "TwoHand" : "OneHand"));
            // Attacks timed as delay or endDelay need the melee_attack event in their animation.
            // Weapons with other timings skip this check.
            if (weapon->attackTime == Weapon::AttackTime::delay || weapon->attackTime == Weapon::AttackTime::endDelay) {
                const engine::Animation* a = skeleton->skeletonData()->FindAnimation(weapon->AttackAnimation());
                bool strikes = false;
                // A missing animation gives an empty list, so the check fails with its message
                // instead of reading through null. The conditional yields a vector by value, which
                // the range loop keeps alive until it ends.
                for (const auto& e : a ? a->events : std::vector<engine::AnimationEvent>{}) strikes |= e.name == "melee_attack";
                EXPECT_TRUE(strikes) << weapon->AttackAnimation() << " has no melee_attack event";
            }
        } else {
            std::vector<DamageObject*> contact;
            go->GetComponentsInChildren<DamageObject>(contact, true);
            bool hurts = false;
            // One component of either class is enough, wherever in the hierarchy it sits.
            for (DamageObject* d : contact)
                hurts |= dynamic_cast<BodyCreatureDamage*>(d) || dynamic_cast<CreatureContinuesDamage*>(d);
            EXPECT_TRUE(hurts) << "an unarmed kind hurts by its body";
        }
        for (const std::string& name : plays) EXPECT_TRUE(skeleton->HasAnimation(name)) << "no animation " << name;
    }
}

TEST_F(RosterContent, TheForestTemplatesRepeatTheirRows) {
    ASSERT_TRUE(data && data->config);
    for (const std::string& kind : kForestKinds) {
        SCOPED_TRACE(kind);
        const EnemyDefine* row = RowOf(kind);
        ASSERT_TRUE(row);
        const engine::Template* t = engine::Resources::Load("Enemy/" + kind);
        ASSERT_TRUE(t);
        // The creature is read straight after Instantiate, without a call to Init, and compared
        // with the row field by field. A balance change therefore has to be made in both the row
        // and the template.
        auto* c = world.Instantiate(*t)->GetComponent<CreatureObject>();
        ASSERT_TRUE(c);
        EXPECT_FLOAT_EQ(c->HpMax(), row->HP);
        EXPECT_FLOAT_EQ(c->moveSpeedInitial, row->MoveSpeed);
        EXPECT_FLOAT_EQ(c->besiegeRange, row->BesiegeRange);
        EXPECT_FLOAT_EQ(c->viewDistance, row->ViewRange);
        EXPECT_FLOAT_EQ(c->alertDistance, row->AlertRange);
        EXPECT_EQ(row->EnemyCategory, EnemyCategory::Normal);
        EXPECT_GT(row->DropCoin, 0);
    }
}

// The weapon pool takes rows of LockLevel 0 or less and picks by rarity from
// 2 up; the codex lists rows of Rare 0 and up; the unlock shop sells rows of
// LockLevel -1 and the boss rewards give rows of LockLevel 1 and up.
TEST_F(RosterContent, TheEnemiesGunsStayOutOfLootShopsAndTheCodex) {
    ASSERT_TRUE(data && data->config);
    std::set<std::string> guns;
    for (const std::string& kind : kForestKinds) {
        auto* h = world.Instantiate(*engine::Resources::Load("Enemy/" + kind))->GetComponent<HumanoidObject>();
        // Kinds without a HumanoidObject give null above and add nothing. The key is read from an
        // instance of the weapon's own template, the same field the table is searched by.
        if (h) guns.insert(world.Instantiate(*engine::Resources::Load(h->weapon))->GetComponent<Weapon>()->keyName);
    }
    // The set counts distinct keys, so two shooters sharing one gun would leave three and fail
    // here.
    ASSERT_EQ(guns.size(), 4u);
    for (const std::string& key : guns) {
        SCOPED_TRACE(key);
        const WeaponDefine* row = data->GetWeaponDefine(key);
        ASSERT_TRUE(row);
        // A negative Rare fails both the pool's minimum of 2 and the codex's minimum of 0.
        // LockLevel 0 misses the shop's -1 and the bosses' 1 and up, but it would pass the pool's
        // own lock test, so the rarity is what keeps a gun out of loot.
        EXPECT_LT(row->Rare, 0);
        EXPECT_EQ(row->LockLevel, 0);
        EXPECT_EQ(row->Price, 0);
        EXPECT_FLOAT_EQ(row->Damage, 1) << "one heart a shot";
    }
    // The reverse check: a negative Rare is reserved for the guns gathered above, so hiding
    // another weapon that way fails here by name.
    for (const WeaponDefine& row : data->config->Weapon)
        if (!guns.count(row.Key)) {
            EXPECT_GE(row.Rare, 0) << row.Key << ": a player's weapon left out of the codex";
        }
}

}  // namespace
}  // namespace game
