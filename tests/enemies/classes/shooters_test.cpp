// The shooting enemies on the host: what their attack events fire and where,
// a lost target, the spread and the aim, and what their deaths and reuse do.

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "ShooterFixture.h"
#include "creatures/SummonMinion.h"
#include "damage/AreaDamage.h"
#include "damage/DamageEmitter.h"
#include "enemies/AvocadoObject.h"
#include "enemies/BlackCurrantObject.h"
#include "enemies/CantaloupeObject.h"
#include "enemies/GrapefruitObject.h"
#include "enemies/LaserLine.h"
#include "enemies/LittleCactusObject.h"
#include "enemies/PapayaObject.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"

namespace game::shooters_test {
namespace {

using ::testing::ElementsAre;

// Hands shooters their skeleton events directly and checks the bullets, turns and flashes that
// follow, then lets enemies die and start again. Most tests take an enemy from the fixture, give
// it a target, send one event and read the bullets that are active at once, without a frame. The
// death tests record hooks and dispatcher events in one shared list, so their order can be
// compared, and run frames because the death routine needs time.
TEST_F(ShooterTest, AnAttackEventAfterTheTargetIsLostFiresNothingAndSendsNothing) {
    struct Case {
        const char* kind;
        const char* event;
    };
    for (const Case& k : {Case{"BlackCurrant", "attack"}, Case{"Cantaloupe", "attack"}, Case{"GrapeFruit", "attack"},
                          Case{"LittleCactus", "sound_shoot"}}) {
        SCOPED_TRACE(k.kind);
        auto* c = Enemy<CreatureObject>(k.kind, {0, 0});
        ASSERT_TRUE(c);
        // The enemy faces right while its target is on the left, so a set isFlipX can come only
        // from the event.
        c->FlipX({1, 0});
        c->target = engine::MakeRef(Point({-4, 1}));
        // Bullets of earlier cases may still be active, so the check is for growth and not for a
        // fixed number.
        const size_t shots = Shots().size();
        Event(c, k.event);
        ASSERT_GT(Shots().size(), shots) << "with a target the event fires";
        EXPECT_TRUE(c->isFlipX) << "and turns the enemy toward the target";

        c->target.reset();
        // Facing right again gives the second event something to change: a turn toward the old
        // target on the left would show.
        c->FlipX({1, 0});
        const size_t before = Shots().size();
        const int shown = Muzzles();
        Event(c, k.event);
        EXPECT_EQ(Shots().size(), before);
        EXPECT_EQ(Muzzles(), shown) << "no muzzle call either";
        EXPECT_FALSE(c->isFlipX) << "nor a turn";
        c->gameObject().SetActive(false);
    }
}

TEST_F(ShooterTest, TheAvocadoFiresStraightAheadWithoutATarget) {
    for (float facing : {1.0f, -1.0f}) {
        SCOPED_TRACE(facing);
        auto* avocado = Enemy<AvocadoObject>("Avocado");
        ASSERT_TRUE(avocado && avocado->emitter);
        avocado->FlipX({facing, 0});
        ASSERT_FALSE(avocado->target);
        // Shots counts active bullets, so those of the first facing are switched off to leave
        // exactly the new fan to count.
        for (Bullet* b : Shots()) b->gameObject().SetActive(false);
        const int muzzles = Muzzles();

        Event(avocado, "attack_pon");
        const std::vector<Bullet*> shots = Shots();
        ASSERT_EQ(shots.size(), 3u) << "the template's fan of three";
        // The fan lies evenly about its middle, so the sideways parts cancel in the sum and its
        // direction is that of the middle shot.
        engine::Vector2 sum;
        for (Bullet* b : shots) {
            sum = sum + b->Heading();
            EXPECT_EQ(b->GetFaction(), Faction::Monster);
            EXPECT_EQ(b->ID(), avocado->ID()) << "bound at creation, before Init, yet the avocado's own";
        }
        EXPECT_NEAR(sum.normalized().x, facing, 1e-4f);
        EXPECT_NEAR(sum.normalized().y, 0, 1e-4f);
        // Compared with the count before the event, as the flash of the first facing may still be
        // in the world.
        EXPECT_EQ(Muzzles(), muzzles + 1);
        avocado->gameObject().SetActive(false);
    }
}

TEST_F(ShooterTest, ABlackCurrantsSpreadIsAWholeTurnFromMinus30To29Degrees) {
    auto* currant = Enemy<BlackCurrantObject>("BlackCurrant", {1, 1});
    ASSERT_TRUE(currant && currant->emitter);
    ASSERT_EQ(currant->emitter->accuracy, 0) << "the template adds no spread of its own";
    currant->target = engine::MakeRef(Point({1, 6}));  // straight above: 90 degrees
    std::set<int> turns;
    // 600 draws give each of the 60 possible turns ten chances on average, enough for both ends to
    // turn up.
    for (int i = 0; i < 600; ++i) {
        Event(currant, "attack");
        const std::vector<Bullet*> shots = Shots();
        ASSERT_EQ(shots.size(), 1u);
        // The straight shot points at 90, so a heading of 60 is a turn of -30 and one of 119 a
        // turn of 29.
        const float turn = Degrees(shots[0]->Heading()) - 90;
        ASSERT_NEAR(turn, std::round(turn), 1e-3f);
        turns.insert(int(std::round(turn)));
        // Switched off so that the next round again finds exactly one active bullet.
        shots[0]->gameObject().SetActive(false);
    }
    EXPECT_EQ(*turns.begin(), -30);
    EXPECT_EQ(*turns.rbegin(), 29) << "30 is never drawn";
    // 30 turns below zero, zero itself and 29 above make 60, so no whole degree is left out.
    EXPECT_EQ(turns.size(), 60u);
}

TEST_F(ShooterTest, TheGrapefruitAimsFromItsEmitter) {
    auto* fruit = Enemy<GrapefruitObject>("GrapeFruit");
    ASSERT_TRUE(fruit && fruit->emitter);
    const engine::Vector2 from = fruit->emitter->transform().position().xy();
    // The target is level with the emitter, so an aim taken from any other height would tilt the
    // shots away from 0 degrees.
    fruit->target = engine::MakeRef(Point({from.x + 4, from.y}));
    Event(fruit, "attack");
    engine::Vector2 sum;
    for (Bullet* b : Shots()) sum = sum + b->Heading();
    EXPECT_NEAR(Degrees(sum), 0, 1e-3f) << "level with the emitter, not with the feet";
}

TEST_F(ShooterTest, TheGrapefruitsCallForHelpReachesItsOwnSideWithinTwiceItsAlertDistance) {
    // Each listener notes the "Alert" event in its tree's variable "Alerted".
    const std::string tree = R"({"restartWhenComplete": true,
        "variables": [{"name": "Alerted", "kind": "Bool", "value": false}],
        "root": {"task": "Sequence", "children": [
          {"task": "HasReceivedEvent", "params": {"eventName": "Alert"}},
          {"task": "SetSharedBool", "params": {"variable": {"shared": "Alerted"}, "value": true}}]}})";
    auto* fruit = Enemy<GrapefruitObject>("GrapeFruit");
    ASSERT_TRUE(fruit);
    const float reach = 2 * fruit->alertDistance;
    struct Case {
        const char* name;
        engine::Vector2 at;
        const char* layer;
        bool alerted;
    };
    // The margins allow for the 0.3 radius of the colliders: the near ally's circle ends 0.2
    // inside the reach, and the far one's begins 0.7 outside it. The player stands close by, so
    // its layer is what keeps it out.
    const Case cases[] = {{"an ally within reach", {reach - 0.5f, 0}, "Enemy", true},
                          {"an ally beyond reach", {reach + 1, 0}, "Enemy", false},
                          {"a player within reach", {0, 2}, "Player", false}};
    std::vector<CreatureObject*> listeners;
    for (const Case& k : cases) {
        engine::GameObject* go = world.CreateGameObject(k.name);
        // The object stays inactive until its layer, place, collider, tree and creature are all
        // there, so they start together and complete.
        go->SetActive(false);
        go->SetLayer(engine::Layers::NameToLayer(k.layer));
        go->transform().SetPosition(k.at);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        go->AddComponent<engine::LookRenderer>();
        EXPECT_TRUE(go->AddComponent<engine::bt::BehaviorTree>()->LoadFromText(tree, k.name));
        auto* c = go->AddComponent<CreatureObject>();
        go->SetActive(true);
        c->Init();
        listeners.push_back(c);
    }
    // The listeners were placed through their transforms and no frame has run since, so physics
    // has to take over the new places before the event searches for them.
    engine::Physics2D::SyncTransforms();
    Event(fruit, "call_help");
    // The call only sends the event; the listeners' trees need frames to notice it and set their
    // variable.
    Frames(3);
    for (size_t i = 0; i < listeners.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(listeners[i]->behavior->GetVariable("Alerted")->GetBool(), cases[i].alerted);
    }
}

TEST_F(ShooterTest, ThePapayasAimIsClampedOnThePeersButSentWhole) {
    struct Case {
        const char* name;
        engine::Vector2 target;  // from the papaya's centre
        // The whole angle as sent, measured from the side the enemy faces: a target at (-3, 3)
        // turns it left and gives 45, not 135.
        float a;
        bool isFacing;
        // The same angle held within the limit of 80, so 90 becomes 80 while 45 and -45 pass
        // unchanged.
        float turned;  // the emitter's and the pivot's angle
        bool flipped;
    };
    for (const Case& k : {Case{"straight above", {0, 5}, 90, true, 80, false},
                          Case{"up to the left", {-3, 3}, 45, true, 45, true},
                          Case{"below to the right", {4, -4}, -45, true, -45, false},
                          Case{"at its centre", {0, 0}, 0, false, 0, false}}) {
        SCOPED_TRACE(k.name);
        auto* papaya = Enemy<PapayaObject>("Papaya");
        ASSERT_TRUE(papaya && papaya->emitter && papaya->aimPivot);
        papaya->FlipX({1, 0});
        const engine::Vector2 centre = papaya->Center().position().xy();
        // Placed from the centre and not from the feet, because the angles in the table are
        // measured from there. A target exactly on the centre has no direction, which is the case
        // where isFacing is false.
        papaya->target = engine::MakeRef(Point(centre + k.target));
        papaya->Aim();
        EXPECT_NEAR(papaya->lastAim.a, k.a, 1e-3f);
        EXPECT_EQ(papaya->lastAim.isFacing, k.isFacing);
        EXPECT_EQ(papaya->isFlipX, k.flipped);
        EXPECT_NEAR(papaya->emitter->transform().localRotation().PlanarAngle(), k.turned, 1e-3f);
        // The pivot moves on a circle of radius 20 in the enemy's own space: at 80 degrees it
        // stands near (3.5, 19.7). Being local, it needs no mirroring for the enemy that faces
        // left.
        const engine::Vector3 pivot = papaya->aimPivot->transform().localPosition();
        EXPECT_NEAR(Degrees(pivot.xy()), k.turned, 1e-3f);
        EXPECT_NEAR(pivot.magnitude(), 20, 1e-3f);
        papaya->gameObject().SetActive(false);
    }
}

TEST_F(ShooterTest, ThePapayaShowsItsLineWhileAimingAndFiresAlongItsLastAim) {
    auto* papaya = Enemy<PapayaObject>("Papaya");
    ASSERT_TRUE(papaya && papaya->emitter && papaya->line && papaya->follower);
    papaya->FlipX({1, 0});
    EXPECT_FALSE(papaya->emitter->gameObject().activeSelf()) << "no line before the first aim";
    papaya->target = engine::MakeRef(Point(papaya->Center().position().xy() + engine::Vector2{4, 4}));

    papaya->AimStart();
    EXPECT_TRUE(papaya->line->gameObject().activeInHierarchy());
    EXPECT_TRUE(papaya->follower->enabled());
    // Aim moves the pivot, and the frames let the skeleton bend its gun toward it; the shot below
    // depends on that bend.
    for (int i = 0; i < 10; ++i) {
        papaya->Aim();
        Frames(1);
    }
    // The line is cut to the distance of the last aim, so it ends at the target and not behind it.
    EXPECT_NEAR(papaya->line->maxDistance, papaya->lastAim.distance, 1e-4f);
    papaya->AimStop();
    EXPECT_FALSE(papaya->emitter->gameObject().activeSelf());
    EXPECT_FALSE(papaya->line->gameObject().activeInHierarchy());
    EXPECT_FALSE(papaya->follower->enabled());

    // The shot comes after AimStop, with line and follower already off, so its direction has to
    // survive from the aiming before.
    Event(papaya, "shoot");
    const std::vector<Bullet*> shots = Shots();
    ASSERT_EQ(shots.size(), 1u) << "the hidden emitter still fires";
    // The 2 degrees leave room for the gun, which follows the pivot through the skeleton and not
    // exactly.
    EXPECT_NEAR(Degrees(shots[0]->Heading()), 45, 2) << "along the gun, which the skeleton bent toward the pivot";

    // AimEnd brings the pivot back to straight ahead, 20 units along x, so the next aim does not
    // begin from the old angle.
    papaya->AimEnd();
    EXPECT_NEAR(papaya->aimPivot->transform().localPosition().x, 20, 1e-4f);
    EXPECT_NEAR(papaya->aimPivot->transform().localPosition().y, 0, 1e-4f);
}

// The death steps as the avocado's hooks and the listeners see them.
struct LoggedAvocado : AvocadoObject {
    // Belongs to the test and must be set before the first death, as the hooks write through it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    void Dead(bool isKilled) override {
        log->push_back("Dead");
        AvocadoObject::Dead(isKilled);
    }
    // This is a plain function that passes on the base routine, so the entry is written when the
    // routine is asked for, not when it ends.
    engine::Routine ShowDeadFX(bool isKilled) override {
        log->push_back("ShowDeadFX");
        return AvocadoObject::ShowDeadFX(isKilled);
    }
    void AfterDead(bool isKilled) override {
        log->push_back("AfterDead");
        AvocadoObject::AfterDead(isKilled);
    }
};

// Writes to the caller's list, so its entries mix in order with those of the hooks. The pairs in
// before keep who died and whether it was a kill.
struct DeathLog {
    std::vector<std::string>* log;
    std::vector<std::pair<const ICreature*, bool>> before;
    void OnBefore(CreatureDeadBeforeEvent& e) {
        log->push_back("CreatureDeadBeforeEvent");
        before.emplace_back(e.creature, e.isKilled);
    }
    void OnDead(CreatureDeadEvent&) { log->push_back("CreatureDeadEvent"); }
};

TEST_F(ShooterTest, DeathRunsDeadTheListenersTheFirstEventTheRoutineTheAfterStepAndTheLastEvent) {
    std::vector<std::string> log;
    DeathLog deaths{&log, {}};
    // The listener object is declared before the subscriptions, so it is destroyed after them.
    EventDispatcher::Subscription a = EventDispatcher::Instance().AddListener<CreatureDeadBeforeEvent>({&deaths, &DeathLog::OnBefore});
    EventDispatcher::Subscription b = EventDispatcher::Instance().AddListener<CreatureDeadEvent>({&deaths, &DeathLog::OnDead});
    // Built by hand, because the template would create the ordinary avocado and not the logging
    // one.
    engine::GameObject* go = world.CreateGameObject("Avocado");
    go->AddComponent<engine::LookRenderer>()->SetLook("enemy/avocado");
    go->AddComponent<engine::SkeletonAnimation>("enemy/avocado");
    auto* avocado = go->AddComponent<LoggedAvocado>();
    avocado->log = &log;
    avocado->SetFaction(Faction::Monster);
    avocado->Init();
    avocado->OnDead.Connect([&] { log.push_back("OnDead"); });

    ASSERT_TRUE(avocado->TryDead(true));
    // The steps from the effect on are spread over frames; 90 are enough for the routine to end
    // and the body to be switched off.
    Frames(90);
    EXPECT_THAT(log, ElementsAre("Dead", "OnDead", "CreatureDeadBeforeEvent", "ShowDeadFX", "AfterDead",
                                 "CreatureDeadEvent"));
    EXPECT_FALSE(go->activeSelf()) << "shrunk away and gone";
}

// The least a master needs: it is never full, summons nothing and counts the minions reported
// gone.
struct Summoner : CreatureObject, ISummonControl {
    bool IsSummonMAX() override { return false; }
    void SummonMinion() override {}
    void OnMinionDead() override { ++minionsGone; }
    int minionsGone = 0;
};

TEST_F(ShooterTest, AMastersDeathTakesItsAvocadoNotAsAKillAndItsBombStillGoesOff) {
    std::vector<std::string> log;
    DeathLog deaths{&log, {}};
    EventDispatcher::Subscription a = EventDispatcher::Instance().AddListener<CreatureDeadBeforeEvent>({&deaths, &DeathLog::OnBefore});
    engine::GameObject* masterGo = world.CreateGameObject("Master");
    // Master and minion stand about 9 units apart, so the place of the blast tells whose bomb it
    // was.
    masterGo->transform().SetPosition({-6, 0});
    masterGo->AddComponent<engine::LookRenderer>();
    auto* master = masterGo->AddComponent<Summoner>();
    master->SetFaction(Faction::Monster);
    master->Init();
    auto* minion = Enemy<AvocadoObject>("Avocado", {3, 2});
    ASSERT_TRUE(minion && minion->aoe);
    minion->gameObject().AddComponent<SummonMinion>()->SetMaster(master);
    ASSERT_TRUE(minion->IsMinion());

    ASSERT_TRUE(master->TryDead(true));
    // No frame has run since TryDead, so both deaths must have been announced within that one
    // call.
    ASSERT_EQ(deaths.before.size(), 2u);
    EXPECT_EQ(deaths.before[0], std::make_pair(static_cast<const ICreature*>(minion), false))
        << "the minion dies first, from the master's death listeners, not killed";
    EXPECT_EQ(deaths.before[1], std::make_pair(static_cast<const ICreature*>(master), true));

    std::vector<AOEExplosion*> blasts;
    // Stops at the first frame with a blast, so its place is compared while the bomb's object has
    // hardly moved. The limit of 90 keeps a missing blast from looping for ever.
    for (int i = 0; i < 90 && blasts.empty(); ++i) {
        Frames(1);
        blasts = world.FindObjectsOfType<AOEExplosion>();
    }
    ASSERT_EQ(blasts.size(), 1u) << "the bomb goes off at the end of the death routine";
    EXPECT_EQ(blasts[0]->GetFaction(), Faction::Monster);
    EXPECT_EQ(blasts[0]->ID(), minion->ID());
    EXPECT_NEAR((blasts[0]->transform().position() - minion->aoe->transform().position()).magnitude(), 0, 0.1f)
        << "where the bomb hangs, as the body shrinks away";
    // The master hears of the loss only when the minion's death has run to its end, so some more
    // frames pass before the count is read.
    Frames(30);
    EXPECT_EQ(master->minionsGone, 1);
}

TEST_F(ShooterTest, AReusedCactusStartsHiddenAgainWithItsEmitterBoundAnew) {
    auto* cactus = Enemy<LittleCactusObject>("LittleCactus");
    ASSERT_TRUE(cactus && cactus->bodyArea && cactus->emitter);
    ASSERT_TRUE(cactus->bodyArea->isTrigger()) << "the hurt box is what hiding takes away";
    EXPECT_TRUE(cactus->IsHide());
    EXPECT_FALSE(cactus->bodyArea->enabled());

    // The skeleton itself sends "sound_appear" as "appear" plays.
    cactus->PlayAnimation(0, "appear", false);
    Frames(40);
    EXPECT_FALSE(cactus->IsHide());
    EXPECT_TRUE(cactus->bodyArea->enabled());
    EXPECT_EQ(cactus->idleAnimation, "idle");

    // It dies while it is out, so the second start has a visible state to undo: the hurt box is on
    // and the idle is the open one.
    ASSERT_TRUE(cactus->TryDead(true));
    Frames(90);
    ASSERT_FALSE(cactus->gameObject().activeSelf());
    cactus->gameObject().SetActive(true);
    // A new id shows the binding: an emitter left over from the first life would still carry the
    // old one.
    cactus->Init(77);
    EXPECT_TRUE(cactus->IsHide());
    EXPECT_FALSE(cactus->bodyArea->enabled());
    EXPECT_EQ(cactus->idleAnimation, "idle_hide");
    EXPECT_EQ(cactus->skeleton->state()->GetCurrent(0)->animationName(), "idle_hide");
    EXPECT_EQ(cactus->emitter->ID(), 77);

    // The whole round of appearing and hiding is played once more, to prove that the reused enemy
    // still reacts to its skeleton's events.
    cactus->PlayAnimation(0, "appear", false);
    Frames(40);
    ASSERT_FALSE(cactus->IsHide());
    cactus->PlayAnimation(0, "hide", false);
    Frames(40);
    EXPECT_TRUE(cactus->IsHide()) << "\"sound_hide\" puts it back";
    EXPECT_FALSE(cactus->bodyArea->enabled());
}

}  // namespace
}  // namespace game::shooters_test
