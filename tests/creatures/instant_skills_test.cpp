// The two instant skills that reach bullets: clearing ends only the bullets
// of other sides (melee areas and explosions stay), halting stops them for
// 3 s and speeds back up only those nothing else has set meanwhile.

#include "CreatureTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/Skill.h"
#include "damage/AreaDamage.h"
#include "damage/Bullet.h"
#include "damage/MeleeDamage.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game::creaturetest {
namespace {

struct CleanerMark : engine::Component {};

class InstantSkillsTest : public CreatureTest {
protected:
    void SetUp() override {
        // The base set-up comes first, and the template is registered before the pool refers to it
        // by name.
        CreatureTest::SetUp();
        world.templates().Register("Test/Cleaner", [](engine::GameObject& go) { go.AddComponent<CleanerMark>(); });
        Pools({{"FX_BulletCleanerM", "Test/Cleaner"}});
    }
    // Builds a bullet, a melee area or an explosion with the same damage values, so that in the
    // tests only kind, side and place differ.
    template <class T>
    T* Shot(engine::Vector2 at, Faction faction) {
        engine::GameObject* go = world.CreateGameObject("shot");
        go->SetLayer(engine::Layers::NameToLayer("Damage"));
        go->transform().SetPosition(at);
        if constexpr (std::is_base_of_v<Bullet, T>) {
            go->AddComponent<engine::ShotCollider2D>()->SetRadius(0.2f);
        } else {
            auto* c = go->AddComponent<engine::CircleCollider2D>();
            c->SetRadius(0.3f);
            c->SetIsTrigger(true);
        }
        T* d = go->AddComponent<T>();
        d->Init(1, faction, 1.0f, 0, 0, 2);
        // The condition is settled at compile time, so Setup is not even compiled for kinds that
        // do not derive from Bullet. It gives the bullet a speed of 10.
        if constexpr (std::is_base_of_v<Bullet, T>) d->Setup(10, 1000, false);
        return d;
    }
    // An ended bullet is switched off, not destroyed at once, so the tests can still read it
    // through their pointers.
    static bool Active(engine::Component* c) { return c->gameObject().activeSelf(); }
};

TEST_F(InstantSkillsTest, ClearingEndsOnlyTheBulletsOfOtherSidesInRange) {
    CreatureObject* player = Creature(Faction::Player, {0, 0});
    Bullet* enemyShot = Shot<Bullet>({1, 0}, Faction::Monster);
    Bullet* neutralShot = Shot<Bullet>({0, 1}, Faction::Neutral);
    // About 1.41 away, well inside the range of 3, so only its side can spare it. The far shot, at
    // 6, is spared by distance alone.
    Bullet* ownShot = Shot<Bullet>({1, 1}, Faction::Player);
    Bullet* farShot = Shot<Bullet>({6, 0}, Faction::Monster);
    MeleeDamage* swing = Shot<MeleeDamage>({-1, 0}, Faction::Monster);
    AOEExplosion* blast = Shot<AOEExplosion>({0, -1}, Faction::Monster);
    engine::Physics2D::SyncTransforms();

    SkillClearAroundBullet({0, 0, 0}, 3).Cast(*player);

    EXPECT_FALSE(Active(enemyShot));
    EXPECT_FALSE(Active(neutralShot));
    EXPECT_TRUE(Active(ownShot)) << "the caster's side is spared";
    EXPECT_TRUE(Active(farShot));
    EXPECT_TRUE(Active(swing)) << "melee areas are no bullets";
    EXPECT_TRUE(Active(blast)) << "nor are explosions";
    auto cleaners = world.FindObjectsOfType<CleanerMark>();
    // One effect for the whole cast, at the caster's centre, although two bullets were cleared.
    ASSERT_EQ(cleaners.size(), 1u);
    EXPECT_EQ(cleaners[0]->transform().position(), player->Center().position());
}

TEST_F(InstantSkillsTest, AHaltedBulletSpeedsBackUpUnlessSomethingElseSetItsSpeed) {
    CreatureObject* player = Creature(Faction::Player, {0, 0});
    Bullet* left = Shot<Bullet>({1, 0}, Faction::Monster);
    Bullet* reset = Shot<Bullet>({-1, 0}, Faction::Monster);
    Bullet* own = Shot<Bullet>({0, 1}, Faction::Player);
    engine::Physics2D::SyncTransforms();

    SkillStopAround({0, 0, 0}, 4).Cast(*player);
    EXPECT_EQ(left->SyncSpeed(), 0);
    EXPECT_EQ(reset->SyncSpeed(), 0);
    EXPECT_EQ(own->SyncSpeed(), 10);
    const engine::Vector3 at = left->transform().position();
    // Frames here are 1/30 s, so 60 of them end at 2 s, while the halt still holds.
    for (int i = 0; i < 60; ++i) Frame(1.0 / 30);  // 2 s
    EXPECT_EQ(left->transform().position(), at) << "it stands still";
    // Set during the halt, so when the 3 s are over the bullet no longer stands at the zero the
    // skill gave it and is left alone.
    reset->SetSyncSpeed(5);
    for (int i = 0; i < 45; ++i) Frame(1.0 / 30);  // 3.5 s
    // Half a second after the halt ends the speed is already above zero but under half of 10, so
    // it does not rise evenly. At 125 frames, about 4.17 s, it is back at the full 10.
    EXPECT_GT(left->SyncSpeed(), 0);
    EXPECT_LT(left->SyncSpeed(), 5) << "eased in: slow at first";
    for (int i = 0; i < 20; ++i) Frame(1.0 / 30);  // past 4 s
    EXPECT_FLOAT_EQ(left->SyncSpeed(), 10);
    EXPECT_FLOAT_EQ(reset->SyncSpeed(), 5) << "a speed set by something else stands";
}

TEST_F(InstantSkillsTest, HaltedEnemiesInRangeHoldAStop) {
    // Without the stop buff registered there is nothing to hold, so the test is skipped instead of
    // failing.
    if (!BuffCreater::IsRegistered("BuffStop")) GTEST_SKIP() << "the stop buff is not built here";
    CreatureObject* player = Creature(Faction::Player, {0, 0});
    // Adds what the plain test creature is given here to be found by the skill: the "Enemy" layer
    // and a trigger collider.
    auto enemyAt = [&](engine::Vector2 at) {
        CreatureObject* c = Creature(Faction::Monster, at);
        c->gameObject().SetLayer(engine::Layers::NameToLayer("Enemy"));
        auto* box = c->gameObject().AddComponent<engine::CircleCollider2D>();
        box->SetRadius(0.3f);
        box->SetIsTrigger(true);
        return c;
    };
    CreatureObject* near = enemyAt({1, 0});
    CreatureObject* far = enemyAt({9, 0});
    engine::Physics2D::SyncTransforms();
    SkillStopAround({0, 0, 0}, 4).Cast(*player);
    auto holdsStop = [](CreatureObject* c) {
        // Compares the registered name and not the type, so this test also compiles where the stop
        // buff's class is absent.
        for (const auto& b : c->buffList)
            if (BuffCreater::NameOf(*b) == "BuffStop") return true;
        return false;
    };
    EXPECT_TRUE(holdsStop(near));
    EXPECT_FALSE(holdsStop(far));
}

}  // namespace
}  // namespace game::creaturetest
