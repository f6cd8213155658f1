// The drop motion step by step: the falling height and its shrinking
// bounces, the ground speed lost at each landing and collision, and the
// wall check that turns only a motion that goes into the wall.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "loot/DropObject.h"
#include "support/TestSupport.h"

namespace game {
namespace {

// The tests drive a DropObject by hand: SetDirection launches it, and direct calls to FixedUpdate
// and OnCollisionEnter2D advance it, so every step can be inspected without running world frames.
// A flight is followed through casingHeight, which is back at zero on each landing, until
// isDropEnd is set and OnDropEnd has fired. Random parts are either pinned by equal bounds or
// checked as ranges.
struct DropMotionTest : testing_support::WorldTest {
    DropMotionTest() { engine::BuildPaths::UseDefaultResourcePaths(); }
    DropObject* Drop(engine::Vector3 at = {}) {
        engine::GameObject* go = world.CreateGameObject("Drop");
        go->SetLayer(engine::Layers::NameToLayer("FX"));
        go->transform().SetPosition(at);
        // Added before DropObject, so the renderer is already there for the component whose sr the
        // tests read.
        go->AddComponent<engine::LookRenderer>();
        return go->AddComponent<DropObject>();
    }
    // A solid wall on the "Terrain" layer, its centre at `at`.
    void Wall(engine::Vector2 at, engine::Vector2 size) {
        engine::GameObject* go = world.CreateGameObject("Wall");
        go->SetLayer(engine::Layers::NameToLayer("Terrain"));
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        // No world step runs between building the wall and the hand-made FixedUpdate, so the new
        // position is passed to the physics here. Otherwise the wall check could miss it.
        engine::Physics2D::SyncTransforms();
    }
};

TEST_F(DropMotionTest, BouncesShrinkUntilTheNextWouldStartAtOrBelowTheFloorSpeed) {
    // The launch speed and the loss at each landing vary within ranges, so the run is repeated. At
    // the extremes, a start of 0.03 losing 0.02 a time bounces once at 0.01 and ends on its second
    // landing, while 0.06 losing 0.01 a time lasts about six.
    for (int launch = 0; launch < 20; ++launch) {
        DropObject* d = Drop();
        int ends = 0;
        d->OnDropEnd = [&] { ++ends; };
        d->directionMin = d->directionMax = 0;
        d->SetDirection({1, 0, 0});
        EXPECT_GE(d->verticalSpeedStart, 0.03f);
        EXPECT_LE(d->verticalSpeedStart, 0.06f);
        float start = d->verticalSpeedStart, speed = d->speed;
        int landings = 0;
        // The step limit turns a drop that never ends into a failed assertion below instead of a
        // hang.
        for (int step = 0; step < 2000 && !d->isDropEnd; ++step) {
            d->FixedUpdate();
            // Compared exactly: a landing must leave the height at zero itself, since a small
            // remainder would be passed over as flight.
            if (d->casingHeight != 0) continue;
            ++landings;
            const float loss = start - d->verticalSpeedStart;
            EXPECT_GE(loss, 0.01f - 1e-6f) << "landing " << landings;
            EXPECT_LE(loss, 0.02f + 1e-6f) << "landing " << landings;
            if (d->isDropEnd) {
                EXPECT_LE(d->verticalSpeedStart, 0.005f);
                EXPECT_FLOAT_EQ(d->speed, speed) << "the last landing starts no bounce";
            } else {
                EXPECT_GT(d->verticalSpeedStart, 0.005f);
                // Each bounce keeps 70% of the ground speed, so 0.05 becomes 0.035 and then
                // 0.0245. The final landing leaves it alone because the drop stops there anyway.
                EXPECT_FLOAT_EQ(d->speed, speed * 0.7f);
                EXPECT_FLOAT_EQ(d->verticalSpeed, d->verticalSpeedStart);
            }
            start = d->verticalSpeedStart;
            speed = d->speed;
            // The next step lifts it off again.
            if (!d->isDropEnd) {
                d->FixedUpdate();
                EXPECT_GT(d->casingHeight, 0);
            }
        }
        ASSERT_TRUE(d->isDropEnd);
        EXPECT_EQ(ends, 1);
        EXPECT_GE(landings, 1);
        const engine::Vector3 rest = d->transform().position();
        // Further steps after the end must change nothing, as the component can go on being
        // updated while the drop lies there.
        for (int step = 0; step < 10; ++step) d->FixedUpdate();
        EXPECT_EQ(d->transform().position(), rest) << "an ended drop stays where it lies";
        EXPECT_FLOAT_EQ(rest.y, 0) << "it lies on its ground point";
    }
}

TEST_F(DropMotionTest, ACollisionTurnsTheSideItHitsAndSlowsTheDrop) {
    struct Case {
        engine::Vector2 contact;  // relative to the drop
        engine::Vector3 after;
    };
    // All rows start from direction (1, 1). What counts is the angle between up and the line to
    // the contact: (0.3, 1) lies about 17 degrees off, so y turns, while (1, 0) at 90 and (0, -1)
    // at 180 degrees both turn x.
    const std::vector<Case> cases = {
        {{0, 1}, {1, -1, 0}},       // straight above: the y part turns
        {{0.3f, 1}, {1, -1, 0}},    // within 45 degrees of up
        {{1, 0}, {-1, 1, 0}},       // at the side: the x part turns
        {{0, -1}, {-1, 1, 0}},      // below is no longer near up
    };
    for (const Case& c : cases) {
        DropObject* d = Drop({2, 3, 0});
        d->direction = {1, 1, 0};
        d->speed = 0.05f;
        engine::Collision2D hit;
        // Contacts are given in world coordinates, so the drop's position is added: (0.3, 1)
        // becomes (2.3, 4).
        hit.contacts.push_back({engine::Vector2{2, 3} + c.contact, {}, 0});
        d->OnCollisionEnter2D(hit);
        EXPECT_EQ(d->direction, c.after) << c.contact.x << "," << c.contact.y;
        EXPECT_FLOAT_EQ(d->speed, 0.035f);
        // The drop stands at y = 3, which fits an order of minus 100 per unit of height.
        EXPECT_EQ(d->sr->sortingOrder(), -300);
    }
}

TEST_F(DropMotionTest, AWallTurnsOnlyAMotionThatGoesIntoIt) {
    // The wall's face is at x = 1.
    Wall({1.5f, 0}, {1, 10});
    struct Case {
        const char* what;
        float startX;
        float dirX;
        bool turned;
    };
    // The second row starts nearer to the wall's face than the first, 0.2 against 0.305, yet must
    // not turn. Being close is not enough; the motion has to point at the wall.
    const std::vector<Case> cases = {
        {"moving into the wall right before it", 0.695f, 1, true},
        {"moving away from the wall it touches", 0.8f, -1, false},
        {"moving into open ground", -3, -1, false},
    };
    for (const Case& c : cases) {
        DropObject* d = Drop({c.startX, 0, 0});
        d->directionMin = d->directionMax = 0;
        d->SetDirection({c.dirX, 0, 0});
        // Set after SetDirection, so that the launch cannot replace it.
        d->speed = 0.1f;
        d->FixedUpdate();
        // A turned row must end with the opposite sign and the others with their own: 1 turned
        // gives a negative x, and -1 left alone stays negative.
        EXPECT_EQ(d->direction.x < 0, c.turned ? c.dirX > 0 : c.dirX < 0) << c.what;
        world.Destroy(&d->gameObject());
    }
}

TEST_F(DropMotionTest, EndingTakesTheFinalLayerAndLaunchingTheFirst) {
    DropObject* d = Drop();
    d->initalLayer = "FX";  // as made from a template drawn in "FX"
    d->finalLayer = "Default";
    d->SetDirection({0, 1, 0});
    EXPECT_EQ(d->sr->sortingLayerName(), "FX");
    while (!d->isDropEnd) d->FixedUpdate();
    EXPECT_EQ(d->sr->sortingLayerName(), "Default");
    // Launched again from the ended state, with no other reset in between.
    d->SetDirection({0, 1, 0});
    EXPECT_EQ(d->sr->sortingLayerName(), "FX") << "a new launch starts in the first layer again";
}

}  // namespace
}  // namespace game
