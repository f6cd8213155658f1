// Shot colliders: projectiles swept outside the physics engine, heard as triggers.
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Checks that shot colliders, which are swept from step to step without a body in the physics
// engine, give the same trigger calls, touching lists and query results as ordinary trigger
// colliders. Tests place shots by setting the transform, run fixed steps and drain the shared log
// with this helper, so each expectation covers the calls since the last drain. The sweep sees the
// path between two steps, while overlap queries and switching off work without a step. The last
// test counts calls per object instead of logging them.
std::vector<std::string> Take(std::vector<std::string>& log) {
    auto out = std::move(log);
    log.clear();
    return out;
}

class ShotTest : public PhysicsTest {
protected:
    // Adds neither a body nor a trigger flag: the collider type alone makes the shot heard as a
    // trigger.
    ShotCollider2D* Shot(GameObject* go, float r) {
        auto* s = go->AddComponent<ShotCollider2D>();
        s->SetRadius(r);
        return s;
    }
};

TEST_F(ShotTest, EntersStaysAndLeavesLikeATriggerOnBothSides) {
    GameObject* box = Object("box", {0, 0}, "Enemy");
    Box(box, {1, 1}, true);
    Record(box);
    GameObject* shot = Object("shot", {-2, 0}, "Damage");
    ShotCollider2D* sc = Shot(shot, 0.2f);
    Record(shot);
    EXPECT_EQ(physics().bodyCount(), 1u);  // only the box is in the engine

    Steps(1);
    EXPECT_THAT(Take(log), IsEmpty());
    // The shot reaches to -0.4 and the box starts at -0.5, an overlap of 0.1.
    shot->transform().SetPosition(Vector2{-0.6f, 0});
    Steps(1);
    // The order of the two sides is left open here, unlike in the tests of engine triggers.
    EXPECT_THAT(Take(log), UnorderedElementsAre("box enter shot", "shot enter box"));
    EXPECT_TRUE(sc->IsTouching(*box->GetComponent<BoxCollider2D>()));
    Steps(1);
    EXPECT_THAT(Take(log), UnorderedElementsAre("box stay shot", "shot stay box"));
    // The way from -0.6 to 2 leads across the whole box, yet a pair that already touches is
    // expected to end in this same step.
    shot->transform().SetPosition(Vector2{2, 0});
    Steps(1);
    EXPECT_THAT(Take(log), UnorderedElementsAre("box exit shot", "shot exit box"));
}

TEST_F(ShotTest, ShapesAndShotsFarBeyondTheRoomLeaveTheSweepWorking) {
    // A guest's pose may put a body or a shot anywhere: the sweep's grid
    // cells stay within int's range (the sanitizer build stops at an overflow).
    GameObject* box = Object("box", {0, 0}, "Enemy");
    Box(box, {1, 1}, true);
    // The far shapes are on a layer that Damage collides with, so the layer rule does not keep
    // them out of the sweep.
    Box(Object("far wall", {3e37f, -3e37f}, "Enemy"), {1, 1});
    Box(Object("far body", {-3e37f, -3e37f}, "Enemy"), {1, 1}, true);
    GameObject* shot = Object("shot", {-3e37f, 3e37f}, "Damage");
    ShotCollider2D* sc = Shot(shot, 0.2f);
    Steps(1);
    // Coming back makes one sweep of about 3e37 units along each axis, with the box at its very
    // end.
    shot->transform().SetPosition(Vector2{-0.6f, 0});
    // The first step takes that long sweep and the second starts beside the box; the contact must
    // stand after both.
    Steps(2);
    EXPECT_TRUE(sc->IsTouching(*box->GetComponent<BoxCollider2D>()));
}

TEST_F(ShotTest, SwitchedOffAndOnReportsItsContactsAnew) {
    GameObject* box = Object("box", {0, 0}, "Terrain");
    Box(box, {1, 1});  // a solid wall is heard as a trigger by a shot
    GameObject* shot = Object("shot", {0.5f, 0}, "Damage");
    ShotCollider2D* sc = Shot(shot, 0.2f);
    Record(shot);
    // Only the shot has a recorder, so two steps give its enter and its stay and nothing from the
    // box.
    Steps(2);
    EXPECT_THAT(Take(log), ElementsAre("shot enter box", "shot stay box"));
    // The exit goes out without a step. The contact is then forgotten, so switching back on brings
    // an enter instead of a stay.
    sc->SetEnabled(false);
    EXPECT_THAT(Take(log), ElementsAre("shot exit box"));
    sc->SetEnabled(true);
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot enter box"));
}

TEST_F(ShotTest, AFastShotHitsWhatItPassedWithinOneStep) {
    GameObject* thin = Object("thin", {0, 0}, "Enemy");
    // The box is 0.1 wide and the shot stops 3 units away on either side, so no step ends with the
    // two overlapping.
    Box(thin, {0.1f, 1}, true);
    GameObject* shot = Object("shot", {-3, 0}, "Damage");
    Shot(shot, 0.1f);
    Record(shot);
    Steps(1);
    shot->transform().SetPosition(Vector2{3, 0});  // jumped clean over it
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot enter thin"));
    // The shot now rests at 3, so the contact made in passing ends with an exit and no stay.
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot exit thin"));
}

TEST_F(ShotTest, SeesFixedShapesFarApartAndAsTheyMoveComeAndGo) {
    // Shapes without a body are filed once and again only when one changes.
    GameObject* near = Object("near", {0, 0}, "Terrain");
    Box(near, {1, 1});
    GameObject* far = Object("far", {300, -200}, "Terrain");
    // It spans x from 280 to 320. The shot meets it at 310, 10 units off its centre, so the whole
    // length has to be found and not just the middle.
    Box(far, {40, 1});  // long, and far enough to need coarser cells
    GameObject* shot = Object("shot", {0, 3}, "Damage");
    Shot(shot, 0.2f);
    Record(shot);
    Steps(1);
    EXPECT_THAT(Take(log), IsEmpty());
    shot->transform().SetPosition(Vector2{310, -200});
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot enter far"));
    // Now the fixed shape moves while the shot stands still. It lies 5 units above the shot, and
    // the old place must no longer count.
    far->transform().SetPosition(Vector2{310, -195});
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot exit far"));
    // The wall now spans x from -20 to 20 at y = -50. The shot stops 10 units below it, so neither
    // the new place nor the old one may report a touch.
    far->transform().SetPosition(Vector2{0, -50});
    shot->transform().SetPosition(Vector2{10, -60});
    Steps(1);
    EXPECT_THAT(Take(log), IsEmpty());
    // Again 10 units off the centre, this time at the wall's new place.
    shot->transform().SetPosition(Vector2{10, -50});
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot enter far"));
    shot->transform().SetPosition(Vector2{310, -200});
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot exit far"));
    // A shape made right on top of a resting shot must be found without the shot moving.
    GameObject* added = Object("added", {310, -200}, "Terrain");
    Box(added, {1, 1});
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot enter added"));
    added->SetActive(false);
    EXPECT_THAT(Take(log), ElementsAre("shot exit added"));
    // Two quiet steps show that the removed shape is not found again and its exit not repeated.
    Steps(2);
    EXPECT_THAT(Take(log), IsEmpty());
}

TEST_F(ShotTest, TouchesOnlyLayersItsLayerCollidesWithAndNeverOtherShots) {
    // Everything in this test sits at the origin and overlaps, so just the layer rule and the rule
    // between shots can keep the log empty.
    GameObject* fx = Object("fx", {0, 0}, "FX");
    Box(fx, {1, 1}, true);
    GameObject* other = Object("other", {0, 0}, "Damage");
    Shot(other, 0.3f);
    GameObject* shot = Object("shot", {0, 0}, "Damage");
    Shot(shot, 0.3f);
    Record(shot);
    Steps(2);
    EXPECT_THAT(Take(log), IsEmpty());
}

TEST_F(ShotTest, OverlapQueriesFindShotsWithTheirFilterAndScale) {
    GameObject* shot = Object("shot", {1, 0}, "Damage");
    ShotCollider2D* sc = Shot(shot, 0.2f);
    const uint32_t damage = Layers::Bit(Layers::NameToLayer("Damage"));
    // No step has run since the shot was made. Its near edge is at 1 - 0.2 = 0.8, which a radius
    // of 0.85 reaches and 0.75 does not.
    EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.85f, {damage}), ElementsAre(sc));
    EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.75f, {damage}), IsEmpty());
    // Shots count as triggers for the filter, though nothing set the flag on them.
    EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.85f, {damage, Triggers::Ignore}), IsEmpty());
    EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.85f, {Layers::Bit(0)}), IsEmpty());
    shot->transform().SetLocalScale({2, 2, 1});  // radius 0.4
    // The doubled scale moves the near edge to 0.6, and the query sees it without a step or a
    // sync.
    EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.65f, {damage}), ElementsAre(sc));

    GameObject* area = Object("area", {0, 0}, "Default");
    // Half its width is 0.75, past the shot's near edge at 0.6.
    BoxCollider2D* box = Box(area, {1.5f, 1}, true);
    Steps(1);
    EXPECT_THAT(Physics2D::OverlapColliderAll(*box, {damage}), ElementsAre(sc));
    // The same overlap must be found from the shot's side as well.
    EXPECT_THAT(Physics2D::OverlapColliderAll(*sc), ElementsAre(box));
    sc->SetEnabled(false);
    EXPECT_THAT(Physics2D::OverlapColliderAll(*box, {damage}), IsEmpty());
}

TEST_F(ShotTest, OverlapQueriesFindTheShotsOfTheirMaskBeforeAndAfterAStep) {
    // Shots on two layers beside an engine trigger: each mask finds what is on
    // its layers, in the same order, whether the shots have stepped or not,
    // and a shot that came since the step is found on the layer it moved to.
    const uint32_t damage = Layers::Bit(Layers::NameToLayer("Damage"));
    const uint32_t fx = Layers::Bit(Layers::NameToLayer("FX"));
    const uint32_t enemy = Layers::Bit(Layers::NameToLayer("Enemy"));
    // These three shots are each centred 0.2 from the origin with radius 0.2. The origin lies on
    // their very edge, and the point query has to count that.
    ShotCollider2D* a = Shot(Object("a", {0.2f, 0}, "Damage"), 0.2f);
    ShotCollider2D* b = Shot(Object("b", {-0.2f, 0}, "FX"), 0.2f);
    ShotCollider2D* c = Shot(Object("c", {0, 0.2f}, "Damage"), 0.2f);
    // On the Damage layer but out of reach, so the queries must leave it out by its place and not
    // by the mask.
    Shot(Object("far", {9, 9}, "Damage"), 0.2f);
    BoxCollider2D* box = Box(Object("box", {0, 0}, "Enemy"), {1, 1}, true);
    struct Case {
        uint32_t mask;
        // Compared as a list, so the order counts: the engine's collider comes first, then the
        // shots as they were made.
        std::vector<Collider2D*> found;
    };
    const std::vector<Case> cases = {
        {damage, {a, c}},       {fx, {b}},          {enemy, {box}},
        {damage | fx | enemy, {box, a, b, c}},      {Layers::Bit(0), {}},
    };
    // The first pass queries shots that have not stepped yet, the second the same shots after one
    // step; the answers must match.
    for (int stepped = 0; stepped < 2; ++stepped) {
        for (const Case& k : cases) {
            EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.5f, {k.mask}), k.found) << k.mask << " " << stepped;
            EXPECT_EQ(Physics2D::OverlapBoxAll({0, 0}, {1, 1}, 0, {k.mask}), k.found) << k.mask << " " << stepped;
            EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, {k.mask}), k.found) << k.mask << " " << stepped;
        }
        Steps(1);
    }

    GameObject* late = Object("late", {0, -0.2f}, "Damage");
    ShotCollider2D* d = Shot(late, 0.2f);
    late->SetLayer(Layers::NameToLayer("Shadow"));  // as a shot's Awake may, after its collider came
    const uint32_t shadow = Layers::Bit(Layers::NameToLayer("Shadow"));
    // The collider was made while its object was still on Damage. The query must go by the layer
    // the object has now, and the Damage query must no longer find it.
    EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.5f, {shadow}), ElementsAre(d));
    EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.5f, {damage}), ElementsAre(a, c));
    d->SetEnabled(false);
    EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.5f, {shadow}), IsEmpty());
    d->SetEnabled(true);
    Steps(1);
    EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.5f, {shadow}), ElementsAre(d));
    a->SetEnabled(false);  // a shot gone since the step
    EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.5f, {damage}), ElementsAre(c));
}

TEST_F(ShotTest, APooledShotIsWhereItsParentsPutIt) {
    // Pools keep their shots as children: the parent's move, turn and scale count.
    const uint32_t damage = Layers::Bit(Layers::NameToLayer("Damage"));
    GameObject* pool = Object("pool", {5, 0}, "Default");
    // Turned a quarter, the pool takes the shot's local (1, 0) to (0, 1), which puts it at (5, 1)
    // in the world.
    pool->transform().SetRotation(Quaternion::Euler(0, 0, 90));
    GameObject* shot = Object("shot", {0, 0}, "Damage");
    shot->transform().SetParent(&pool->transform(), false);
    shot->transform().SetLocalPosition({1, 0, 0});
    ShotCollider2D* sc = Shot(shot, 0.2f);
    EXPECT_THAT(Physics2D::OverlapCircleAll({5, 1}, 0.25f, {damage}), ElementsAre(sc));
    // This is where the shot would be if the pool's turn were left out.
    EXPECT_THAT(Physics2D::OverlapCircleAll({6, 0}, 0.25f, {damage}), IsEmpty());
    pool->transform().SetPosition(Vector2{-5, 0});
    pool->transform().SetLocalScale({2, 2, 1});  // the shot now at (-5, 2), radius 0.4
    // The query reaches down to 2.35. The scaled shot reaches up to 2.4, but with its own radius
    // of 0.2 it would end at 2.2 and be missed.
    EXPECT_THAT(Physics2D::OverlapCircleAll({-5, 2.5f}, 0.15f, {damage}), ElementsAre(sc));
    EXPECT_THAT(Physics2D::OverlapCircleAll({5, 1}, 0.25f, {damage}), IsEmpty());

    GameObject* box = Object("box", {-5, 0}, "Enemy");
    Box(box, {1, 1}, true);
    Record(box);
    // The shot's lower edge is at 1.6 and the box's top at 0.5, so nothing touches yet.
    Steps(1);
    EXPECT_THAT(Take(log), IsEmpty());
    shot->transform().SetLocalPosition({0.3f, 0, 0});  // world (-5, 0.6): overlaps the box
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("box enter shot"));
}

TEST_F(ShotTest, RadiusAndOffsetSetInFlightCountFromTheNextStep) {
    GameObject* box = Object("box", {0, 0}, "Enemy");
    Box(box, {1, 1}, true);
    GameObject* shot = Object("shot", {-1, 0}, "Damage");
    ShotCollider2D* sc = Shot(shot, 0.2f);
    Record(shot);
    Steps(1);
    EXPECT_THAT(Take(log), IsEmpty());
    // The shot stays at -1 through the whole test. A radius of 0.2 reaches -0.8, short of the box
    // at -0.5; a radius of 0.6 reaches -0.4 and touches.
    sc->SetRadius(0.6f);
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot enter box"));
    sc->SetRadius(0.2f);
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot exit box"));
    // The offset puts the circle's centre at -0.4, inside the box, while the object itself stays
    // outside.
    sc->SetOffset({0.6f, 0});
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("shot enter box"));
}

// Counts the calls its object hears.
struct Tally : Component {
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
};

TEST_F(ShotTest, HundredsOfShotsComingAndGoingKeepEachContactOnce) {
    // Many pairs made and ended in one step, some by leaving and some by
    // switching off, with shots taken out of the middle of the sweep's list.
    constexpr int kTargets = 40, kShots = 400;
    std::vector<GameObject*> targets;
    for (int i = 0; i < kTargets; ++i) {
        // Targets stand 2 apart and are 0.5 wide, so a shot can touch one at most.
        targets.push_back(Object("t" + std::to_string(i), {float(i) * 2, 0}, "Enemy"));
        Box(targets.back(), {0.5f, 0.5f}, true);
    }
    std::vector<ShotCollider2D*> shots;
    std::vector<Tally*> tallies;
    for (int j = 0; j < kShots; ++j) {
        // Ten shots share each target, shifted by up to 0.09 so that they do not coincide. Shot
        // 85, for example, belongs to target 5 and stands at 10 + 0.02.
        GameObject* go = Object("s" + std::to_string(j), {float(j % kTargets) * 2 + 0.01f * float(j / kTargets), 0},
                                "Damage");
        shots.push_back(Shot(go, 0.1f));
        tallies.push_back(go->AddComponent<Tally>());
    }
    auto target = [&](int j) { return targets[size_t(j % kTargets)]->GetComponent<BoxCollider2D>(); };
    Steps(2);
    for (int j = 0; j < kShots; ++j) {
        // An exact match of one element also catches a contact listed twice.
        ASSERT_THAT(shots[size_t(j)]->touching(), ElementsAre(target(j))) << j;
        EXPECT_EQ(tallies[size_t(j)]->enters, 1) << j;
        EXPECT_EQ(tallies[size_t(j)]->stays, 1) << j;
    }
    // A third switched off, a third moved away, a third staying.
    for (int j = 0; j < kShots; ++j) {
        // These contacts end at once, before the step, while those of the shots moved away end
        // during it.
        if (j % 3 == 0) shots[size_t(j)]->SetEnabled(false);
        if (j % 3 == 1) shots[size_t(j)]->transform().SetPosition(Vector2{float(j % kTargets) * 2, 5});
    }
    Steps(1);
    for (int j = 0; j < kShots; ++j) {
        const Tally& t = *tallies[size_t(j)];
        // Both ways of ending must give exactly one exit, so the step may not repeat the one
        // already sent by switching off.
        EXPECT_EQ(t.exits, j % 3 == 2 ? 0 : 1) << j;
        EXPECT_EQ(t.enters, 1) << j;
        if (j % 3 == 2) EXPECT_THAT(shots[size_t(j)]->touching(), ElementsAre(target(j))) << j;
        else EXPECT_THAT(shots[size_t(j)]->touching(), IsEmpty()) << j;
    }
    for (int i = 0; i < kTargets; ++i) {
        size_t staying = 0;
        // Counts the shots of target i that stayed. For i = 0 these are 80, 200 and 320, so 3; for
        // i = 2 there are 4. The target's list must have lost the others.
        for (int j = i; j < kShots; j += kTargets) staying += j % 3 == 2;
        EXPECT_EQ(targets[size_t(i)]->GetComponent<BoxCollider2D>()->touching().size(), staying) << i;
    }
    // Back on, the switched-off ones touch anew.
    for (int j = 0; j < kShots; j += 3) shots[size_t(j)]->SetEnabled(true);
    Steps(1);
    for (int j = 0; j < kShots; j += 3) {
        // The second enter shows that the contact was made anew, not resumed with a stay.
        EXPECT_EQ(tallies[size_t(j)]->enters, 2) << j;
        EXPECT_THAT(shots[size_t(j)]->touching(), ElementsAre(target(j))) << j;
    }
}

}  // namespace
}  // namespace physics_test
