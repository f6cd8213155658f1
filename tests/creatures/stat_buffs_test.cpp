// The permanent bonuses on creatures that are not players: the health rise
// and its clamp, the text form of every kind, the hurt reactions (also on a
// hit the shield takes), and the player-only kinds refused elsewhere.

#include <algorithm>


#include "CreatureTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffStat.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "frame/pool/Pool.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"

namespace game::creaturetest {
namespace {

// A unique buff standing in for the stun, so the offers are counted whoever
// builds the stun itself.
struct StunProbe : Buff {
    // Static, because the buffs are built from text out of the test's reach. They keep counting
    // across instances, so a test sets them to zero before it relies on them.
    inline static int offers = 0;
    inline static int casts = 0;
    StunProbe() {
        // A unique buff that meets one of its kind on the same creature merges into it and is not
        // cast. This is why offers and casts can differ: two built for one enemy give two offers
        // and one cast.
        isUnique = true;
        ++offers;
    }
    bool OnCast(CreatureObject& c) override {
        ++casts;
        return Buff::OnCast(c);
    }
};
// Makes the name known to BuffCreater when the program starts, so that the text
// "StatTestStunProbe()" can be put in place of the real stun.
const BuffConstructor<StunProbe> regProbe("StatTestStunProbe");

// The fixed maximum leaves room for the shield of 5 that the test sets; a hit of 1 then leaves 4.
struct ShieldedCreature : CreatureObject {
    float ShieldMax() const override { return 5; }
};

struct StatBuffsTest : CreatureTest {
    // AddBuff and RemoveBuff work with shared pointers, so the test keeps hold of the same buff it
    // later takes off. The result is null when the reader refuses the text.
    std::shared_ptr<Buff> Text(const std::string& text) {
        return std::shared_ptr<Buff>(BuffCreater::GetBuff<Buff>(text));
    }
    // An enemy with two trigger colliders on the layer "Enemy", one on a child.
    CreatureObject* TwoColliderEnemy(engine::Vector2 at) {
        // Both colliders belong to one creature, so a search by range can find that creature
        // twice. The tests use this to tell offers per collider from effects per creature.
        CreatureObject* c = Creature(Faction::Monster, at, false, "Enemy");
        const int layer = engine::Layers::NameToLayer("Enemy");
        c->gameObject().SetLayer(layer);
        auto* own = c->gameObject().AddComponent<engine::CircleCollider2D>();
        own->SetRadius(0.3f);
        own->SetIsTrigger(true);
        engine::GameObject* child = world.CreateGameObject("HitBox");
        child->transform().SetParent(&c->transform(), false);
        // The child is an object of its own with its own layer, so it is put on "Enemy" as well,
        // or a search limited to that layer would find just one collider.
        child->SetLayer(layer);
        auto* box = child->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.5f, 0.5f});
        box->SetIsTrigger(true);
        return c;
    }
    static DamageInfo Hit(float damage) {
        DamageInfo d;
        d.damage = damage;
        d.faction = Faction::Player;
        return d;
    }
};

TEST_F(StatBuffsTest, TwoHealthRisesHealTheirAmountAndRemovingOneClampsHealth) {
    CreatureObject* c = Creature();
    c->SetHpMax(6);
    // Health starts full, so any gain must come with a raised maximum. Each buff without an
    // argument adds 2 to both: 6, then 8, then 10. Taking one off lowers the maximum to 8 and
    // pulls the current health of 10 down with it.
    c->SetCurrentHp(6);
    auto first = Text("BuffHpUp()");
    auto second = Text("BuffHpUp()");
    c->AddBuff(first);
    c->AddBuff(second);
    EXPECT_FLOAT_EQ(c->HpMax(), 10) << "resident: the second stacks instead of merging";
    EXPECT_FLOAT_EQ(c->CurrentHp(), 10);
    c->RemoveBuff(first);
    EXPECT_FLOAT_EQ(c->HpMax(), 8);
    EXPECT_FLOAT_EQ(c->CurrentHp(), 8);
    c->RemoveBuff(second);
    EXPECT_FLOAT_EQ(c->HpMax(), 6);
}

TEST_F(StatBuffsTest, EveryKindReadsItsTextAndWritesArgumentsOnlyForTheValueKinds) {
    struct Case {
        const char* text;
        const char* written;  // nullptr: the reader refuses it
    };
    // An empty argument list takes the kind's default, and the default is written out:
    // "BuffHpUp()" comes back as "BuffHpUp(2)". The two item kinds have no default and are refused
    // without a value, and the item count also refuses 1.5, which is not a whole number. The kinds
    // without a value keep their empty brackets.
    const Case cases[] = {
        {"BuffHpUp()", "BuffHpUp(2)"},
        {"BuffHpUp(3)", "BuffHpUp(3)"},
        {"BuffSpeedUp()", "BuffSpeedUp(1.5)"},
        {"BuffSpeedUp(0.5)", "BuffSpeedUp(0.5)"},
        {"BuffEnergyUp()", "BuffEnergyUp(1)"},
        {"BuffEnergyUp(2)", "BuffEnergyUp(2)"},
        {"BuffEnergyBoost()", "BuffEnergyBoost(2)"},
        {"BuffEnergyBoost(0.5)", "BuffEnergyBoost(0.5)"},
        {"BuffAddItemCDSpeed(0.3)", "BuffAddItemCDSpeed(0.3)"},
        {"BuffAddItemCDSpeed()", nullptr},
        {"BuffAddItemCount(1)", "BuffAddItemCount(1)"},
        {"BuffAddItemCount()", nullptr},
        {"BuffAddItemCount(1.5)", nullptr},
        {"BuffLootMoreMoney()", "BuffLootMoreMoney()"},
        {"BuffMagnetMoney()", "BuffMagnetMoney()"},
        {"BuffHurtClearBullet()", "BuffHurtClearBullet()"},
        {"BuffHurtStunEnemy()", "BuffHurtStunEnemy()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<ResidentBuff> b = BuffCreater::GetBuff<ResidentBuff>(c.text);
        if (!c.written) {
            EXPECT_EQ(b, nullptr);
            // A refused row has no buff to write, so the checks below, which use the pointer, are
            // passed over.
            continue;
        }
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Serialize().get<std::string>(), c.written);
        // What is written reads back to the same text.
        std::unique_ptr<Buff> again = Buff::Deserialize(b->Serialize());
        ASSERT_NE(again, nullptr);
        // The texts are compared and not the buffs, since a buff read back is a new instance with
        // its own ID.
        EXPECT_EQ(again->Serialize(), b->Serialize());
        EXPECT_NE(again->ID, b->ID) << "each instance its own resident ID";
    }
}

TEST_F(StatBuffsTest, AHitTheShieldTakesStillClearsAndStunsAroundAMonster) {
    // The pool for the burst is set up before the hit, because the effect is taken from it and
    // looked up in it again at the end.
    Pools({{BuffHurtStunEnemy::kFX, "Test/FX"}});
    engine::GameObject* go = world.CreateGameObject("Holder");
    go->transform().SetPosition({1, 2, 0});
    go->AddComponent<engine::LookRenderer>();
    auto* holder = go->AddComponent<ShieldedCreature>();
    holder->SetFaction(Faction::Monster);
    holder->Init();
    holder->SetCurrentShield(5);
    // The holder stands at (1, 2), so this enemy is 1.5 away and the next one 4. Both lie within
    // the clearing range of 8; the far one staying unstunned shows that the stun has a shorter
    // reach of its own.
    CreatureObject* near = TwoColliderEnemy({2.5f, 2});
    CreatureObject* far = TwoColliderEnemy({5, 2});

    std::vector<std::pair<CreatureObject*, engine::Vector3>> cleared;
    const BuffHurtClearBullet::ClearAround realClear = BuffHurtClearBullet::ClearAroundHook();
    // Records the call in place of clearing bullets, and checks the range where it is handed over.
    // The place is kept so it can be compared with the holder's position afterwards.
    BuffHurtClearBullet::ClearAroundHook() = [&](CreatureObject& caster, engine::Vector3 at, float range) {
        cleared.push_back({&caster, at});
        EXPECT_FLOAT_EQ(range, 8);
    };
    const std::string stun = BuffHurtStunEnemy::stunText;
    BuffHurtStunEnemy::stunText = "StatTestStunProbe()";
    // Zeroed just before the buffs go on, so the counts below belong to this test alone.
    StunProbe::offers = StunProbe::casts = 0;
    holder->AddBuff(Text("BuffHurtClearBullet()"));
    holder->AddBuff(Text("BuffHurtStunEnemy()"));
    Frame();

    holder->OnDamage(Hit(1));
    EXPECT_FLOAT_EQ(holder->CurrentShield(), 4) << "the shield took the hit";
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].first, holder);
    EXPECT_EQ(cleared[0].second, (engine::Vector3{1, 2, 0}));
    // Both offers come from the near enemy's two colliders. If the far enemy were in range too,
    // there would be four.
    EXPECT_EQ(StunProbe::offers, 2) << "one offer per collider in range";
    EXPECT_EQ(StunProbe::casts, 1) << "the second merged into the first";
    EXPECT_TRUE(near->ContainBuff<StunProbe>());
    EXPECT_FALSE(far->ContainBuff<StunProbe>());
    std::vector<engine::Vector3> shown;
    // The pool's list also holds objects that are not in use, and entries may be null, so only
    // active ones count. Exactly one burst is expected, at the holder and not at the enemy it
    // stuns.
    for (const auto& go : PoolManager::SharedInstance()->FindPool(BuffHurtStunEnemy::kFX)->objList)
        if (go && go->activeSelf()) shown.push_back(go->transform().position());
    EXPECT_EQ(shown, (std::vector<engine::Vector3>{{1, 2, 0}}));

    // Both settings are static and outlive the test, and the hook refers to local variables here,
    // so the real ones are put back. The hit below needs them for the game's own stun.
    BuffHurtStunEnemy::stunText = stun;
    BuffHurtClearBullet::ClearAroundHook() = realClear;
    // The game's own stun, once that kind is built: the enemy stands stunned.
    if (BuffCreater::IsRegistered("BuffStun")) {
        holder->OnDamage(Hit(1));
        EXPECT_TRUE(near->IsStun());
        EXPECT_FALSE(far->IsStun());
    }
}

TEST_F(StatBuffsTest, PlayerOnlyKindsOnAMonsterAreNotHeldAndChangeNothing) {
    CreatureObject* c = Creature();
    // Taken before any buff is offered, both to show that the refused ones changed nothing and as
    // the base for the speed rise below.
    const float hpMax = c->HpMax(), speed = c->moveSpeedInitial;
    for (const char* text : {"BuffEnergyUp()", "BuffEnergyBoost()", "BuffAddItemCDSpeed(0.3)", "BuffAddItemCount(1)",
                             "BuffMagnetMoney()"}) {
        SCOPED_TRACE(text);
        // The text is read without trouble on any creature. The refusal comes only when the buff
        // is added, and shows in a target that stays unset and a list of resident buffs that stays
        // empty.
        auto b = Text(text);
        ASSERT_NE(b, nullptr);
        c->AddBuff(b);
        EXPECT_FALSE(b->target) << "refused";
        EXPECT_TRUE(c->ResidentBuffTexts().empty());
    }
    EXPECT_FLOAT_EQ(c->HpMax(), hpMax);
    EXPECT_FLOAT_EQ(c->moveSpeedInitial, speed);
    // The speed rise is any holder's, and gives back what it gave.
    auto up = Text("BuffSpeedUp(0.5)");
    c->AddBuff(up);
    EXPECT_FLOAT_EQ(c->moveSpeedInitial, speed + 0.5f);
    c->RemoveBuff(up);
    EXPECT_FLOAT_EQ(c->moveSpeedInitial, speed);
}

TEST_F(StatBuffsTest, TheStunBurstIsAPooledEffectWithATemplate) {
    // These are the game's own pool lists, not ones made up by a test, so the check fails if the
    // effect's key is dropped from them or its prefab can no longer be loaded.
    const PoolRegistration lists = PoolRegistration::Load();
    const auto entry = std::find_if(lists.fxPool.begin(), lists.fxPool.end(),
                                    [](const PoolObject& o) { return o.key == BuffHurtStunEnemy::kFX; });
    // Must stop the test, since the next line reads through the iterator.
    ASSERT_NE(entry, lists.fxPool.end());
    EXPECT_NE(engine::Resources::Load(entry->prefab), nullptr) << entry->prefab;
}

}  // namespace
}  // namespace game::creaturetest
