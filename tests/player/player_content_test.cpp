// The character templates against the player table and the weapon table.

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Look.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "loot/AreaHealItem.h"
#include "player/PlayerObject.h"
#include "support/TestSupport.h"

namespace game {
namespace {

// For each character the test loads the template by name, instantiates it and compares the live
// player with its table row, then follows the names the player holds to its gadget, look and
// weapon. The constructor sets the resource paths first, because the loads in the test body depend
// on them.
struct PlayerContentTest : testing_support::WorldTest {
    PlayerContentTest() { engine::BuildPaths::UseDefaultResourcePaths(); }
};

TEST_F(PlayerContentTest, AlphaAndPonponAgreeWithTheirTablesAndCarryTheirAnimations) {
    DataManager* data = GameManager::GetManager<DataManager>();
    ASSERT_NE(data, nullptr);
    for (auto [c, character] : {std::pair{Character::player_alpha, "player_alpha"},
                                std::pair{Character::player_ponpon, "player_ponpon"}}) {
        const PlayerDefine* row = data->GetPlayerDefineByCharacter(c);
        // A failed ASSERT leaves the whole test body, so a missing row for the first character
        // also skips the second.
        ASSERT_NE(row, nullptr) << character;
        const engine::Template* t = engine::Resources::Load(std::string("Player/") + character);
        ASSERT_NE(t, nullptr) << character;
        // The capture starts before Instantiate, so messages logged while the player and its
        // weapon are built count too.
        engine::LogCapture log;
        engine::GameObject* go = world.Instantiate(*t);
        auto* p = go->GetComponent<PlayerObject>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->HpMax(), row->HP) << character;
        EXPECT_EQ(p->energyMax.Get(), row->Enegry) << character;
        EXPECT_EQ(p->moveSpeedInitial, row->MoveSpeed) << character;
        EXPECT_EQ(p->ShieldMax(), 3);
        EXPECT_NE(engine::Resources::Load(p->gadget), nullptr);
        EXPECT_NE(world.Singleton<engine::LookLibrary>().Find(p->Avatar()), nullptr) << p->Avatar();
        const engine::Template* w = engine::Resources::Load(p->weapon);
        ASSERT_NE(w, nullptr) << p->weapon;
        engine::GameObject* weaponGo = world.Instantiate(*w);
        Weapon* weapon = weaponGo->GetComponent<Weapon>();
        ASSERT_NE(weapon, nullptr);
        // The weapon only supplies animation names. They are looked up on the player's skeleton,
        // so a new weapon with other names needs them added there.
        for (const std::string& a : {p->idleAnimation, p->moveAnimation, p->hurtAnimation, std::string("dead"),
                                     std::string("in_trouble"), weapon->IdleAnimation(), weapon->AttackAnimation(),
                                     weapon->ReloadAnimation()})
            EXPECT_TRUE(p->skeleton->HasAnimation(a)) << character << " " << a;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        // Each captured line becomes a failure with its own text, so the report shows what was
        // logged and not just a count.
        for (const auto& l : log.lines()) ADD_FAILURE() << l.text;
    }
}

}  // namespace
}  // namespace game
