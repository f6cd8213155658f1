// Casts and overlap queries: nearest first, layer masks, triggers in or out.
#include <gmock/gmock.h>

#include <thread>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject().name());
    return out;
}

// Along +x from the origin: a trigger at 1, a wall on "Terrain" at 2, a crate on "Default" at 4.
class CastTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box(Object("trigger", {1, 0}, "Trigger"), {1, 1}, true);
        Box(Object("wall", {2, 0}, "Terrain"), {1, 1});
        Box(Object("crate", {4, 0}, "Default"), {1, 1});
    }
};

TEST_F(CastTest, RayFindsTheNearestHitThatPassesTheFilter) {
    struct Case {
        const char* what;
        QueryFilter filter;
        const char* expect;  // nullptr: no hit
        float distance;
    };
    const uint32_t terrainAndDefault = Layers::GetMask({"Terrain", "Default"});
    const Case cases[] = {
        {"everything", {}, "trigger", 0.5f},
        {"triggers ignored", {kAllLayers, Triggers::Ignore}, "wall", 1.5f},
        {"triggers only", {kAllLayers, Triggers::Only}, "trigger", 0.5f},
        {"dash check: solid terrain and default", {terrainAndDefault, Triggers::Ignore}, "wall", 1.5f},
        {"default only", {Layers::GetMask({"Default"})}, "crate", 3.5f},
        {"nothing on the mask", {Layers::GetMask({"Enemy"})}, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10, c.filter);
        if (!c.expect) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expect) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f) << c.what;
    }
    // Too short a ray, and a ray that starts inside a shape.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 0.4f));
    RaycastHit2D inside = Physics2D::Raycast({2, 0}, {1, 0}, 10, {Layers::GetMask({"Terrain"})});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.distance, 0);
    // The shape it starts in comes before a farther one the ray crosses.
    RaycastHit2D start = Physics2D::Raycast({2, 0}, {1, 0}, 10, {kAllLayers, Triggers::Ignore});
    ASSERT_TRUE(start);
    EXPECT_EQ(start.collider->gameObject().name(), "wall");
    EXPECT_EQ(start.distance, 0);
}

// The ray on one collider says what the ray on all says of it: for rays that
// cross it, start inside it, stop short, or pass a filter that leaves it out,
// and for a shot (found only where the ray starts inside it).
TEST_F(CastTest, TheRayOnOneColliderIsTheFullRaysHitOfIt) {
    GameObject* ball = Object("ball", {3, 1.5f}, "Default");
    Circle(ball, 0.5f);
    Box(ball, {0.4f, 2.0f});  // two shapes on one object
    GameObject* shot = Object("shot", {6, 0}, "Default");
    shot->AddComponent<ShotCollider2D>()->SetRadius(0.3f);
    struct Ray {
        Vector2 from, dir;
        float length;
        QueryFilter filter;
    };
    const Ray rays[] = {
        {{0, 0}, {1, 0}, 10, {}},
        {{0, 1.4f}, {1, 0.05f}, 10, {}},
        {{2, 0}, {1, 0}, 10, {kAllLayers, Triggers::Ignore}},
        {{3, 1.5f}, {-1, -1}, 10, {}},
        {{0, 0}, {1, 0}, 1.2f, {}},
        {{0, 0}, {1, 0}, 10, {Layers::GetMask({"Terrain"})}},
        {{6.1f, 0}, {0, 1}, 10, {}},
        {{5, 5}, {0, 0}, 10, {}},
    };
    for (const Ray& r : rays)
        for (Collider2D* target : world.FindObjectsOfType<Collider2D>()) {
            RaycastHit2D want{};
            for (const RaycastHit2D& h : Physics2D::RaycastAll(r.from, r.dir, r.length, r.filter))
                if (h.collider == target) {
                    want = h;
                    break;
                }
            RaycastHit2D got = Physics2D::RaycastCollider(*target, r.from, r.dir, r.length, r.filter);
            const std::string what = target->gameObject().name() + " from " + std::to_string(r.from.x) + "," +
                                     std::to_string(r.from.y);
            EXPECT_EQ(got.collider, want.collider) << what;
            EXPECT_EQ(got.point, want.point) << what;
            EXPECT_EQ(got.distance, want.distance) << what;
        }
}

TEST_F(CastTest, AllHitsComeNearestFirstOncePerCollider) {
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 10);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->gameObject().name());
    EXPECT_THAT(names, ElementsAre("trigger", "wall", "crate"));
    EXPECT_FALSE(Physics2D::Linecast({0, 0}, {1.4f, 0}, {kAllLayers, Triggers::Ignore}));
    EXPECT_TRUE(Physics2D::Linecast({0, 0}, {1.6f, 0}, {kAllLayers, Triggers::Ignore}));
}

TEST_F(CastTest, CircleCastStopsAtTheSurfaceAndReportsAnOverlapAtTheStart) {
    const QueryFilter wallOnly{Layers::GetMask({"Terrain"})};
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.3f, {1, 0}, 5, wallOnly);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 1.2f, 0.02f);
    EXPECT_NEAR(hit.point.x, 1.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);

    // A shot beside the wall already touches it: the normal still points out of the wall,
    // so a rebound can mirror the shot's course.
    RaycastHit2D start = Physics2D::CircleCast({1.3f, 0.1f}, 0.3f, {1, 1}, 1, wallOnly);
    ASSERT_TRUE(start);
    EXPECT_EQ(start.distance, 0);
    EXPECT_NEAR(start.normal.x, -1, 1e-3f);
    EXPECT_NEAR(start.normal.y, 0, 1e-3f);

    EXPECT_FALSE(Physics2D::CircleCast({0, 2}, 0.3f, {1, 0}, 5, wallOnly));
}

TEST_F(PhysicsTest, OverlapCircleCanListEnemyTriggersOnlyInQueryOrder) {
    // The area query the game uses for "enemies around a point".
    Circle(Object("near", {1, 0}, "Enemy"), 0.4f, true);
    auto* capsule = Object("capsule", {-1, 0}, "Enemy")->AddComponent<CapsuleCollider2D>();
    capsule->SetSize({0.5f, 2});
    capsule->SetIsTrigger(true);
    Circle(Object("solid", {0, 1}, "Enemy"), 0.4f, false);
    Circle(Object("far", {5, 0}, "Enemy"), 0.4f, true);
    Circle(Object("player", {0, -1}, "Player"), 0.4f, true);

    auto got = Names(Physics2D::OverlapCircleAll({0, 0}, 1.5f, {Layers::GetMask({"Enemy"}), Triggers::Only}));
    EXPECT_THAT(got, testing::UnorderedElementsAre("near", "capsule"));
    EXPECT_EQ(got, Names(Physics2D::OverlapCircleAll({0, 0}, 1.5f, {Layers::GetMask({"Enemy"}), Triggers::Only})));
    EXPECT_THAT(Names(Physics2D::OverlapCircleAll({0, 0}, 1.5f, {Layers::GetMask({"Enemy"}), Triggers::Ignore})),
                ElementsAre("solid"));
}

TEST_F(PhysicsTest, PointBoxAndColliderOverlaps) {
    BoxCollider2D* crate = Box(Object("crate", {0, 0}), {2, 2});
    Circle(Object("coin", {1.2f, 0}), 0.3f, true);
    EXPECT_THAT(Names(Physics2D::OverlapPointAll({0.9f, 0.9f})), ElementsAre("crate"));
    EXPECT_THAT(Names(Physics2D::OverlapPointAll({1.1f, 0.8f})), IsEmpty());
    // A box turned 45 degrees reaches the coin with a corner; unturned it does not.
    EXPECT_THAT(Names(Physics2D::OverlapBoxAll({2.1f, 0}, {1, 1}, 0)), IsEmpty());
    EXPECT_THAT(Names(Physics2D::OverlapBoxAll({2.1f, 0}, {1, 1}, 45)), ElementsAre("coin"));
    // The collider's own shapes, never itself; the mask applies.
    EXPECT_THAT(Names(Physics2D::OverlapColliderAll(*crate)), ElementsAre("coin"));
    EXPECT_THAT(Names(Physics2D::OverlapColliderAll(*crate, {Layers::GetMask({"Enemy"})})), IsEmpty());
}

TEST_F(PhysicsTest, AConcavePolygonKeepsItsNotch) {
    auto* l = Object("ell", {0, 0})->AddComponent<PolygonCollider2D>();
    l->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 1.5f}), l);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), l);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({1.5f, 3}, {0, -1}, 1.8f));  // down into the notch
}

TEST_F(PhysicsTest, QueriesSeeNewShapesAtOnceAndMovedObjectsAfterASync) {
    GameObject* go = Object("crate", {0, 0});
    CircleCollider2D* c = Circle(go, 0.5f);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);
    c->SetRadius(2);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), c);
    go->transform().SetPosition(Vector2{10, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);  // still where the last step left it
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), c);
}

TEST_F(PhysicsTest, QueriesWithoutAWorldFindNothing) {
    Circle(Object("crate", {0, 0}), 1);
    // The current world is per thread: a thread without one finds nothing.
    std::vector<Collider2D*> got{nullptr};
    std::thread([&] { got = Physics2D::OverlapCircleAll({0, 0}, 10); }).join();
    EXPECT_THAT(got, IsEmpty());
}

}  // namespace
}  // namespace physics_test
