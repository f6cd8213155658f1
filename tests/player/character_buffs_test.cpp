// The buffs of particular characters, the heart mode and the stored coins,
// on player creatures that stand in for the characters: the panda's damage
// and bamboo form, the glasses' second life, the hunter's copied pets, the
// dual-gun character's second gun and fire trail.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffSaveMoney.h"
#include "creatures/BuffSimpleHp.h"
#include "creatures/CharacterBuffs.h"
#include "creatures/CharacterPorts.h"
#include "damage/AreaDamage.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "support/TestPool.h"

namespace game::player_test {
namespace {

// Counts the changes of form and the ends of rage, so a test can tell one change from a repeated
// one.
struct FakePanda : PlayerObject, IPandaaCharacter {
    bool bamboo = false;
    int toBamboo = 0, toPandaa = 0, cancels = 0;
    // Empty until Rage is called, then the last cooldown given. This tells "never called" from a
    // cooldown of 0.
    std::optional<float> rage;
    bool IsBamboo() const override { return bamboo; }
    // As the real panda: a new form sends its health, which the damage buff hears.
    void TurnToBamboo() override {
        // A call in the form already held does nothing and is not counted, so toBamboo is the
        // number of real changes.
        if (bamboo) return;
        // The flag changes before the health is sent, because the listener asks IsBamboo while
        // handling that notice.
        bamboo = true;
        ++toBamboo;
        RpcHpInvoke(CurrentHp(), HpMax());
    }
    void TurnToPandaa() override {
        if (!bamboo) return;
        bamboo = false;
        ++toPandaa;
        RpcHpInvoke(CurrentHp(), HpMax());
    }
    void Rage(float coolDown) override { rage = coolDown; }
    void CancelRage() override { ++cancels; }
};

// Only counts the calls, so a test can check that the glasses were shown and dropped once.
struct FakeAlpha : PlayerObject, IAlphaCharacter {
    int shown = 0, dropped = 0;
    void RpcShowGlasses() override { ++shown; }
    void RpcDropGlasses() override { ++dropped; }
};

struct FakeHunter : PlayerObject, IHunterCharacter {
    std::vector<engine::GameObject*> pets;
    std::vector<engine::GameObject*> PetObjects() const override { return pets; }
};

struct FakeLily : PlayerObject, ILilyCharacter {
    // Null while no second weapon is set up, so a test can tell that SetupSecondWeapon was never
    // called.
    Weapon* second = nullptr;
    int resets = 0;
    void SetupSecondWeapon(Weapon& w) override { second = &w; }
    void ResetSecondWeapon() override {
        second = nullptr;
        ++resets;
    }
};

struct FakeFollow : engine::Component, IPetFollow {
    CreatureObject* master = nullptr;
    bool copy = false, putBack = false;
    void SetMaster(CreatureObject& m) override { master = &m; }
    void SetCopy() override { copy = true; }
    // Only sets a flag and leaves the object in the world, so a test can still read the copies
    // after they were put back.
    void PutBack() override { putBack = true; }
};

struct FakeRobot : engine::Component, IRobotHealth {
    float maxHp = 0, hp = 0;
    void SetRobotHp(float m, float c) override {
        maxHp = m;
        hp = c;
    }
};

struct FakeRider : PlayerObject {
    engine::GameObject* robot = nullptr;
    int robotNotices = 0;
    // Lets a test hand the rider any object as its robot. Null until one is set.
    engine::GameObject* RobotObject() const override { return robot; }
    void RobotHpChangedInvoke() override { ++robotNotices; }
};

// Stands in for the robot talent, known to the heart mode only by its name.
struct FakeRobotTalent : ResidentBuff {};
const BuffConstructor<FakeRobotTalent> regFakeTalent("TalentRobotAddHp");

struct CharacterBuffsTest : PlayerWorld {
    engine::LogCapture quiet;  // the player's missing HUD pieces

    // Builds a buff from its saved text, as a spawn or a reload does, and shares it so the test
    // can keep it after adding it. An unknown text fails the test but still returns null, so a
    // caller that reads the buff should check first.
    std::shared_ptr<Buff> Text(const std::string& text) {
        std::unique_ptr<Buff> b = BuffCreater::GetBuff<Buff>(text);
        EXPECT_NE(b, nullptr) << text;
        return std::shared_ptr<Buff>(std::move(b));
    }
    // The player gets the gun at once. The pointer stays usable after the player drops the gun,
    // which the panda test relies on.
    NormalRangedWeapon* Gun(PlayerObject& p) {
        auto* g = Make<NormalRangedWeapon>([](NormalRangedWeapon& w) { w.gameObject().AddComponent<engine::LookRenderer>(); });
        p.AddWeapon(g);
        return g;
    }
};

TEST_F(CharacterBuffsTest, ThePandasBonusFollowsItsHealthAndFormOnEveryWeapon) {
    auto* panda = Player<FakePanda>({}, 40);
    panda->SetCurrentShield(0);
    NormalRangedWeapon* a = Gun(*panda);
    NormalRangedWeapon* b = Gun(*panda);
    // Read before the buff goes on, so the bonuses below are differences and do not depend on the
    // gun's own multiple.
    const float base = a->damageMultiple;
    const size_t listeners = panda->OnHPChanged.size();
    // 10 of 40 is the edge of the range, and the bonus of 0.5 expected below shows that the edge
    // still counts as low health.
    panda->SetCurrentHp(10);  // a ratio of exactly 0.25
    panda->AddBuff(Text("BuffAddDamageWithHpRatio()"));
    auto bonus = [&](Weapon* w) { return w->damageMultiple - base; };
    EXPECT_FLOAT_EQ(bonus(a), 0.5f);
    EXPECT_FLOAT_EQ(bonus(b), 0.5f);
    EXPECT_FLOAT_EQ(panda->DamageMultiple(), 1.5f);

    // 11 of 40 is 0.275, just above a quarter, so one point of healing must take the bonus off
    // both guns and the creature.
    panda->HealHp(1);
    EXPECT_FLOAT_EQ(bonus(a), 0);
    EXPECT_FLOAT_EQ(panda->DamageMultiple(), 1);

    // The panda turns, its health notice goes out, and the damage buff answers with the bamboo
    // bonus of 1 although health is still above a quarter.
    panda->AddBuff(Text("BuffBamboo()"));
    EXPECT_FLOAT_EQ(bonus(a), 1);
    EXPECT_FLOAT_EQ(bonus(b), 1);
    EXPECT_FLOAT_EQ(panda->DamageMultiple(), 2);

    // The third weapon replaces the one in hand, which is dropped.
    NormalRangedWeapon* c = Gun(*panda);
    EXPECT_FLOAT_EQ(bonus(c), 1) << "a weapon taken up gets the bonus";
    // Which gun was in hand is not assumed: each is looked up in the weapon list, and the expected
    // bonus follows from that.
    for (Weapon* w : {a, b}) {
        const bool held = std::any_of(panda->weaponList.begin(), panda->weaponList.end(),
                                      [w](auto& r) { return r.get() == w; });
        EXPECT_FLOAT_EQ(bonus(w), held ? 1 : 0) << "a dropped weapon loses it";
    }

    // Taken off while the bamboo form is still on, so the buff has to return its present bonus of
    // 1, not the 0.5 it began with.
    panda->RemoveBuff<BuffAddDamageWithHpRatio>();
    for (const auto& w : panda->weaponList) EXPECT_FLOAT_EQ(w->damageMultiple, base);
    EXPECT_FLOAT_EQ(panda->DamageMultiple(), 1);
    // The count is back to what it was before the buff. A connection left behind would call into a
    // buff that is gone.
    EXPECT_EQ(panda->OnHPChanged.size(), listeners) << "the health notice is heard no more";
}

TEST_F(CharacterBuffsTest, TheGlassesPreventOneDeathAndOnlyOnTheGlassesCharacter) {
    // The spawn buff is named in the setup callback, so the player already wears the glasses when
    // Player returns.
    auto* alpha = Player<FakeAlpha>({}, 30, [](PlayerObject& p) { p.spawnBuff = "BuffAlphaGlasses"; });
    // With no shield the hit of 100 goes straight to the 30 health and is sure to be deadly.
    alpha->SetCurrentShield(0);
    EXPECT_EQ(alpha->shown, 1);
    ASSERT_TRUE(alpha->ContainBuff<BuffAlphaGlasses>()) << "the spawn buff's text builds";
    alpha->OnDamage(Hit(100));
    EXPECT_TRUE(alpha->IsAlive());
    EXPECT_EQ(alpha->CurrentHp(), 21) << "1 from the dying step and 20";
    EXPECT_EQ(alpha->dropped, 1);
    EXPECT_FALSE(alpha->ContainBuff<BuffAlphaGlasses>());
    // Without the wait the second hit could fall into the time after the first in which hits do
    // not count, and the player would survive for the wrong reason.
    Frames(100);  // past the blinking after a hit
    alpha->OnDamage(Hit(100));
    EXPECT_FALSE(alpha->IsAlive());

    // Drops what the first player logged, so the counts below cover only the ordinary player.
    quiet.Clear();
    PlayerObject* common = Player({}, 6, [](PlayerObject& p) { p.spawnBuff = "BuffAlphaGlasses"; });
    EXPECT_FALSE(common->ContainBuff<BuffAlphaGlasses>());
    EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0) << "refused without a word";
    EXPECT_EQ(quiet.Count("BuffAlphaGlasses"), 0);
}

TEST_F(CharacterBuffsTest, KongfuAndBambooTurnOnlyThePandaAndGiveBackWhatTheyTook) {
    auto* panda = Player<FakePanda>();
    const float speed = panda->moveSpeedInitial;
    panda->AddBuff(Text("BuffPandaaKongfu(2,5,0.2)"));
    // The second use joins the first: the speed rises by 2 and not by 4, and the rage is cancelled
    // once at the end.
    panda->AddBuff(Text("BuffPandaaKongfu(2,5,0.2)"));  // merges
    EXPECT_FLOAT_EQ(panda->moveSpeedInitial, speed + 2);
    // Checked first, because reading an empty optional is undefined.
    ASSERT_TRUE(panda->rage);
    EXPECT_FLOAT_EQ(*panda->rage, 0.2f);
    // The 5 seconds at 60 frames each, and two frames to spare for the end to be handled.
    Frames(5 * 60 + 2);
    EXPECT_FALSE(panda->ContainBuff<BuffPandaaKongfu>());
    EXPECT_FLOAT_EQ(panda->moveSpeedInitial, speed);
    EXPECT_EQ(panda->cancels, 1);

    PlayerObject* common = Player();
    const float commonSpeed = common->moveSpeedInitial;
    // A player that is not a panda refuses the buff, so its speed must not change even for a
    // moment that would need undoing.
    common->AddBuff(Text("BuffPandaaKongfu(2,5,0.2)"));
    EXPECT_FALSE(common->ContainBuff<BuffPandaaKongfu>());
    EXPECT_FLOAT_EQ(common->moveSpeedInitial, commonSpeed);
    common->AddBuff(Text("BuffBamboo()"));
    common->RemoveBuff<BuffBamboo>();  // held by nobody's bamboo form: nothing to undo

    // Removing the buff has to turn the panda back, so each direction is counted once.
    panda->AddBuff(Text("BuffBamboo()"));
    panda->RemoveBuff<BuffBamboo>();
    EXPECT_EQ(panda->toBamboo, 1);
    EXPECT_EQ(panda->toPandaa, 1);
}

TEST_F(CharacterBuffsTest, HeartsMoveOneStepWhateverTheChange) {
    struct Case {
        const char* what;
        // Out of a maximum of 10. Full health becomes 5 of 5 hearts, and 1 of 10 becomes one
        // heart.
        float hpBefore;  // set before the hearts
        std::function<void(PlayerObject&)> act;
        float hp, hpMax, shield;
    };
    // The amounts do not map one to one onto hearts. Any hit costs one, a heal of 10 gives two
    // where a heal of 3 gives one, and a shield set from 0 to 3 moves to 1. A raised maximum adds
    // one heart to both the maximum and the current health, 5 to 6.
    const Case cases[] = {
        {"a hit of 7 costs one heart", 10, [](PlayerObject& p) { p.OnDamage(Hit(7)); }, 4, 5, 0},
        {"a heal of 10 gives two", 1, [](PlayerObject& p) { p.HealHp(10); }, 3, 5, 0},
        {"a heal of 3 gives one", 1, [](PlayerObject& p) { p.HealHp(3); }, 2, 5, 0},
        {"maximum +2 gives one heart", 10, [](PlayerObject& p) { p.MaxHPChange(2); }, 6, 6, 0},
        {"the shield moves in steps", 10, [](PlayerObject& p) { p.SetCurrentShield(3); }, 5, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player for each case, since the hearts change its maximum health for good.
        PlayerObject* p = Player({}, 10);
        p->SetCurrentShield(0);
        // Must come before the buff, which turns the health it finds into hearts.
        p->SetCurrentHp(c.hpBefore);
        std::vector<HpUIMode> modes;
        // Connected before the buff goes on, so the switch to hearts is heard.
        p->OnHpUIModeChanged.Connect([&](HpUIMode m) { modes.push_back(m); });
        p->AddBuff(Text("BuffSimpleHp(5)"));
        EXPECT_EQ(p->HpMax(), 5);
        ASSERT_FALSE(modes.empty());
        EXPECT_EQ(modes.back(), HpUIMode::Heart);
        c.act(*p);
        EXPECT_EQ(p->CurrentHp(), c.hp);
        EXPECT_EQ(p->HpMax(), c.hpMax);
        EXPECT_EQ(p->CurrentShield(), c.shield);
        // Forgets the earlier notices, so the check below proves that the refresh sends one notice
        // and that it says hearts.
        modes.clear();
        p->UpdateUIView();
        EXPECT_EQ(modes, std::vector<HpUIMode>{HpUIMode::Heart}) << "the HUD's refresh keeps the hearts";
    }

    // The contrast: the same refresh without the buff reports the normal mode.
    PlayerObject* plain = Player();
    std::vector<HpUIMode> modes;
    plain->OnHpUIModeChanged.Connect([&](HpUIMode m) { modes.push_back(m); });
    plain->UpdateUIView();
    EXPECT_EQ(modes, std::vector<HpUIMode>{HpUIMode::Normal});
}

TEST_F(CharacterBuffsTest, ARiddenRobotGetsOneHeartOrTwoWithTheTalent) {
    for (bool talent : {false, true}) {
        auto* rider = Player<FakeRider>();
        engine::GameObject* robotGo = world.CreateGameObject("Robot");
        auto* robot = robotGo->AddComponent<FakeRobot>();
        rider->robot = robotGo;
        // The robot, the driver flag and the talent are all in place before the heart buff, which
        // is expected to set the robot's health as it goes on.
        rider->isRobotDriver = true;
        if (talent) rider->AddBuff(Text("TalentRobotAddHp()"));
        rider->AddBuff(Text("BuffSimpleHp(3)"));
        // The robot's hearts do not follow the 3 given to the rider: one without the talent, two
        // with it, and it starts full.
        EXPECT_EQ(robot->maxHp, talent ? 2 : 1);
        EXPECT_EQ(robot->hp, talent ? 2 : 1);
        EXPECT_EQ(rider->robotNotices, 1);
    }
}

TEST_F(CharacterBuffsTest, StoredCoinsAddUpAndSpillInOneDropAtDeath) {
    std::vector<CoinDropEvent> drops;
    struct Listener {
        std::vector<CoinDropEvent>* out;
        void OnCoin(CoinDropEvent& e) { out->push_back(e); }
    } listener{&drops};
    // Declared after the listener and so ended before it. The dispatcher is shared by the whole
    // process and must not keep a pointer to a dead local.
    EventDispatcher::Subscription sub = EventDispatcher::Instance().AddListener(&listener, &Listener::OnCoin);
    // The first run stores 40 and 70, so one drop of 110 is expected, not marked as alone. The
    // second stores 40 and expects a drop marked as alone.
    for (auto [coins, alone] : {std::pair{std::vector{40, 70}, false}, std::pair{std::vector{40}, true}}) {
        drops.clear();
        PlayerObject* p = Player({}, 2);
        // No shield and 2 health, so the hit of 10 below is sure to kill and set off the drop.
        p->SetCurrentShield(0);
        for (int c : coins) p->AddBuff(Text("BuffSaveMoney(" + std::to_string(c) + ")"));
        EXPECT_EQ(p->buffList.size(), 1u) << "one buff holds them all";
        p->OnDamage(Hit(10));
        // One event for the whole sum, not one for each time coins were added. Asserted because
        // the next lines read the first entry.
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].amount, coins.size() == 2 ? 110 : 40);
        EXPECT_TRUE(drops[0].isDropFromPlayer);
        EXPECT_EQ(drops[0].isDropAlone, alone);
        EXPECT_FALSE(p->ContainBuff<BuffSaveMoney>());
    }
}

struct HunterTest : CharacterBuffsTest {
    FakeHunter* hunter = nullptr;
    HunterTest() {
        // The creature's key equals the template's name, so a copy can be made from what the pet
        // itself carries.
        world.templates().Register("TestPet", [](engine::GameObject& go) {
            go.AddComponent<engine::LookRenderer>();
            go.AddComponent<CreatureObject>()->key = "TestPet";
            go.AddComponent<FakeFollow>();
        });
        hunter = Player<FakeHunter>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* pet = world.Instantiate(*world.FindTemplate("TestPet"));
            hunter->pets.push_back(pet);
        }
    }
    // The hunter's own pets come from the same template and also have a FakeFollow. The copy flag
    // is what tells them apart.
    std::vector<FakeFollow*> Copies() {
        std::vector<FakeFollow*> out;
        for (FakeFollow* f : world.FindObjectsOfType<FakeFollow>(true))
            if (f->copy) out.push_back(f);
        return out;
    }
};

TEST_F(HunterTest, EachUseCopiesEveryPetAndPutsBackOnlyItsOwn) {
    auto first = Text("BuffCopyPet(10)");
    auto second = Text("BuffCopyPet(10)");
    hunter->AddBuff(first);
    hunter->AddBuff(second);
    EXPECT_EQ(hunter->buffList.size(), 2u) << "two uses are two buffs";
    EXPECT_TRUE(Copies().empty()) << "the copies come 0.2 s later";
    // 15 frames are 0.25 s, just past the delay.
    Frames(15);
    std::vector<FakeFollow*> copies = Copies();
    // Two uses times two pets. The second use must not copy the first one's copies, which would
    // give more than four.
    ASSERT_EQ(copies.size(), 4u);
    for (FakeFollow* f : copies) {
        EXPECT_EQ(f->master, hunter);
        const float away = engine::Vector3::Distance(f->transform().position(), hunter->transform().position());
        // The copies stand at one of two distances from the hunter, 2 or 3 units, and either is
        // accepted for any copy.
        EXPECT_TRUE(std::abs(away - 2) < 1e-3f || std::abs(away - 3) < 1e-3f) << away;
        EXPECT_FLOAT_EQ(f->GetComponent<CreatureObject>()->DamageMultiple(), 1);
    }
    hunter->RemoveBuff(first);
    int putBack = 0;
    for (FakeFollow* f : copies) putBack += f->putBack;
    EXPECT_EQ(putBack, 2) << "the first use's pair only";
    hunter->RemoveBuff(second);
    // Counted anew over all four, so the first pair is included again and the total must be 4.
    putBack = 0;
    for (FakeFollow* f : copies) putBack += f->putBack;
    EXPECT_EQ(putBack, 4);

    auto pending = Text("BuffCopyPet(10)");
    hunter->AddBuff(pending);
    // 3 frames are 0.05 s, so the buff goes while its copies are still waiting.
    Frames(3);
    hunter->RemoveBuff(pending);
    Frames(30);
    EXPECT_EQ(Copies().size(), 4u) << "a copy still waiting is never made";

    PlayerObject* common = Player();
    common->AddBuff(Text("BuffCopyPet(10)"));
    EXPECT_TRUE(common->buffList.empty());
}

TEST_F(CharacterBuffsTest, TheSecondGunLeavesAPoolEveryDistanceWalked) {
    testing_support::MakeTestPool(world, {{"FlamePoolPlayer", "Damage/FlamePoolPlayer"}}, {});
    // With two guns there is a second weapon to set up. With one there is none, yet the trail of
    // pools must still appear.
    for (int guns : {2, 1}) {
        SCOPED_TRACE(guns);
        auto* lily = Player<FakeLily>({0, 0, 0});
        std::vector<NormalRangedWeapon*> held;
        for (int i = 0; i < guns; ++i) held.push_back(Gun(*lily));
        // Counted before the walk and subtracted afterwards, so pools from the earlier round
        // cannot distort the result.
        const size_t poolsBefore = world.FindObjectsOfType<PeriodDamage>().size();
        lily->AddBuff(Text("SecondGunBuff(30,3)"));
        // The second gun is the one at index 1 of the weapon list, whichever of the two is in
        // hand.
        EXPECT_EQ(lily->second, guns == 2 ? static_cast<Weapon*>(lily->weaponList[1].get()) : nullptr);
        for (int step = 1; step <= 100; ++step) {
            // Walks 0.1 units a frame, so the distance is reached in small steps as in play. One
            // jump of 10 units would not show that the buff adds the steps up.
            lily->transform().SetPosition({0.1f * float(step), 0, 0});
            Frames(1);
        }
        std::vector<PeriodDamage*> pools = world.FindObjectsOfType<PeriodDamage>();
        // 10 divided by 3 is 3.33, so pools fall due at about 3, 6 and 9 units, and the last unit
        // leaves none.
        ASSERT_EQ(pools.size() - poolsBefore, 3u) << "10 units with distance 3";
        for (PeriodDamage* pool : pools) {
            EXPECT_EQ(pool->GetFaction(), Faction::Player);
            EXPECT_EQ(pool->damage, 10);
        }
        lily->RemoveBuff<SecondGunBuff>();
        // With one gun nothing was set up, so ResetSecondWeapon must not be called either.
        EXPECT_EQ(lily->resets, guns == 2 ? 1 : 0) << "only a second gun set up is undone";
        Frames(4 * 60);  // the pools burn out
    }
    PlayerObject* common = Player();
    common->AddBuff(Text("SecondGunBuff(30,3)"));
    EXPECT_TRUE(common->buffList.empty());
}

TEST_F(CharacterBuffsTest, TheTextFormsReadTheirArgumentsAndWriteNone) {
    struct Case {
        const char* text;
        const char* written;
    };
    // These kinds write their name with empty brackets whatever they were built with. The second
    // row shows that a bare name without brackets is read as well.
    const Case cases[] = {
        {"BuffAddDamageWithHpRatio()", "BuffAddDamageWithHpRatio()"},
        {"BuffAlphaGlasses", "BuffAlphaGlasses()"},
        {"BuffBamboo()", "BuffBamboo()"},
        {"BuffPandaaKongfu(2,5,0.2)", "BuffPandaaKongfu()"},
        {"BuffCopyPet(8)", "BuffCopyPet()"},
        {"SecondGunBuff(6,3)", "SecondGunBuff()"},
        {"BuffSimpleHp(3)", "BuffSimpleHp()"},
        {"BuffSaveMoney(1)", "BuffSaveMoney()"},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Buff> b = Text(c.text);
        // Text has already reported a failure if it returned null. This check only keeps the loop
        // going to the next case.
        if (b) {
            EXPECT_EQ(b->Serialize().get<std::string>(), c.written);
        }
    }
    // The written form carries no arguments, so the values read from the text are checked on the
    // fields of the rebuilt buffs.
    auto kongfu = std::dynamic_pointer_cast<BuffPandaaKongfu>(Text("BuffPandaaKongfu(2,5,0.2)"));
    ASSERT_TRUE(kongfu);
    EXPECT_FLOAT_EQ(kongfu->addSpeed, 2);
    EXPECT_FLOAT_EQ(kongfu->duration, 5);
    EXPECT_FLOAT_EQ(kongfu->attackCoolDown, 0.2f);
    auto gun = std::dynamic_pointer_cast<SecondGunBuff>(Text("SecondGunBuff(6,3)"));
    ASSERT_TRUE(gun);
    EXPECT_FLOAT_EQ(gun->distance, 3);
    EXPECT_EQ(std::dynamic_pointer_cast<BuffSimpleHp>(Text("BuffSimpleHp(3)"))->maxHp, 3);
    EXPECT_EQ(std::dynamic_pointer_cast<BuffSaveMoney>(Text("BuffSaveMoney(7)"))->coin, 7);
    // Built from the same text, the two still differ in ID, which lets a hunter hold both uses
    // side by side.
    EXPECT_NE(Text("BuffCopyPet(8)")->ID, Text("BuffCopyPet(8)")->ID) << "each use keeps its own copies";
}

TEST_F(CharacterBuffsTest, APandaSavedInBambooFormIsBambooOnceAfterTheReload) {
    auto* saved = Player<FakePanda>({}, 40);
    Gun(*saved);
    saved->AddBuff(Text("BuffAddDamageWithHpRatio()"));
    saved->AddBuff(Text("BuffBamboo()"));
    const std::vector<std::string> texts = saved->ResidentBuffTexts();
    // The order matters as much as the texts: the damage buff comes first and is already listening
    // when the bamboo buff turns the panda.
    EXPECT_EQ(texts, (std::vector<std::string>{"BuffAddDamageWithHpRatio()", "BuffBamboo()"}));

    // Counts the turns since the creature was made, so the caller passes the total expected so
    // far.
    auto check = [&](FakePanda& p, int toBamboo) {
        EXPECT_TRUE(p.bamboo);
        EXPECT_EQ(p.toBamboo, toBamboo);
        // The base 1 and the bamboo bonus of 1. A bonus added both by the reload and by the change
        // of form would give 3.
        EXPECT_FLOAT_EQ(p.DamageMultiple(), 2) << "the bamboo bonus once";
        EXPECT_EQ(p.buffList.size(), 2u);
    };
    // The same creature reloaded, and a new one rebuilt from the save.
    saved->RemoveResidentBuffs();
    // Taking the buffs off must undo the form and the bonus, or the reload would start from a
    // panda that is already bamboo.
    EXPECT_EQ(saved->toPandaa, 1);
    EXPECT_FLOAT_EQ(saved->DamageMultiple(), 1);
    for (const std::string& t : texts) EXPECT_TRUE(saved->AddBuffText(t));
    // Two turns: one from the first time the buff was added and one from the reload.
    check(*saved, 2);

    // Starts in panda form with no buffs, so the texts alone must bring back the form, with a
    // single turn.
    auto* rebuilt = Player<FakePanda>({}, 40);
    for (const std::string& t : texts) EXPECT_TRUE(rebuilt->AddBuffText(t));
    check(*rebuilt, 1);
}

// Checks the real content instead of a test world: each name must lead to a pool entry, and that
// entry's prefab to a template.
TEST(CharacterBuffsContent, EveryEffectTheseKindsNameHasAPoolEntryAndATemplate) {
    // Must come before the load below, which reads the registration from these paths.
    engine::BuildPaths::UseDefaultResourcePaths();
    const PoolRegistration r = PoolRegistration::Load();
    // Returns a pointer into the given list, so the registration has to stay alive while the
    // result is used. A missing key gives null.
    auto find = [](const std::vector<PoolObject>& list, std::string_view key) -> const PoolObject* {
        for (const PoolObject& p : list)
            if (p.key == key) return &p;
        return nullptr;
    };
    for (const char* key : {BuffAddDamageWithHpRatio::kFX, BuffCopyPet::kShowFX, BuffCopyPet::kHideFX}) {
        const PoolObject* entry = find(r.fxPool, key);
        // Asserted because the next line reads the entry. The key is printed to show which effect
        // is missing.
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_NE(engine::TemplateRegistry::FindShared(entry->prefab), nullptr) << key;
    }
    // The flame pool is looked up in the damage list, not the effects list, since it deals damage.
    const PoolObject* pool = find(r.damagePool, SecondGunBuff::kFlamePool);
    ASSERT_NE(pool, nullptr);
    EXPECT_NE(engine::TemplateRegistry::FindShared(pool->prefab), nullptr);
}

}  // namespace
}  // namespace game::player_test
