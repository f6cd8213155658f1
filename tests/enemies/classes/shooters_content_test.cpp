// The shooters' content: each template builds its class with its table key,
// a skeleton that carries the events the class reacts to, and armed
// emitters; the pooled warning lines carry their line.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ShooterFixture.h"
#include "damage/DamageEmitter.h"
#include "enemies/AvocadoObject.h"
#include "enemies/BlackCurrantObject.h"
#include "enemies/CantaloupeObject.h"
#include "enemies/GrapefruitObject.h"
#include "enemies/LaserLine.h"
#include "enemies/LittleCactusObject.h"
#include "enemies/PapayaObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "frame/data/EnemyType.h"

namespace game::shooters_test {
namespace {

// Checks the shooters' templates against the code that uses them, from one table row per enemy
// kind. The main test builds each row's enemy through the fixture, then compares its key, side and
// layer, asks the row's function for the emitter, and searches the row's animations for the events
// the class needs. Two smaller tests cover the aiming parts of one shooter and the warning lines,
// which come out of the pool and must go back to it by themselves.
struct Kind {
    const char* templateName;
    const char* key;
    std::vector<std::string> events;
    std::vector<std::string> animations;
    // The class's emitter, when the template built that class.
    std::function<DamageEmitter*(engine::GameObject&)> emitter;
};

// The returned function looks up the class T on the object, so a template that built another class
// gives null, just as one without an emitter does. The caller treats both as a failure.
template <class T>
std::function<DamageEmitter*(engine::GameObject&)> EmitterOf() {
    return [](engine::GameObject& go) -> DamageEmitter* {
        T* c = go.GetComponent<T>();
        return c ? c->emitter.get() : nullptr;
    };
}

// Shared by the rows with an ordinary skeleton. The cactus lists its own names, since it has two
// idles and the appear and hide moves.
const std::vector<std::string> kBase{"idle", "run", "attack", "hited", "dead"};

TEST_F(ShooterTest, EachShooterTemplateBuildsItsClassKeySkeletonEventsAndEmitter) {
    // Capture starts before the first template is built, so an error or warning from any of the
    // six builds is counted at the end.
    engine::LogCapture logs;
    const std::vector<Kind> kinds{
        {"Avocado", "monster_avocado", {"attack_pon"}, kBase, EmitterOf<AvocadoObject>()},
        {"BlackCurrant", "monster_blackCurrant", {"attack"}, kBase, EmitterOf<BlackCurrantObject>()},
        {"Cantaloupe", "monster_cantaloupe", {"attack"}, kBase, EmitterOf<CantaloupeObject>()},
        {"GrapeFruit", "monster_grapeFruit", {"attack", "call_help"}, kBase, EmitterOf<GrapefruitObject>()},
        {"Papaya", "monster_papaya", {"shoot"}, kBase, EmitterOf<PapayaObject>()},
        {"LittleCactus", "monster_littleCactus", {"sound_shoot", "sound_appear", "sound_hide"},
         {"idle", "idle_hide", "appear", "hide", "attack", "hited", "dead"}, EmitterOf<LittleCactusObject>()},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.templateName);
        EXPECT_TRUE(EnumFromString<EnemyType>(k.templateName)) << "the template is named after its kind";
        auto* c = Enemy<CreatureObject>(k.templateName);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->key, k.key);
        EXPECT_EQ(c->GetFaction(), Faction::Monster);
        EXPECT_EQ(c->gameObject().layer(), engine::Layers::NameToLayer("Enemy"));
        ASSERT_TRUE(c->center && c->shadow && c->bodyRenderer);

        DamageEmitter* emitter = k.emitter(c->gameObject());
        ASSERT_TRUE(emitter) << "the template builds the class with its emitter";
        EXPECT_EQ(emitter->GetFaction(), Faction::Monster) << "bound to the enemy's side";
        EXPECT_FLOAT_EQ(emitter->damage, 1) << "one heart a shot";
        EXPECT_TRUE(engine::Resources::Load(emitter->damageEntity)) << emitter->damageEntity;
        // An emitter of another type passes over the speed check, which has a meaning just for
        // those that send bullets.
        if (auto* shots = dynamic_cast<BulletEmitter*>(emitter)) {
            EXPECT_GT(shots->speed, 3);
            EXPECT_LE(shots->speed, 9) << "slow enough to dodge";
        }

        const engine::SkeletonData* data = c->skeleton->skeletonData();
        ASSERT_TRUE(data);
        // Events are gathered over all the animations of the row, so the test asks that an event
        // occurs in one of them, not in which.
        std::set<std::string> heard;
        for (const std::string& a : k.animations) {
            const engine::Animation* anim = data->FindAnimation(a);
            ASSERT_TRUE(anim) << a;
            for (const engine::AnimationEvent& e : anim->events) heard.insert(e.name);
        }
        for (const std::string& e : k.events) EXPECT_TRUE(heard.count(e)) << e;
        // The finished enemy is switched off so that it takes no part while the next kind is
        // checked.
        c->gameObject().SetActive(false);
    }
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0);
}

TEST_F(ShooterTest, ThePapayasSkeletonAimsItsGunAtThePivotItsClassMoves) {
    auto* papaya = Enemy<PapayaObject>("Papaya");
    ASSERT_TRUE(papaya);
    // The class finds the pivot by its path and the skeleton by its bone name; both must lead to
    // something, or the gun would not follow the aim.
    ASSERT_TRUE(papaya->transform().Find(PapayaObject::kAimPivotPath));
    auto* aim = papaya->GetComponent<engine::BoneAim>();
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->targetBone, "AimPivot");
    EXPECT_FLOAT_EQ(aim->maxAngle, 80);
    // The class's limit and the bone's limit have to agree, or the gun and the emitter would stop
    // at different angles.
    EXPECT_FLOAT_EQ(papaya->maxAngle, 80);
    ASSERT_TRUE(papaya->follower && papaya->line && papaya->line->aimParticle);
    EXPECT_FALSE(papaya->follower->enabled()) << "the emitter rides on the bone only while aiming";
}

TEST_F(ShooterTest, TheWarningLinesComeFromThePoolWithTheirLine) {
    PoolManager* pool = PoolManager::SharedInstance();
    ASSERT_TRUE(pool);
    // Both entries are added before Reset, so that GetEntity can find them by key afterwards.
    pool->fxPool.push_back({"FX_AttackWarningLine", "FX/FX_AttackWarningLine"});
    pool->fxPool.push_back({"FX_AttackWarningLineB", "FX/FX_AttackWarningLineB"});
    pool->Reset();
    for (const char* key : {"FX_AttackWarningLine", "FX_AttackWarningLineB"}) {
        SCOPED_TRACE(key);
        engine::GameObject* go = pool->GetEntity(key);
        ASSERT_TRUE(go);
        auto* line = go->GetComponentInChildren<ILaserLine>(true);
        ASSERT_TRUE(line);
        // No wall stands in this world, so the length is the limit just set, 15.
        line->SetMaxDistance(15);
        Frames(1);
        EXPECT_NEAR(go->GetComponent<LaserLine>()->Length(), 15, 1e-4f);
        Frames(60);
        EXPECT_FALSE(go->activeSelf()) << "it goes back to its pool";
    }
}

}  // namespace
}  // namespace game::shooters_test
