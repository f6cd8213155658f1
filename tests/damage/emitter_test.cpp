// Emitters: the pattern geometry, the weapon buffs they carry, the emitting bullet.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "DamageFixture.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"

namespace damage_test {
namespace {

// A copy of one bullet's heading in degrees and its position, so a test can keep or change it
// without touching the bullet.
struct Shot {
    float angle;
    float x, y;
};

// Adds an emitter factory and a reader of the bullets in play to the damage fixture. Since the
// bullets do not move, their positions still tell where they were fired when a test reads them
// many frames later.
class EmitterTest : public DamageTest {
protected:
    // Init runs in here, so whatever must be in place for it, such as an event listener, has to be
    // set up before the call. The pattern's own fields are set on the returned emitter before
    // Emit.
    template <class E>
    E* MakeEmitter(Vector2 pos, float turn = 0) {
        GameObject* go = world.CreateGameObject("emitter");
        go->transform().SetPosition(pos);
        go->transform().SetRotation(engine::Quaternion::AngleAxis(turn, {0, 0, 1}));
        E* e = go->AddComponent<E>();
        e->damageEntity = "test/Bullet";
        if constexpr (std::is_base_of_v<BulletEmitter, E>) e->range = 100;  // speed 0: they stay put
        e->Init(50, Faction::Monster);
        return e;
    }
    // Every bullet in play, in creation order.
    std::vector<Shot> Shots() {
        std::vector<Shot> out;
        for (Bullet* b : world.FindObjectsOfType<Bullet>()) {
            Vector3 p = b->transform().position();
            out.push_back({b->transform().rotation().PlanarAngle(), p.x, p.y});
        }
        return out;
    }
    // Rounds to hundredths of a degree so that whole lists can be matched exactly: 89.9996 becomes
    // 90.
    static std::vector<float> Angles(const std::vector<Shot>& shots) {
        std::vector<float> a;
        for (const Shot& s : shots) a.push_back(std::round(s.angle * 100) / 100);
        return a;
    }
};

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatNear;

// Each shot sits in the middle of an equal slice of the 70 degrees. Four shots give slices of
// 17.5, so the first is at -35 + 8.75 = -26.25; five give slices of 14 and start at -28. A count
// of 0 gives no shots and 1 gives straight ahead.
TEST_F(EmitterTest, FanGeometry) {
    struct Case {
        int n;
        std::vector<float> angles;
    };
    const Case cases[] = {{0, {}}, {1, {0}}, {4, {-26.25f, -8.75f, 8.75f, 26.25f}}, {5, {-28, -14, 0, 14, 28}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(SectorTurns(c.n, 70), c.angles);
        auto* fan = MakeEmitter<BulletSetSector>({0, 0});
        fan->bulletCount = c.n;
        fan->offset = 1;
        // The direction has length 2 on purpose: with an offset of 1 the shots must start at y =
        // 1, so its length may not scale the offset.
        fan->Emit(Vector2{0, 2});
        std::vector<Shot> shots = Shots();
        ASSERT_EQ(shots.size(), c.angles.size());
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_NEAR(shots[i].angle, 90 + c.angles[i], 1e-3);
            EXPECT_NEAR(shots[i].y, 1, 1e-5);  // all from one point, offset along the direction
        }
        // Clears this case's bullets and emitter and lets a step pass, because Shots counts all
        // bullets in the world and the next case expects its own number.
        for (Bullet* b : world.FindObjectsOfType<Bullet>()) world.Destroy(&b->gameObject());
        world.Destroy(&fan->gameObject());
        Steps(1);
    }
}

TEST_F(EmitterTest, ARingOfEightOnATurnedEmitterStaysWithinItsAccuracy) {
    auto* ring = MakeEmitter<BulletSetAround>({0, 0}, 10);
    // Must be set before the step below: eight shots make 45 degrees between neighbours, counted
    // from the emitter's turn of 10.
    ring->bulletCount = 8;
    ring->accuracy = 2;
    Steps(1);  // its start works out the angle step
    ring->Emit();
    std::vector<Shot> shots = Shots();
    ASSERT_EQ(shots.size(), 8u);
    for (size_t i = 0; i < shots.size(); ++i) {
        float expected = 10 + 45 * float(i);
        // Compares on the circle, as a heading may come back negative. A shot at -171 where 190 is
        // expected gives 359, and 360 - 359 leaves the true error of 1. Adding 720 keeps the value
        // given to fmod positive.
        float d = std::fmod(shots[i].angle - expected + 720, 360.0f);
        EXPECT_LE(std::min(d, 360 - d), 2.001f);
    }
}

// Firing both ways doubles the count, not the points: the three forward shots come first, then
// three backward ones from the same places. The row starts at the emitter and runs down in steps
// of 0.5; it is not centred.
TEST_F(EmitterTest, ARowOfThreeBothWaysFiresSixFromThreePoints) {
    auto* row = MakeEmitter<BulletSetRow>({0, 0}, 33);  // the emitter's own turn is ignored
    row->bulletCount = 3;
    row->isBothSide = true;
    row->Emit();
    std::vector<Shot> shots = Shots();
    ASSERT_EQ(shots.size(), 6u);
    // A half turn can be reported as 180 or -180, so the sign is dropped before matching.
    for (Shot& s : shots) s.angle = std::fabs(s.angle);
    EXPECT_THAT(Angles(shots), ElementsAre(0, 0, 0, 180, 180, 180));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(shots[i].y, -0.5f * i, 1e-4);
        EXPECT_NEAR(shots[i + 3].y, -0.5f * i, 1e-4);
    }
}

// The direction is fixed when Emit is called, while the position is read anew for each shot.
TEST_F(EmitterTest, ALineFiresOneByOneInTheFirstDirectionFromWhereTheEmitterIs) {
    auto* line = MakeEmitter<BulletSetLine>({0, 0});
    line->bulletCount = 5;
    line->Emit(Vector2{0, 1});
    line->transform().SetRotation(engine::Quaternion::AngleAxis(90, {0, 0, 1}));  // turning later changes nothing
    std::vector<double> times;
    for (int f = 0; f < 40; ++f) {
        line->transform().SetPosition(Vector2{0.1f * f, 0});
        // Notes the time at which a new shot is first seen. Five shots have four gaps of 0.1 s,
        // hence the 0.4 below, with about one frame of tolerance.
        if (Shots().size() > times.size()) times.push_back(world.time().time);
        Frames(1);
    }
    std::vector<Shot> shots = Shots();
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_NEAR(times.back() - times.front(), 0.4, 0.02);
    EXPECT_THAT(Angles(shots), ElementsAre(90, 90, 90, 90, 90));
    EXPECT_LT(shots[0].x, shots[4].x);  // each from the moving emitter
}

// Unlike the plain line, the later fans keep the origin of the first: the emitter climbs 0.2 a
// frame, yet all three shots lie at y = 0.
TEST_F(EmitterTest, FansOneAfterAnotherStartWhereTheEmissionBegan) {
    auto* e = MakeEmitter<BulletSetSectorAndLine>({0, 0});
    e->bulletLineCount = 3;
    e->bulletSectorCount = 1;
    e->Emit(Vector2{1, 0});
    for (int f = 0; f < 30; ++f) {
        e->transform().SetPosition(Vector2{0, 0.2f * f});
        Frames(1);
    }
    std::vector<Shot> shots = Shots();
    ASSERT_EQ(shots.size(), 3u);
    for (const Shot& s : shots) EXPECT_NEAR(s.y, 0, 1e-5);
}

// The 15 thorns come in groups of three: the middle one, then one a unit to the left and one a
// unit to the right. The groups stand at x = 3, 5, 7, 9 and 11, each within a small scatter.
TEST_F(EmitterTest, AThornLineGrowsFiveStepsOfThreeTwoUnitsApart) {
    auto* thorns = MakeEmitter<ThronEmitter>({0, 0});
    thorns->range = 10;
    thorns->Emit(Vector2{1, 0});
    Frames(40);
    std::vector<Shot> shots = Shots();
    ASSERT_EQ(shots.size(), 15u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(shots[3 * i].x, 3 + 2 * i, 0.11);  // offset 3, then width 2 a step
        EXPECT_NEAR(shots[3 * i + 1].y, 1, 0.11);
        EXPECT_NEAR(shots[3 * i + 2].y, -1, 0.11);
    }
}

// Counts through a borrowed pointer, so the counter must outlive each emitter that holds this
// buff.
struct CountingBuff : IWeaponBuff {
    int* seen;
    explicit CountingBuff(int* s) : seen(s) {}
    void OnDamageEntitySpawn(DamageObject&) override { ++*seen; }
};

struct BuffGiver {
    int* seen;
    void OnInit(EmitterInitEvent& e) {
        // Reads the faction during the event, which works because Init has already stored it when
        // the event is raised.
        if (e.emitter->GetFaction() != Faction::Player) e.emitter->buffList.push_back(std::make_shared<CountingBuff>(seen));
    }
};

TEST_F(EmitterTest, WeaponBuffsAddedAtInitSeeEveryBulletAndAnUnknownBuffTextGivesNone) {
    int seen = 0;
    BuffGiver giver{&seen};
    // Registered before the emitter is made, since MakeEmitter calls Init and the event would
    // otherwise pass unheard.
    EventDispatcher::Subscription sub = EventDispatcher::Instance().AddListener(&giver, &BuffGiver::OnInit);
    auto* fan = MakeEmitter<BulletSetSector>({0, 0});
    fan->bulletCount = 3;
    fan->Emit();
    EXPECT_EQ(seen, 3);
    // The same emitter loses the buff it got as a monster's: Init empties the list before the
    // event, so the count stays at 3.
    fan->Init(1, Faction::Player);  // a player's emitter gets none of them
    fan->Emit();
    EXPECT_EQ(seen, 3);

    engine::LogCapture logs;
    fan->buff = "NoSuchBuff(1)";
    fan->Init(50, Faction::Monster);
    // One entry after a second Init as a monster's also shows that buffs do not pile up from one
    // Init to the next.
    EXPECT_EQ(fan->buffList.size(), 1u);  // only the listener's
    EXPECT_TRUE(logs.Contains("NoSuchBuff"));
}

// The child emitter is given just a template; damage 4, range 100 and the faction of its shot come
// from the bullet that carries it.
TEST_F(EmitterTest, AnEmittingBulletWithFirstEmitFiresInItsFirstHostFrame) {
    world.templates().Register("test/EmitBullet", [](GameObject& go) {
        go.AddComponent<engine::ShotCollider2D>();
        auto* b = go.AddComponent<EmitBullet>();
        GameObject* child = go.world().CreateGameObject("emitter", &go);
        auto* e = child->AddComponent<BulletEmitter>();
        e->damageEntity = "test/Bullet";
        b->emitter = engine::MakeRef(e);
        b->isFirstEmit = true;
    });
    auto* eb = world.Instantiate(*world.FindTemplate("test/EmitBullet"))->GetComponent<EmitBullet>();
    eb->Init(50, Faction::Monster, 4.0f, 0, 0, 2);
    eb->Setup(0, 100, false);
    Frames(1);
    auto all = world.FindObjectsOfType<Bullet>();
    ASSERT_EQ(all.size(), 2u);
    // An EmitBullet is itself found as a Bullet, and the order of the two is not relied on.
    Bullet* shot = all[0] == eb ? all[1] : all[0];
    EXPECT_EQ(shot->damage, 4);
    EXPECT_EQ(shot->range, 100);
    EXPECT_EQ(shot->GetFaction(), Faction::Monster);
}

}  // namespace
}  // namespace damage_test
