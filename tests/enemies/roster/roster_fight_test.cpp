// The Forest's enemies as their templates and trees make them fight, one at
// a time against a standing player: they stay put until allowed to wander,
// turn on a player they are alerted to, and attack fairly: a shooter
// crouches before each shot and never shoots through a wall, an unarmed kind
// runs into the player and hurts by touch.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "creatures/CreatureObject.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/path/PathFinder.h"
#include "engine/physics/Collider2D.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "player/HumanoidObject.h"
#include "support/TestSupport.h"
#include "weapons/RangedWeapon.h"

namespace game {
namespace {

using engine::Vector2;

constexpr double kFrame = 1.0 / 60;

struct RosterFight : testing_support::WorldTest {
    RosterFight() {
        engine::BuildPaths::UseDefaultResourcePaths();
        GameManager::GetManager<DataManager>();  // the managers, the tables and the object pool
        finder = world.CreateGameObject("PathFinder")->AddComponent<engine::PathFinder>();
        finder->SetBounds({-20, -20}, 40, 40);
    }

    CreatureObject* Make(const std::string& name, Vector2 at, std::optional<float> hp = std::nullopt) {
        const engine::Template* t = engine::Resources::Load(name);
        EXPECT_TRUE(t) << name;
        if (!t) return nullptr;
        engine::GameObject* go = world.Instantiate(*t);
        go->transform().SetPosition(at);
        auto* c = go->GetComponent<CreatureObject>();
        if (hp) c->SetHpMax(*hp);
        c->Init();
        return c;
    }
    // A player stand-in that stands still and does not die in the test's time.
    CreatureObject* Player(Vector2 at) { return Make("creature/Hero", at, 100.0f); }
    // An enemy facing a direction (Init draws a random one).
    CreatureObject* Enemy(const std::string& kind, Vector2 at, Vector2 facing) {
        CreatureObject* c = Make("Enemy/" + kind, at);
        c->FlipX(facing);
        return c;
    }
    // A wall too long to walk round.
    engine::GameObject* Wall(float x) {
        engine::GameObject* go = world.CreateGameObject("Wall");
        go->SetLayer(engine::Layers::NameToLayer("Terrain"));
        go->transform().SetPosition(Vector2{x, 0});
        go->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 60});
        finder->Scan();
        return go;
    }
    void Seconds(double s) { Frames(int(s * 60 + 0.5), kFrame); }

    static std::string Track0(CreatureObject* c) {
        engine::AnimationState* st = c->skeleton ? c->skeleton->state() : nullptr;
        engine::TrackEntryPtr e = st ? st->GetCurrent(0) : nullptr;
        return e ? e->animationName() : std::string();
    }
    static RangedWeapon* Gun(CreatureObject* c) {
        auto* h = dynamic_cast<HumanoidObject*>(c);
        return h ? dynamic_cast<RangedWeapon*>(h->CurrentWeapon()) : nullptr;
    }
    static bool Targets(CreatureObject* enemy, CreatureObject* player) {
        return enemy->target && enemy->target->GetComponentInParent<CreatureObject>() == player;
    }

    engine::PathFinder* finder = nullptr;
};

const char* const kAll[] = {"Pear_Yellow", "Pear_Green", "Whatmelon", "Ahpple", "Whatmelon_Melee", "GrapeDog"};
const char* const kShooters[] = {"Pear_Yellow", "Pear_Green", "Whatmelon", "Ahpple"};

TEST_F(RosterFight, EachKindStaysPutUntilAllowedToWanderAndTurnsOnAnUnseenPlayerWhenAlerted) {
    for (const char* kind : kAll) {
        SCOPED_TRACE(kind);
        // Behind it, beyond its hearing and out of sight wherever it wanders.
        CreatureObject* player = Player({-15, 0});
        CreatureObject* enemy = Enemy(kind, {0, 0}, {1, 0});
        const engine::Vector3 start = enemy->transform().position();
        Seconds(2);
        EXPECT_FALSE(enemy->target);
        EXPECT_LT(engine::Vector3::Distance(enemy->transform().position(), start), 0.05f) << "it wandered unasked";

        enemy->SetWander();
        Seconds(3);
        EXPECT_GT(engine::Vector3::Distance(enemy->transform().position(), start), 0.5f) << "it never wandered";

        enemy->SendAlert();
        Seconds(0.5);
        EXPECT_TRUE(Targets(enemy, player)) << "no reaction within half a second";
        enemy->gameObject().SetActive(false);
        player->gameObject().SetActive(false);
        Frames(1);
    }
}

TEST_F(RosterFight, AShooterCrouchesBeforeEachShotAndNeverShootsThroughAWall) {
    for (const char* kind : kShooters) {
        SCOPED_TRACE(kind);
        CreatureObject* player = Player({5, 0});
        CreatureObject* enemy = Enemy(kind, {0, 0}, {1, 0});
        RangedWeapon* gun = Gun(enemy);
        ASSERT_TRUE(gun);
        const float loaded = gun->bulletRemains;
        ASSERT_GE(loaded, 1);
        const float crouch = *enemy->AnimationDuration("attack");
        ASSERT_GE(crouch, 0.4f) << "a crouch a player can see";

        double crouchedAt = -1, shotAt = -1;
        for (int f = 1; f <= 240 && shotAt < 0; ++f) {
            Frames(1, kFrame);
            if (crouchedAt < 0 && Track0(enemy) == "attack") crouchedAt = f * kFrame;
            if (gun->bulletRemains < loaded) shotAt = f * kFrame;
        }
        EXPECT_TRUE(Targets(enemy, player));
        ASSERT_GT(crouchedAt, 0) << "it never crouched";
        EXPECT_LE(crouchedAt, 0.5) << "a player in plain view is seen within half a second";
        ASSERT_GT(shotAt, 0) << "it never shot";
        EXPECT_GE(shotAt - crouchedAt, crouch - 2 * kFrame) << "the shot came before the crouch ended";
        enemy->gameObject().SetActive(false);

        // The same, with the player behind a wall it knows of: it never fires.
        CreatureObject* walled = Enemy(kind, {0, 6}, {1, 0});
        player->transform().SetPosition(Vector2{5, 6});
        engine::GameObject* wall = Wall(2.5f);
        walled->target = player->center;
        RangedWeapon* walledGun = Gun(walled);
        const float walledLoad = walledGun->bulletRemains;
        Seconds(4);
        EXPECT_EQ(walledGun->bulletRemains, walledLoad) << "it shot through the wall";
        EXPECT_LT(walled->transform().position().x, 2.5f);
        world.Destroy(&walled->gameObject());
        world.Destroy(&player->gameObject());
        world.Destroy(wall);
        Frames(1);
        finder->Scan();
    }
}

TEST_F(RosterFight, AnUnarmedKindRunsIntoThePlayerAndHurtsItByTouch) {
    for (const char* kind : {"Whatmelon_Melee", "GrapeDog"}) {
        SCOPED_TRACE(kind);
        CreatureObject* player = Player({5, 0});
        CreatureObject* enemy = Enemy(kind, {0, 0}, {1, 0});
        EXPECT_EQ(dynamic_cast<HumanoidObject*>(enemy), nullptr);
        // It reaches the player, then backs off and comes again: it never
        // stalls against a player who stands still.
        auto lost = [&] { return player->HpMax() - player->CurrentHp(); };
        int firstHitFrame = -1;
        for (int f = 0; f < 8 * 60 && lost() == 0; ++f) {
            Frames(1, kFrame);
            firstHitFrame = f;
        }
        ASSERT_GT(lost(), 0) << "it never reached the player";
        EXPECT_FLOAT_EQ(lost(), 1) << "one heart a touch";
        for (int f = 0; f < 8 * 60 && lost() < 2; ++f) Frames(1, kFrame);
        EXPECT_FLOAT_EQ(lost(), 2) << "no second touch after the first at frame " << firstHitFrame;
        world.Destroy(&enemy->gameObject());
        world.Destroy(&player->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace game
