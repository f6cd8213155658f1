// Drawing order by height: sorters, their bases and targets, multi-part
// bodies, and the time-scale message authored sequences use.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/sequence/Messages.h"
#include "frame/depth/BatchQueueY.h"
#include "frame/depth/StaticY.h"
#include "frame/services/ChangeTimeScale.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using engine::GameObject;
using engine::LookRenderer;

// Gives the tests bare drawable objects and a shortcut to the drawing order a sorter has written
// into the renderer. No sorter is added here, so each test picks its own and can set heights
// first.
class DepthTest : public testing_support::WorldTest {
protected:
    // The position is set after the parent is attached and is a world position: a child placed at
    // y 5 under a body at 1.2 sorts at -500, not at -620. The renderer comes last, and a sorter
    // must be added after it, since a sorter that finds none removes itself.
    GameObject* Drawn(const char* name, engine::Vector3 at, GameObject* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->transform().SetPosition(at);
        go->AddComponent<LookRenderer>();
        return go;
    }
    static int Order(GameObject* go) { return go->GetComponent<engine::Renderer>()->sortingOrder(); }
};

TEST_F(DepthTest, OrderIsMinusAHundredTimesTheHeightTruncated) {
    struct Case {
        float y;
        int order;
    };
    // The cut is toward zero on both sides of the ground line: 1.234 gives -123.4 and then -123,
    // while -1.239 gives 123.9 and then 123, where rounding would give 124.
    for (Case c : {Case{1.234f, -123}, Case{-0.5f, 50}, Case{0, 0}, Case{-1.239f, 123}, Case{12.5f, -1250}}) {
        SCOPED_TRACE(c.y);
        GameObject* go = Drawn("thing", {3, c.y, 0});
        go->AddComponent<StaticY>();
        // No frame has run yet, so the order must already be written while the component is being
        // added.
        EXPECT_EQ(Order(go), c.order);
    }
}

TEST_F(DepthTest, HeightsBeyondIntsRangeGiveTheFarthestOrder) {
    // A guest's pose or a save may place an object anywhere: the order stays
    // within int's range (the sanitizer build stops at an overflow).
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float y;
        int order;
    };
    // 2.2e7 times -100 is -2.2e9, below int's minimum of -2147483648, so the order stops at that
    // end; 2.1e7 gives -2100000000, which still fits and must pass unchanged. NaN compares false
    // with both limits and needs an answer of its own, 0. The minimum is spelled as a subtraction
    // because 2147483648 does not fit an int literal.
    for (Case c : {Case{2.2e7f, -2147483647 - 1}, Case{-2.2e7f, 2147483647}, Case{3e38f, -2147483647 - 1},
                   Case{-3e38f, 2147483647}, Case{inf, -2147483647 - 1}, Case{-inf, 2147483647},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{2.1e7f, -2100000000}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(StaticY::OrderOf(c.y), c.order);
    }
}

TEST_F(DepthTest, StaticSortsOnEnableAndDynamicEveryFrame) {
    GameObject* rock = Drawn("rock", {0, 1, 0});
    GameObject* hero = Drawn("hero", {0, 1, 0});
    rock->AddComponent<StaticY>();
    hero->AddComponent<DynamicY>();
    Frames(1);  // both have started
    // Both start at order -100 and move to y -2. Only the dynamic sorter picks that up, giving
    // 200; the static one keeps its old order until it is enabled again.
    rock->transform().SetPosition({0, -2, 0});
    hero->transform().SetPosition({0, -2, 0});
    Frames(1);
    EXPECT_EQ(Order(rock), -100);
    EXPECT_EQ(Order(hero), 200);
    // Switching off and on is how a static object is sorted again after a move; it takes effect at
    // once, with no frame in between.
    rock->SetActive(false);
    rock->SetActive(true);
    EXPECT_EQ(Order(rock), 200);
}

TEST_F(DepthTest, ASorterFollowsItsBaseOrItsTarget) {
    GameObject* body = Drawn("body", {0, 1.2f, 0});
    body->AddComponent<StaticY>();
    GameObject* gun = Drawn("gun", {0, 5, 0}, body);
    auto* gunY = gun->AddComponent<DynamicY>();
    EXPECT_EQ(Order(gun), -500);
    gunY->isBaseParent = true;
    gunY->yOffset = 2;
    // The offset is added to the base's order, not to its height: the body at 1.2 gives -120, and
    // 2 more makes -118. The gun's own height of 5 no longer counts.
    EXPECT_EQ(gunY->GetSortingOrder(), -118);

    // A held weapon sorts by its holder's height; yOffset counts only for a base.
    GameObject* holder = world.CreateGameObject("holder");
    holder->transform().SetPosition({0, -3, 0});
    GameObject* weapon = Drawn("weapon", {0, 0, 0});
    auto* weaponY = weapon->AddComponent<StaticY>();
    weaponY->yOffset = 7;
    weaponY->SetTransformTarget(&holder->transform());
    EXPECT_EQ(weaponY->GetSortingOrder(), 300);
    weaponY->SetTarget(gunY);
    // A sorter as target passes on its whole result, so offsets add up along the chain: the gun's
    // -118 plus the weapon's own 7 is -111. With the plain transform above, the 7 was ignored.
    EXPECT_EQ(weaponY->GetSortingOrder(), -111);
}

TEST_F(DepthTest, AFourPartBodyStacksByDepthAndSortsAsOne) {
    GameObject* body = world.CreateGameObject("body");
    // The body stays inactive while its parts are queued, because the group builds its render list
    // from the queue when it is enabled. Activated earlier, it would find the queue empty.
    body->SetActive(false);
    auto* group = body->AddComponent<BatchQueueY>();
    std::vector<GameObject*> parts;
    for (const char* n : {"torso", "head", "arm", "leg"}) parts.push_back(Drawn(n, {}, body));
    for (GameObject* p : parts) group->batchQueue.emplace_back(p);
    body->transform().SetPosition({0, 0.75f, 0});
    body->SetActive(true);
    ASSERT_EQ(group->renderList.size(), 4u);
    const float anchorZ = parts[0]->transform().localPosition().z;
    EXPECT_GE(anchorZ, 0);
    EXPECT_LE(anchorZ, 1);
    for (GameObject* p : parts) EXPECT_NE(p->GetComponent<DynamicY>(), nullptr);

    // Pins the first part to a known depth. The others are placed from it in steps of 0.0001 by
    // queue position, downward normally and upward when flipped, so the third part lands on 0.2998
    // or 0.3002. The second case starts from 0.3 again, which shows that repeated calls do not add
    // up.
    parts[0]->transform().SetLocalPosition({0, 0, 0.3f});
    struct Case {
        bool flipped;
        float z1, z2, z3;
    };
    for (Case c : {Case{false, 0.2999f, 0.2998f, 0.2997f}, Case{true, 0.3001f, 0.3002f, 0.3003f}}) {
        SCOPED_TRACE(c.flipped);
        group->UpdateOffset(c.flipped);
        EXPECT_NEAR(parts[1]->transform().localPosition().z, c.z1, 1e-6f);
        EXPECT_NEAR(parts[2]->transform().localPosition().z, c.z2, 1e-6f);
        EXPECT_NEAR(parts[3]->transform().localPosition().z, c.z3, 1e-6f);
    }

    // Sorted by its own height of 3.75 the arm would get -375 and be drawn apart from the body;
    // all parts must take the body's 0.75, which is -75.
    parts[2]->transform().SetLocalPosition({0, 3, parts[2]->transform().localPosition().z});  // a raised arm
    Frames(1);
    for (GameObject* p : parts) EXPECT_EQ(Order(p), -75) << p->name();
    group->SetRendererLayer("Background");
    group->SetRendererEnable(false);
    for (const auto& r : group->renderList) {
        EXPECT_EQ(r->sortingLayerName(), "Background");
        EXPECT_FALSE(r->enabled());
    }
}

TEST_F(DepthTest, ASorterWithoutARendererLeavesNoComponent) {
    engine::LogCapture log;
    GameObject* go = world.CreateGameObject("Pebble");
    go->AddComponent<StaticY>();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Need renderer:Pebble"), 1);
    // The warning comes at once, but the component is only expected to be gone after a frame has
    // passed.
    Frames(1);
    EXPECT_EQ(go->GetComponent<StaticY>(), nullptr);
}

TEST_F(DepthTest, AnAuthoredEventSetsTheTimeScale) {
    GameObject* go = world.CreateGameObject("Sequence");
    go->AddComponent<ChangeTimeScale>();
    // The message is matched by a string, so a name the component does not handle would still
    // compile; the expected result of 1 catches that.
    EXPECT_EQ(engine::Messages::Send(*go, "TimeScale", 0.2f), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
}

}  // namespace
}  // namespace game
