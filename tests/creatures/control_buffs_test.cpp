// The buffs that take control from a creature: freezes that build up into
// ice, slows that give back exactly what they took, stuns with a cool-down,
// stops, enchantment, the slow after hurts and the caught states of players.

#include <set>

#include "CreatureTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffEnchant.h"
#include "creatures/BuffQTE.h"
#include "creatures/BuffSpeed.h"
#include "creatures/BuffStun.h"
#include "creatures/BuffStunByMelee.h"
#include "creatures/ChangeCreatureSpeed.h"
#include "creatures/DamagePorts.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "frame/pool/PoolManager.h"

namespace game::creaturetest {
namespace {

// Its one difference from a plain creature is the boss answer, so whatever it refuses in the table
// of holders further down is refused because of that answer.
struct StubBoss : CreatureObject {
    bool IsBoss() const override { return true; }
};
struct StubLeader : CreatureObject {
    bool IsLeader() const override { return true; }
};
// A player creature as the speed floor sees it.
struct StubPlayer : CreatureObject {
    bool IsPlayer() const override { return true; }
};

// The struggle presses of a player's controller, and what was asked of it.
struct Pad : engine::Component, ICreatureController {
    // Every catch that is accepted has to raise one count and every release the other, so equal
    // counts mean the controller was not left blocked.
    int blocks = 0, unblocks = 0;
    engine::Signal<> presses;
    bool IsDisableValue() const override { return false; }
    void RpcBlock() override { ++blocks; }
    void RpcUnBlock() override { ++unblocks; }
    // Hands out the address of the signal itself, so a catching buff listens on this very object.
    // A test plays the struggle by raising the signal, and reads its size to see whether the buff
    // has let go of it.
    engine::Signal<>* OnBlockActionSignal() override { return &presses; }
};

struct Berry : engine::Component, IBlueberry {
    // Tests switch this by hand to play the death of the berry. The buff notices on a later frame,
    // so a frame has to run before the result is checked.
    bool alive = true;
    int drops = 0;
    bool IsBerryAlive() const override { return alive; }
    void Drop() override { ++drops; }
};

struct Snare : engine::Component, IBindingTrap {
    int traps = 0, deaths = 0;
    // False stands for a trap that still exists but has been switched off, which is a different
    // ending from a destroyed one; both are tried.
    bool active = true;
    void Trap() override { ++traps; }
    void Dead() override { ++deaths; }
    // The pull goes towards this point, so placing the trap's object sets where the catch is
    // drawn.
    engine::Vector3 BindingPos() const override { return transform().position(); }
    bool IsTrapActive() const override { return active; }
};

// An emitter or a damage object the creature carries.
struct Shot : engine::Component, IFactionChangeable {
    Faction faction = Faction::Monster;
    void SetFaction(Faction f) override { faction = f; }
};

// The slow immunity is another family's kind; a world without it gets one by its name.
struct SlowImmunity : Buff {
    SlowImmunity() { isUnique = true; }
};
std::shared_ptr<Buff> SlowImmune() {
    if (!BuffCreater::IsRegistered("BuffImmuneSlow")) static BuffConstructor<SlowImmunity> reg("BuffImmuneSlow");
    return std::shared_ptr<Buff>(BuffCreater::GetBuff<Buff>("BuffImmuneSlow()"));
}

// Builds a buff from its text form and takes it into a shared pointer. Text that builds nothing
// gives an empty pointer, which callers compare with nullptr before they use it.
std::shared_ptr<Buff> FromText(const std::string& text) { return std::shared_ptr<Buff>(BuffCreater::GetBuff<Buff>(text)); }

class ControlBuffsTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        // Every effect key gets the same empty-looking template, because the tests tell effects
        // apart by object name and not by content.
        std::vector<PoolObject> fx;
        for (const char* key : kEffects) fx.push_back({key, "Test/FX"});
        Pools(fx);
    }

    // The renderer and the optional pad are on the object before the creature is added, and the
    // faction is set before Init, so Init runs on a finished set-up. The default faction is
    // Monster, which the refusal test relies on when it checks that a creature is unchanged.
    template <class C = CreatureObject>
    C* Make(Faction faction = Faction::Monster, bool pad = false, engine::Vector2 at = {}) {
        engine::GameObject* go = world.CreateGameObject("Creature");
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::LookRenderer>();
        if (pad) go->AddComponent<Pad>();
        auto* c = go->AddComponent<C>();
        c->SetFaction(faction);
        c->Init();
        return c;
    }
    // Collects the names of the effects the creature still shows and skips references that have
    // gone empty. As a set it hides duplicates: two effects of one name look like one, so equality
    // proves which effects are shown, not how many.
    static std::set<std::string> Effects(const CreatureObject& c) {
        std::set<std::string> out;
        for (const auto& fx : c.fxs)
            if (fx) out.insert(fx->name());
        return out;
    }
    // Runs eight frames per second of game time. A step of 0.125 is exact in binary, so the steps
    // add up without rounding error and buffs can be checked on the exact tick they end. The 0.5
    // rounds to the nearest count: 1.25 s gives int(10.5), so 10 frames.
    void Seconds(float s) {
        for (int i = 0; i < int(s * 8 + 0.5f); ++i) Frame(0.125);
    }

    // The effects these tests can get from the pool. The content test at the end of the file
    // repeats the same seven keys, so an effect added for a new kind belongs in both lists.
    static constexpr const char* kEffects[] = {"FX_Vertigo", "FX_SpeedDown_Cold", "FX_Frozon", "FX_SpeedDown",
                                               "FX_Stop",    "FX_Enchant",        "IconQTE"};
};

TEST_F(ControlBuffsTest, FreezesBuildUpToIceOnlyOnAMergeAndGiveEverythingBack) {
    CreatureObject* m = Make();
    struct Step {
        float percent;
        bool frozen;
        const char* effect;
    };
    // -60 gives 40 %; a second -60 applies only -40, stands it still and freezes it; a third changes nothing.
    for (const Step& s : {Step{40, false, "FX_SpeedDown_Cold"}, Step{0, true, "FX_Frozon"}, Step{0, true, "FX_Frozon"}}) {
        // A new buff object is added each time, but after the first it merges into the one already
        // held, and that merge is what can turn the cold into ice.
        m->AddBuff(FromText("BuffFreeze(-60,5)"));
        SCOPED_TRACE(s.percent);
        EXPECT_EQ(m->moveSpeedPercent.Get(), s.percent);
        EXPECT_EQ(m->IsStun(), s.frozen);
        EXPECT_EQ(Effects(*m), std::set<std::string>{s.effect});
    }
    auto* freeze = m->GetBuff<BuffFreeze>();
    ASSERT_NE(freeze, nullptr);
    // The merged buff remembers what was really taken: -60, then -40, then 0, which makes -100.
    // Had it summed the requests it would hold -180, and removing it would lift the speed to 180
    // instead of 100.
    EXPECT_EQ(freeze->changePercent, -100);
    m->RemoveBuff(freeze);
    EXPECT_EQ(m->moveSpeedPercent.Get(), 100);
    EXPECT_FALSE(m->IsStun()) << "the key BuffFreeze0 is released";
    EXPECT_TRUE(Effects(*m).empty());

    // A single freeze that reaches 0 % stands the creature still without the ice.
    m->AddBuff(FromText("BuffFreeze(-100,5)"));
    EXPECT_EQ(m->moveSpeedPercent.Get(), 0);
    EXPECT_FALSE(m->IsStun());
}

// A slow asks for 40 points. From 100 that leaves 60; from 50 it would leave 10, but a player
// stops at 30, so 20 points are taken.
TEST_F(ControlBuffsTest, APlayersSlowsStopAtItsFloorAndGiveBackOnlyWhatTheyTook) {
    StubPlayer* hero = Make<StubPlayer>(Faction::Player);
    hero->AddBuff(FromText("BuffSlowDown(3)"));
    hero->AddBuff(FromText("BuffSlowDown(5)"));
    ASSERT_EQ(hero->buffList.size(), 1u) << "the second merged";
    // Still 60 after two slows: the merge takes the longer time and does not slow a second time.
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 60);
    EXPECT_EQ(hero->buffList.front()->duration, 5) << "the longer duration";
    hero->ClearBuff();
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 100);

    // This change comes from outside any buff, so it has to survive the end of the slow.
    hero->ChangeMoveSpeed(-50);
    hero->AddBuff(FromText("BuffSlowDown(3)"));
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 30);
    Seconds(3);
    EXPECT_TRUE(hero->buffList.empty());
    // 30 plus the 20 really taken is 50. Giving back the full 40 would leave the player at 70,
    // faster than before the slow.
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 50);
}

TEST_F(ControlBuffsTest, AStunEndsOnTheTickThatReachesItsTimeAndItsCoolDownKeepsAnotherOff) {
    CreatureObject* m = Make();
    m->AddBuff(FromText("BuffStun(1,0)"));
    auto* stun = m->GetBuff<BuffStun>();
    ASSERT_NE(stun, nullptr);
    EXPECT_EQ(stun->Key(), "BuffStun0");
    EXPECT_TRUE(m->IsStun());
    EXPECT_EQ(Effects(*m), std::set<std::string>{"FX_Vertigo"});
    // Seven frames make 0.875 s, just short of the one second of stun; the eighth reaches 1.0
    // exactly and ends it on that tick.
    for (int i = 0; i < 7; ++i) Frame(0.125);
    EXPECT_TRUE(m->IsStun());
    Frame(0.125);
    EXPECT_FALSE(m->IsStun());
    EXPECT_TRUE(m->buffList.empty());
    EXPECT_TRUE(Effects(*m).empty());

    // The arguments are the stun time and the cool-down, and the buff lives for their sum. The
    // stun ends at 0.5 s but the buff stays until 2.5 s, so the check at 1 s falls between the
    // two.
    m->AddBuff(FromText("BuffStun(0.5,2)"));
    Seconds(1);
    ASSERT_FALSE(m->IsStun()) << "in the cool-down";
    // The held buff is still cooling down, so the new one merges into it and its own second of
    // stun is not applied.
    m->AddBuff(FromText("BuffStun(1,0)"));
    EXPECT_FALSE(m->IsStun()) << "only the cool-down window restarts";
    EXPECT_EQ(m->buffList.size(), 1u);

    // A card's stun and a swing's stun are held apart.
    m->AddBuff(std::make_shared<BuffStunByMelee>(1, 0));
    // The swing's kind does not merge into the card's, so its stun lands although the other is
    // still in its cool-down, and the list grows to two.
    EXPECT_TRUE(m->IsStun());
    EXPECT_EQ(m->buffList.size(), 2u);
}

TEST_F(ControlBuffsTest, BossesLeadersTheUnhurtableAndTheSlowImmuneRefuseWhatTheyShould) {
    struct Holder {
        const char* what;
        std::function<CreatureObject*()> make;
    };
    // Each entry is a factory, because every pairing of kind and holder needs a new creature; a
    // shared one would carry the effects of the kind tried before it.
    const Holder holders[] = {
        {"boss", [&] { return Make<StubBoss>(); }},
        {"leader", [&] { return Make<StubLeader>(); }},
        {"damage-immune",
         [&] {
             CreatureObject* c = Make();
             c->SetCanNotBeHurt("test");
             return c;
         }},
        {"slow-immune",
         [&] {
             CreatureObject* c = Make();
             c->AddBuff(SlowImmune());
             return c;
         }},
    };
    struct Kind {
        const char* text;
        // The columns follow the order of the holders array and are read with the same index, so a
        // change to one has to be made in the other. Damage immunity keeps off the stuns, the stop
        // and the enchantment but not the two slows; slow immunity does the opposite.
        bool refusedBy[4];  // boss, leader, damage-immune, slow-immune
    };
    const Kind kinds[] = {
        {"BuffStun(1,0)", {true, true, true, false}},        {"BuffStunByMelee(1,0)", {true, true, true, false}},
        {"BuffStop(1)", {true, true, true, false}},          {"BuffEnchant(1,0)", {true, true, true, false}},
        {"BuffFreeze(-30,1)", {true, true, false, true}},    {"BuffSlowDown(1)", {true, true, false, true}},
    };
    for (const Kind& k : kinds)
        for (int h = 0; h < 4; ++h) {
            SCOPED_TRACE(std::string(k.text) + " on a " + holders[h].what);
            CreatureObject* c = holders[h].make();
            // Taken after the holder is made, because the slow-immune creature already carries one
            // buff; a fixed zero would be wrong for it.
            const size_t before = c->buffList.size();
            auto buff = FromText(k.text);
            ASSERT_NE(buff, nullptr);
            c->AddBuff(buff);
            EXPECT_EQ(c->buffList.size() == before, k.refusedBy[h]);
            // True when speed, stun, movement and faction are all untouched. Each accepted kind
            // upsets at least one of them, for example BuffStop the movement and BuffEnchant the
            // faction, so the whole condition has to equal the refusal.
            EXPECT_EQ(c->moveSpeedPercent.Get() == 100 && !c->IsStun() && !c->CanNotMove() &&
                          c->GetFaction() == Faction::Monster,
                      k.refusedBy[h])
                << "a refused kind changes nothing";
        }

    // The slow after hurts leaves the slow-immune alone.
    CreatureObject* immune = Make();
    immune->SetHpMax(100);
    immune->AddBuff(SlowImmune());
    // The buff itself may sit on the immune creature; what has to stay away is the slow it would
    // apply when the hit below lands.
    immune->AddBuff(FromText("SlowDebuffWhenHurt()"));
    DamageInfo hit;
    hit.damage = 1;
    hit.faction = Faction::Player;
    immune->OnDamage(hit);
    EXPECT_EQ(immune->moveSpeedPercent.Get(), 100);
}

TEST_F(ControlBuffsTest, AStopPinsTheCreatureForItsTime) {
    CreatureObject* m = Make();
    m->AddBuff(FromText("BuffStop(1)"));
    EXPECT_TRUE(m->CanNotMove());
    EXPECT_EQ(Effects(*m), std::set<std::string>{"FX_Stop"});
    // Eight frames reach exactly 1 s, and both the pin and its effect have to be gone on that
    // tick.
    Seconds(1);
    EXPECT_FALSE(m->CanNotMove());
    EXPECT_TRUE(Effects(*m).empty());
}

TEST_F(ControlBuffsTest, ASpeedChangeGivesBackExactlyWhatItAppliedAndTwoStack) {
    CreatureObject* m = Make();
    // Leaves 30 %, so the -50 that follows has just 30 points to take before the speed reaches 0.
    m->ChangeMoveSpeed(-70);
    // Kept in a variable so that this one buff can be removed later while the two faster ones stay
    // held.
    auto slower = FromText("BuffChangeSpeed(-50,0)");
    m->AddBuff(slower);
    EXPECT_EQ(m->moveSpeedPercent.Get(), 0);
    // Two equal buffs are held side by side here, unlike the slows and freezes that merge: 0 + 50
    // + 50 gives 100.
    m->AddBuff(FromText("BuffChangeSpeed(50,0)"));
    m->AddBuff(FromText("BuffChangeSpeed(50,0)"));
    EXPECT_EQ(m->moveSpeedPercent.Get(), 100) << "both faster ones held";
    m->RemoveBuff(slower);
    EXPECT_EQ(m->moveSpeedPercent.Get(), 130) << "the slower one gives back only its -30";
    m->ClearBuff();
    // Removing both faster ones takes away 100 from 130, which returns to the 30 left by the
    // outside change at the start.
    EXPECT_EQ(m->moveSpeedPercent.Get(), 30);
}

TEST_F(ControlBuffsTest, TheSlowAfterAHurtIsNeitherLengthenedNorDeepenedAndComesBackFiveSecondsLater) {
    StubPlayer* hero = Make<StubPlayer>(Faction::Player);
    hero->SetHpMax(100);
    // Raised to full health first, so that three hits of one point each leave the hero alive and
    // the slow can be watched through.
    hero->HealHp(100);
    hero->AddBuff(FromText("SlowDebuffWhenHurt()"));
    DamageInfo hit;
    hit.damage = 1;
    hit.faction = Faction::Monster;
    // Steps until the engine's running clock reaches the given time, not for a length of time. The
    // margin of 0.01 absorbs rounding in the clock, which could otherwise cost one extra frame and
    // spoil the check at exactly 15.
    auto until = [&](float t) {
        while (engine::Time::time() < t - 0.01f) Frame(0.125);
    };
    until(10);
    hero->OnDamage(hit);
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 70);
    EXPECT_EQ(Effects(*hero), std::set<std::string>{"FX_SpeedDown"});
    until(12);
    // A hit during the slow must neither take another 30 points nor move the end from 15 to 17;
    // the checks at 15 and one frame later prove both.
    hero->OnDamage(hit);
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 70);
    // At exactly five seconds the slow still holds and the next frame ends it. This differs from
    // the stun, which ends on the tick that reaches its time.
    until(15);
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 70);
    Frame(0.125);
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 100) << "just after 15";
    EXPECT_TRUE(Effects(*hero).empty());
    until(16);
    hero->OnDamage(hit);
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 70);
    // Clearing the buffs while the slow is running has to return the 30 points as well, not just
    // its natural end.
    hero->ClearBuff();
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 100);
}

TEST_F(ControlBuffsTest, AnEnchantedCreatureAndItsShotsTurnNeutralUntilTheEffectTimeAndCannotBeEnchantedAgain) {
    CreatureObject* m = Make();
    const int layer = engine::Layers::NameToLayer("Enemy");
    ASSERT_GE(layer, 0);
    // The layer is set by hand so that the enchantment has a known one to put back afterwards.
    m->gameObject().SetLayer(layer);
    engine::GameObject* gun = world.CreateGameObject("Gun");
    // The gun is a child of the creature and the swing a child of the gun, so the faction change
    // has to reach deeper descendants, not just direct children.
    gun->transform().SetParent(&m->transform(), false);
    Shot* emitter = gun->AddComponent<Shot>();
    engine::GameObject* swing = world.CreateGameObject("Swing");
    swing->transform().SetParent(&gun->transform(), false);
    Shot* area = swing->AddComponent<Shot>();
    // A target chosen before the enchantment must be dropped, since the creature now aims at other
    // layers; the gun merely serves as some object to point at.
    m->target = engine::MakeRef(gun);

    m->AddBuff(FromText("BuffEnchant(1,2)"));
    EXPECT_EQ(m->GetFaction(), Faction::Neutral);
    EXPECT_EQ(emitter->faction, Faction::Neutral);
    EXPECT_EQ(area->faction, Faction::Neutral);
    EXPECT_EQ(m->gameObject().layer(), engine::Layers::NameToLayer("Neutral"));
    EXPECT_EQ(m->targetLayerMask, engine::Layers::GetMask({"Enemy", "Neutral"}));
    EXPECT_FALSE(m->target);
    EXPECT_EQ(Effects(*m), std::set<std::string>{"FX_Enchant"});

    // Ten frames pass the one second of effect but stay inside the cool-down, which lasts until 3
    // s. Everything is restored by then, while the buff is still held and blocks the next
    // enchantment.
    Seconds(1.25f);
    EXPECT_EQ(m->GetFaction(), Faction::Monster);
    EXPECT_EQ(emitter->faction, Faction::Monster);
    EXPECT_EQ(area->faction, Faction::Monster);
    EXPECT_EQ(m->gameObject().layer(), layer);
    EXPECT_EQ(m->targetLayerMask, engine::Layers::GetMask({"Player", "Neutral"}));
    EXPECT_TRUE(Effects(*m).empty());
    m->AddBuff(FromText("BuffEnchant(1,2)"));
    EXPECT_EQ(m->GetFaction(), Faction::Monster) << "in the cool-down a new one does nothing";

    // Removed while still active, it restores at once.
    CreatureObject* other = Make();
    other->AddBuff(FromText("BuffEnchant(5,0)"));
    other->ClearBuff();
    EXPECT_EQ(other->GetFaction(), Faction::Monster);
}

TEST_F(ControlBuffsTest, ACaughtPlayerIsFreedOnTheLastPressAndOnlyACreatureWithAControllerIsCaught) {
    StubPlayer* hero = Make<StubPlayer>(Faction::Player, true);
    auto* pad = hero->gameObject().GetComponent<Pad>();
    // The press count is cut to a whole number, so 3.9 asks for three presses and not four.
    hero->AddBuff(FromText("BuffQTE(3.9)"));
    ASSERT_EQ(hero->buffList.size(), 1u);
    EXPECT_EQ(pad->blocks, 1);
    EXPECT_EQ(Effects(*hero), std::set<std::string>{"IconQTE"});
    pad->presses.Raise();
    pad->presses.Raise();
    EXPECT_EQ(hero->buffList.size(), 1u);
    pad->presses.Raise();
    EXPECT_TRUE(hero->buffList.empty()) << "free on the third press";
    EXPECT_EQ(pad->unblocks, 1);
    // The freed buff has to disconnect from the pad; a leftover listener would still react to
    // presses after the buff is gone.
    EXPECT_EQ(pad->presses.size(), 0u) << "no longer listening";
    EXPECT_TRUE(Effects(*hero).empty());

    // Fewer than 1 press is never ended by pressing; death ends it.
    hero->AddBuff(FromText("BuffQTE(0.5)"));
    for (int i = 0; i < 3; ++i) pad->presses.Raise();
    EXPECT_EQ(hero->buffList.size(), 1u);
    // Death has to go through the same release as pressing free, which is why the second unblock
    // is expected.
    hero->TryDead(true);
    EXPECT_TRUE(hero->buffList.empty());
    EXPECT_EQ(pad->unblocks, 2);

    // A creature without a player controller is not caught, and a trap never closes on it.
    CreatureObject* monster = Make();
    Snare* trap = world.CreateGameObject("Trap")->AddComponent<Snare>();
    monster->AddBuff(FromText("BuffQTE(3)"));
    // The trap's own count stays at zero, so the refusal has to come before the trap is told to
    // close.
    monster->AddBuff(std::make_shared<BuffBindingTrap>(trap, 3));
    monster->AddBuff(std::make_shared<BuffBerrySnap>(nullptr, -20, 3));
    EXPECT_TRUE(monster->buffList.empty());
    EXPECT_EQ(trap->traps, 0);
    EXPECT_FALSE(monster->CanNotMove());
    EXPECT_EQ(monster->moveSpeedPercent.Get(), 100);
    EXPECT_TRUE(Effects(*monster).empty());
}

TEST_F(ControlBuffsTest, TwoBlueberriesBothHaveToDieAndTheOnesLeftLetGo) {
    StubPlayer* hero = Make<StubPlayer>(Faction::Player, true);
    Berry* first = world.CreateGameObject("Berry")->AddComponent<Berry>();
    Berry* second = world.CreateGameObject("Berry")->AddComponent<Berry>();
    hero->AddBuff(std::make_shared<BuffBerrySnap>(first, -20, 10));
    // The second berry joins the buff already held. The speed stays at 80 rather than 60, but from
    // now on the death of one berry is not enough to end the buff.
    hero->AddBuff(std::make_shared<BuffBerrySnap>(second, -20, 10));
    ASSERT_EQ(hero->buffList.size(), 1u);
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 80) << "the merge adds berries, not speed";
    first->alive = false;
    Frame(0.125);
    EXPECT_EQ(hero->buffList.size(), 1u);
    second->alive = false;
    Frame(0.125);
    EXPECT_TRUE(hero->buffList.empty());
    EXPECT_EQ(hero->moveSpeedPercent.Get(), 100);
    EXPECT_EQ(first->drops + second->drops, 2);

    // Freed by presses, a berry still hanging on is told to drop; a destroyed one is skipped.
    Berry* third = world.CreateGameObject("Berry")->AddComponent<Berry>();
    Berry* gone = world.CreateGameObject("Berry")->AddComponent<Berry>();
    hero->AddBuff(std::make_shared<BuffBerrySnap>(third, -20, 1));
    hero->AddBuff(std::make_shared<BuffBerrySnap>(gone, -20, 1));
    // The frame after this lets the destruction take hold before the press, so the buff meets a
    // berry that no longer exists. The test must not read that berry's count afterwards, and
    // checks the third one alone.
    world.Destroy(&gone->gameObject());
    Frame(0.125);
    // One press frees the hero although two buffs were added with one press each, so a merge does
    // not add presses either.
    hero->gameObject().GetComponent<Pad>()->presses.Raise();
    EXPECT_TRUE(hero->buffList.empty());
    EXPECT_EQ(third->drops, 1);
}

TEST_F(ControlBuffsTest, ABindingTrapPullsItsCatchAndGoesWithTheBuffAndATrapGoneLetsGo) {
    StubPlayer* hero = Make<StubPlayer>(Faction::Player, true);
    engine::GameObject* trapGo = world.CreateGameObject("Trap");
    // Two units away along x, so the pull can be read from that coordinate: 2 / 0.1 is a speed of
    // 20, and a frame of 0.025 s moves the hero by 0.5.
    trapGo->transform().SetPosition({2, 0, 0});
    Snare* trap = trapGo->AddComponent<Snare>();
    hero->AddBuff(std::make_shared<BuffBindingTrap>(trap, 2));
    ASSERT_EQ(hero->buffList.size(), 1u);
    EXPECT_EQ(trap->traps, 1);
    EXPECT_TRUE(hero->CanNotMove());
    Frame(0.025);
    EXPECT_NEAR(hero->transform().position().x, 2 / 0.1f * 0.025f, 1e-3f) << "(point - position) / 0.1 x frame time";
    hero->AddBuff(std::make_shared<BuffBindingTrap>(trap, 2));
    EXPECT_EQ(trap->traps, 1) << "a merge does nothing";
    auto* pad = hero->gameObject().GetComponent<Pad>();
    // Two presses are enough even after the merge, so the second trap buff has not raised the
    // number needed.
    pad->presses.Raise();
    pad->presses.Raise();
    EXPECT_TRUE(hero->buffList.empty());
    EXPECT_EQ(trap->deaths, 1) << "the trap is destroyed with its catch";
    EXPECT_FALSE(hero->CanNotMove());

    struct Case {
        const char* what;
        std::function<void(Snare&)> end;
    };
    for (const Case& c : {Case{"switched off", [](Snare& t) { t.active = false; }},
                          Case{"destroyed", [&](Snare& t) { world.Destroy(&t.gameObject()); }}}) {
        SCOPED_TRACE(c.what);
        Snare* another = world.CreateGameObject("Trap")->AddComponent<Snare>();
        // Four presses are asked for and none is made, so the buff can end here just because its
        // trap is gone.
        hero->AddBuff(std::make_shared<BuffBindingTrap>(another, 4));
        ASSERT_EQ(hero->buffList.size(), 1u);
        c.end(*another);
        Frame(0.125);
        Frame(0.125);
        EXPECT_TRUE(hero->buffList.empty());
        EXPECT_FALSE(hero->CanNotMove());
        // The pad is shared by all the catches in this test, so the counts are compared with each
        // other instead of with fixed numbers.
        EXPECT_EQ(pad->blocks, pad->unblocks);
    }
}

TEST_F(ControlBuffsTest, TheKindsReadFromTheirTextAndWriteNoArguments) {
    struct Case {
        const char* text;
        // The written form drops the arguments, so writing a buff and reading it back does not
        // restore its numbers.
        const char* written;  // nullptr: builds nothing
        std::function<void(Buff&)> check;
    };
    const Case cases[] = {
        {"BuffStun(1,0.5)", "BuffStun()",
         [](Buff& b) {
             EXPECT_EQ(static_cast<BuffStun&>(b).effectDuration, 1);
             // The stored duration is the stun time plus the cool-down: 1 + 0.5.
             EXPECT_EQ(b.duration, 1.5f);
         }},
        {"BuffFreeze(-60,3)", "BuffFreeze()",
         [](Buff& b) {
             EXPECT_EQ(static_cast<BuffFreeze&>(b).changePercent, -60);
             EXPECT_EQ(b.duration, 3);
         }},
        {"BuffSlowDown(4)", "BuffSlowDown()", [](Buff& b) { EXPECT_EQ(b.duration, 4); }},
        {"BuffStop(3)", "BuffStop()", [](Buff& b) { EXPECT_EQ(b.duration, 3); }},
        {"BuffChangeSpeed(50,0)", "BuffChangeSpeed()",
         [](Buff& b) { EXPECT_EQ(static_cast<BuffChangeSpeed&>(b).changePercent, 50); }},
        {"SlowDebuffWhenHurt", "SlowDebuffWhenHurt()",
         [](Buff& b) {
             EXPECT_EQ(b.duration, 0);
             EXPECT_NE(FromText(b.Serialize().get<std::string>()), nullptr) << "without arguments it reads back";
         }},
        {"BuffEnchant(999,0)", "BuffEnchant()",
         [](Buff& b) { EXPECT_EQ(static_cast<BuffEnchant&>(b).effectDuration, 999); }},
        {"BuffQTE(3.7)", "BuffQTE()", [](Buff& b) { EXPECT_EQ(static_cast<BuffQTE&>(b).blockTime, 3); }},
        {"BuffQTE(-1.5)", "BuffQTE()", [](Buff& b) { EXPECT_EQ(static_cast<BuffQTE&>(b).blockTime, -1); }},
        {"BuffBerrySnap(-20,3)", nullptr, {}},
        {"BuffBindingTrap(3)", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture logs;
        auto buff = FromText(c.text);
        // Leaves before the check is called: these rows have an empty function, and calling an
        // empty std::function throws.
        if (!c.written) {
            EXPECT_EQ(buff, nullptr) << "only code builds the forms with a source";
            continue;
        }
        ASSERT_NE(buff, nullptr);
        c.check(*buff);
        EXPECT_EQ(buff->Serialize(), Json(c.written));
    }
}

TEST_F(ControlBuffsTest, ASlowingAreaNowSlows) {
    engine::GameObject* swamp = world.CreateGameObject("Swamp");
    auto* box = swamp->AddComponent<engine::BoxCollider2D>();
    // The box is 4 wide around the origin and so reaches from -2 to 2 on each axis. The player
    // starts inside at 0.5 and is later moved to 20, well outside.
    box->SetSize({4, 4});
    box->SetIsTrigger(true);
    swamp->AddComponent<ChangeCreatureSpeed>()->faction = Faction::Monster;
    CreatureObject* player = Creature(Faction::Player, {0.5f, 0}, true);
    // Several frames inside still cost 40 points once, because the slow does not pile up while the
    // player stays.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(player->moveSpeedPercent.Get(), 60);
    player->transform().SetPosition({20, 0, 0});
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(player->moveSpeedPercent.Get(), 100) << "its slow runs out outside";
}

// Every effect these kinds show is pooled from a template of the game's content.
TEST(ControlBuffsContent, EveryEffectKeyHasAPoolEntryAndATemplate) {
    engine::BuildPaths::UseDefaultResourcePaths();
    // Reads the real pool lists instead of the fixture's, so a key missing from the content fails
    // here even when the behaviour tests pass.
    const PoolRegistration r = PoolRegistration::Load();
    for (const char* key : {"FX_Vertigo", "FX_SpeedDown_Cold", "FX_Frozon", "FX_SpeedDown", "FX_Stop", "FX_Enchant",
                            "IconQTE"}) {
        SCOPED_TRACE(key);
        const PoolObject* entry = nullptr;
        // A key may sit in any of the three lists. The pointer refers into r, which outlives the
        // loop.
        for (const auto* list : {&r.prefabPool, &r.damagePool, &r.fxPool})
            for (const PoolObject& p : *list)
                if (p.key == key) entry = &p;
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(engine::TemplateRegistry::FindShared(entry->prefab), nullptr) << entry->prefab;
    }
}

}  // namespace
}  // namespace game::creaturetest
