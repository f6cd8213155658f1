// Consumable items picked up in a world without a session (the host's rules
// run here and broadcasts run at once): each is used up whatever its effect
// does, and the effect is the item's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../player/PlayerTestSupport.h"
#include "creatures/BuffCreater.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/Log.h"
#include "frame/effects/Followers.h"
#include "loot/ConsumableItem.h"
#include "loot/PetItem.h"
#include "loot/WeaponBuffItem.h"

namespace game::player_test {
namespace {

// Each test hands an item straight to a player through OnLoot, with no collision or use button in
// between, then reads the result back from the player, the item and the log. Item<T>() prepares
// the pick-up on an inactive object and switches it on last, so its fields and neighbouring
// components are in place before it wakes. ShowsEffect searches the world for the pooled effect
// that trails the player. RelicTestBuff gives the relic test a buff of its own that can be built
// from text.
struct RelicTestBuff : Buff {
    explicit RelicTestBuff(int32_t v) : value(v) {}
    int32_t value;
};
// Registered during static initialisation, before a test runs, so that the text "RelicTestBuff(4)"
// can be resolved by name. The int32_t argument has to match the constructor's parameter, which
// receives the 4.
const BuffConstructor<RelicTestBuff, int32_t> regRelic("RelicTestBuff");

struct ConsumableTest : PlayerWorld {
    // An empty setup is skipped, and the item then keeps the defaults of its class. A test that
    // needs other components on the same object adds them in setup, while the object is still
    // inactive.
    template <class T>
    T* Item(const std::function<void(T&)>& setup = {}) {
        engine::GameObject* go = world.CreateGameObject("Item");
        go->SetActive(false);
        T* t = go->AddComponent<T>();
        if (setup) setup(*t);
        go->SetActive(true);
        return t;
    }
    // Whether a pooled effect of that name follows the player.
    bool ShowsEffect(PlayerObject& p, const std::string& fx) {
        // The name alone would not do: several rows of the heal test share one effect name, so the
        // target must also be this very player's Center. The name is matched as a substring, so
        // anything added around it does no harm.
        for (FollowTarget* f : world.FindObjectsOfType<FollowTarget>())
            if (f->target.get() == &p.Center().gameObject() && f->gameObject().name().find(fx) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(ConsumableTest, HealAndShieldAreUsedUpAndShowTheirEffectEvenWhenFull) {
    // The heal column is read for heal items only. Shield rows leave it 0, because the shield item
    // brings its own amount.
    struct Case {
        const char* what;
        bool shield;
        float hp, shieldBefore, heal;
        float hpAfter, shieldAfter;
        const char* fx;
    };
    // The cap shows in the second row: 5 + 2 would be 7, but health stops at 6. In the last row
    // the shield goes from 1 to 2, the single point a shield item restores.
    const std::vector<Case> cases = {
        {"heal at full health", false, 6, 0, 2, 6, 0, "FX_Healing"},
        {"heal capped at the maximum", false, 5, 0, 2, 6, 0, "FX_Healing"},
        {"heal below the maximum", false, 2, 0, 2, 4, 0, "FX_Healing"},
        {"shield at its maximum", true, 6, 3, 0, 6, 3, "FX_GetShield"},
        {"shield below its maximum", true, 6, 1, 0, 6, 2, "FX_GetShield"},
    };
    for (const Case& c : cases) {
        PlayerObject* p = Player({}, 6);
        p->SetCurrentHp(c.hp);
        p->SetCurrentShield(c.shieldBefore);
        // The two branches yield unrelated pointer types, so one is cast to the shared base and
        // the other then converts by itself.
        ConsumableItem* item = c.shield ? static_cast<ConsumableItem*>(Item<HealShieldItem>())
                                        : Item<HealItem>([&](HealItem& h) { h.healValue = c.heal; });
        // Using up the item and changing the player's values must happen within this call, as they
        // are checked before a frame runs. Only the effect is given a frame to appear.
        item->OnLoot(*p);
        EXPECT_FALSE(item->gameObject().activeSelf()) << c.what;
        EXPECT_FLOAT_EQ(p->CurrentHp(), c.hpAfter) << c.what;
        EXPECT_FLOAT_EQ(p->CurrentShield(), c.shieldAfter) << c.what;
        Frames(1);
        EXPECT_TRUE(ShowsEffect(*p, c.fx)) << c.what;
        // The next row starts with a new player, so this one is removed and a frame passes first.
        world.Destroy(&p->gameObject());
        Frames(1);
    }
}

TEST_F(ConsumableTest, HealAndShieldDescribeThemselvesWithTheirValue) {
    HealItem* candy = Item<HealItem>([](HealItem& h) {
        h.healValue = 2;
        h.infoTerm = "item_candy_info";
    });
    // Made without a setup, so the 1 in its text is the class's own default.
    HealShieldItem* battery = Item<HealShieldItem>();
    Frames(1);
    EXPECT_TRUE(candy->infoTerm.empty()) << "the description is the Info";
    EXPECT_EQ(candy->Info(), "Restores 2 health");
    EXPECT_EQ(battery->Info(), "Restores 1 shield");
}

TEST_F(ConsumableTest, StarsRaiseTheBaseStarOfTheWeaponInHandOneEach) {
    PlayerObject* p = Player();
    Weapon* held = Make<NormalRangedWeapon>();
    p->AddWeapon(held);
    ASSERT_EQ(held->InitalStarRate(), 0);
    // Read before the first star, so the test needs only a rise and stays independent of the
    // weapon's real numbers.
    const float damageAt0 = held->damage();
    Item<StarItem>()->OnLoot(*p);
    Item<StarItem>()->OnLoot(*p);
    EXPECT_EQ(held->InitalStarRate(), 2);
    EXPECT_GT(held->damage(), damageAt0) << "the damage follows the star";
}

TEST_F(ConsumableTest, AStarWithNoWeaponInHandChangesNothingAndIsStillUsedUp) {
    PlayerObject* p = Player();
    engine::LogCapture log;
    StarItem* star = Item<StarItem>();
    star->OnLoot(*p);
    EXPECT_FALSE(star->gameObject().activeSelf());
    EXPECT_TRUE(p->weaponList.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "StarItem"), 1);
}

TEST_F(ConsumableTest, TheSlotItemAddsOneCardSlotAndARelicItsBuffAndId) {
    PlayerObject* p = Player();
    const int slots = p->WeaponBuffCountMax();
    Item<AddBuffCountItem>()->OnLoot(*p);
    EXPECT_EQ(p->WeaponBuffCountMax(), slots + 1);

    // The id and the buff text travel separately: the text becomes a live buff on the player,
    // while the id is what the player's list of relics keeps.
    MonumentItem* relic = Item<MonumentItem>([](MonumentItem& m) {
        m.id = 3001;
        m.buff = "RelicTestBuff(4)";
    });
    relic->OnLoot(*p);
    EXPECT_FALSE(relic->gameObject().activeSelf());
    ASSERT_NE(p->GetBuff<RelicTestBuff>(), nullptr);
    EXPECT_EQ(p->GetBuff<RelicTestBuff>()->value, 4);
    EXPECT_EQ(p->MonumentList(), (std::vector<int>{3001}));
}

TEST_F(ConsumableTest, APetItemIdlesUntilTakenThenJoinsThePlayer) {
    PlayerObject* p = Player();
    engine::bt::BehaviorTree* tree = nullptr;
    // The tree is on the object before activation, so the item can switch it off as it wakes. The
    // pointer is kept outside the lambda to watch the same tree before and after the pick-up.
    PetItem* pet = Item<PetItem>([&](PetItem& item) {
        item.gameObject().AddComponent<engine::LookRenderer>();
        item.gameObject().AddComponent<CreatureObject>();
        tree = item.gameObject().AddComponent<engine::bt::BehaviorTree>();
    });
    EXPECT_FALSE(tree->enabled()) << "it idles while it lies as loot";
    pet->OnLoot(*p);
    EXPECT_TRUE(tree->enabled());
    ASSERT_EQ(p->petList.size(), 1u);
    // The list refers to the creature on the item's own object, which is why that object must stay
    // active.
    EXPECT_EQ(p->petList[0].get(), pet->GetComponent<CreatureObject>());
    EXPECT_TRUE(pet->gameObject().activeSelf()) << "a pet is not used up";
}

TEST_F(ConsumableTest, ACardItemWithoutACardClassIsStillUsedUp) {
    engine::LogCapture log;
    PlayerObject* p = Player();
    WeaponBuffItem* card = Item<WeaponBuffItem>();
    WeaponBuffDefine row;
    row.Key = "weaponBuff_test";
    row.ClassName = "WeaponBuffTest";
    card->Setup(row);
    // Setup leaves the card null when it cannot make the class, so OnLoot has to cope with a null
    // card and still use up the item.
    EXPECT_EQ(card->weaponBuff, nullptr);
    card->OnLoot(*p);
    EXPECT_FALSE(card->gameObject().activeSelf());
    // The capture began before Setup, so a warning from either call counts.
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "WeaponBuffItem"), 1);
}

}  // namespace
}  // namespace game::player_test
