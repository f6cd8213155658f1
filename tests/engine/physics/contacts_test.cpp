// Contact calls: which, in what order, to whom, and what ends them.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/Effector2D.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using BodyType = Rigidbody2D::BodyType;

// Builds small scenes, runs them in fixed steps and checks which contact calls come out, in what
// order and with what data. Recorder components write a line per call into the fixture's log, and
// the tests drain it between steps, so an expectation covers just the calls since the last drain.
// Draining without a step in between shows that a call was sent at once. EndOnHit and Bump serve
// where a handler must act or keep the call's data. The clear after the move matters, because a
// moved-from vector has no promised content.
std::vector<std::string> Take(std::vector<std::string>& log) {
    auto out = std::move(log);
    log.clear();
    return out;
}

TEST_F(PhysicsTest, CollisionMatrixComesFromContent) {
    auto L = [](const char* n) { return Layers::NameToLayer(n); };
    // The rules the game's Parts rely on.
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(L("Damage"), L("Enemy")));
    // The getter answers whether a pair is ignored, so a false here means that the two layers do
    // touch.
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(L("Damage"), L("Player")));
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(L("Damage"), L("Terrain")));
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(L("Player"), L("Trigger")));
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(L("Damage"), L("Trigger")));
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(L("Player"), L("Enemy")));
    // An empty mask means the layer collides with nothing. The layer change test below relies on
    // this for FX to end a contact without moving anything.
    EXPECT_EQ(physics().GetLayerCollisionMask(L("FX")), 0u);
    EXPECT_EQ(physics().GetLayerCollisionMask(L("Obstacle")), 0u);
}

TEST_F(PhysicsTest, TriggerEnterStayExitInOrderAndExitOnDisableAndDestroy) {
    GameObject* zone = Object("zone", {0, 0});
    Box(zone, {2, 2}, true);
    Record(zone);
    GameObject* shot = Object("shot", {-2, 0});
    // The zone has no body, so the shot brings the pair's one body. Kinematic keeps it where the
    // test puts it.
    Body(shot, BodyType::Kinematic);
    CircleCollider2D* shotCollider = Circle(shot, 0.25f, true);
    Record(shot);

    // The zone spans -1 to 1 and the shot at -2 reaches -1.75, so this step must stay silent.
    Steps(1);
    EXPECT_THAT(Take(log), IsEmpty());
    shot->transform().SetPosition(Vector2{-1, 0});
    Steps(1);
    // The pair's first-made collider hears first.
    EXPECT_THAT(Take(log), ElementsAre("zone enter shot", "shot enter zone"));
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("zone stay shot", "shot stay zone"));
    // The shot's left edge is now at 1.75, clear of the zone's edge at 1.
    shot->transform().SetPosition(Vector2{2, 0});
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("zone exit shot", "shot exit zone"));

    // Disabling the collider ends the contact at once, for both sides.
    shot->transform().SetPosition(Vector2{0, 0});
    Steps(1);
    // Drops the fresh enter lines, so that the next check sees nothing but the exits.
    Take(log);
    shotCollider->SetEnabled(false);
    EXPECT_THAT(Take(log), ElementsAre("zone exit shot", "shot exit zone"));
    // The exits went out without a step; this one shows that they are not sent a second time.
    Steps(1);
    EXPECT_THAT(Take(log), IsEmpty());
    shotCollider->SetEnabled(true);
    // The shot has not moved, yet the pair counts as new and gets an enter rather than a stay.
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("zone enter shot", "shot enter zone"));

    // A deactivated object is no longer told anything itself.
    shot->SetActive(false);
    EXPECT_THAT(Take(log), ElementsAre("zone exit shot"));
    shot->SetActive(true);
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("zone enter shot", "shot enter zone"));

    // Destruction is deferred: the shot still hears a stay in the coming step, but like a
    // deactivated object it gets no exit of its own.
    world.Destroy(shot);
    Steps(1);  // the frame's step still sees it; the destroy at the frame's end sends the exit
    EXPECT_THAT(Take(log), ElementsAre("zone stay shot", "shot stay zone", "zone exit shot"));
    Steps(1);
    EXPECT_THAT(Take(log), IsEmpty());
}

TEST_F(PhysicsTest, ContactsReachTheBodysObjectAndTheCollidersObject) {
    GameObject* player = Object("player", {-3, 0}, "Player");
    Rigidbody2D* rb = Body(player);
    Record(player);
    // The hurtbox has a collider but no body of its own, so its collider attaches to the parent's
    // body and each contact is told to both objects.
    GameObject* hurtbox = world.CreateGameObject("hurtbox", player);
    // Object() sets the layer for what it makes. This child is created directly, so it needs its
    // layer set here to match the player's.
    hurtbox->SetLayer(Layers::NameToLayer("Player"));
    hurtbox->transform().SetLocalPosition({0, 0.5f, 0});
    CircleCollider2D* c = Circle(hurtbox, 0.3f, true);
    Record(hurtbox);
    GameObject* door = Object("door", {0, 0.5f}, "Trigger");
    Box(door, {1, 1}, true);

    EXPECT_EQ(c->attachedRigidbody(), rb);
    // 30 steps of 0.02 at speed 10 cover 6 units, from -3 to 3. The door spans -0.5 to 0.5, so the
    // hurtbox goes in one side and out the other.
    rb->SetVelocity({10, 0});
    Steps(30);
    // A superset match leaves room for the stay calls in between and does not fix which of the two
    // objects hears first.
    EXPECT_THAT(Take(log), testing::IsSupersetOf({"hurtbox enter door", "player enter door", "hurtbox exit door",
                                                  "player exit door"}));
    EXPECT_NEAR(hurtbox->transform().position().x, player->transform().position().x, 1e-5f);
}

TEST_F(PhysicsTest, DisablingEndsEveryContactOfTheCollider) {
    GameObject* zone = Object("zone", {0, 0});
    // The zone gets no recorder, so the log holds just the four shots' side of each contact.
    CircleCollider2D* area = Circle(zone, 2, true);
    for (const char* name : {"a", "b", "c", "d"}) {
        GameObject* s = Object(name, {0, 0});
        Body(s, BodyType::Kinematic);
        Circle(s, 0.2f, true);
        Record(s);
    }
    Steps(1);
    // Four live contacts on one collider make the disabling below end several at once, while the
    // list it works from is shrinking to empty.
    EXPECT_EQ(area->touching().size(), 4u);
    Take(log);
    area->SetEnabled(false);
    EXPECT_THAT(Take(log), testing::UnorderedElementsAre("a exit zone", "b exit zone", "c exit zone", "d exit zone"));
    EXPECT_TRUE(area->touching().empty());
}

// A shot that ends itself on its first hit reaches only one of two targets it
// touches in the same step, and no target hears an exit without its enter.
struct EndOnHit : Component {
    // Switches its own object off in the middle of the step's calls, while the contact with the
    // second target may still be waiting to be told.
    void OnTriggerEnter2D(Collider2D&) override { gameObject().SetActive(false); }
};

TEST_F(PhysicsTest, AHandlerThatEndsAContactCancelsThatStepsLaterCalls) {
    for (const char* name : {"a", "b"}) {
        GameObject* e = Object(name, {0, 0}, "Enemy");
        Circle(e, 0.5f, true);
        Record(e);
    }
    GameObject* shot = Object("shot", {-3, 0}, "Damage");
    Body(shot, BodyType::Kinematic);
    Circle(shot, 0.2f, true);
    shot->AddComponent<EndOnHit>();
    // One step apart from the targets first, so that both contacts begin in the same later step.
    Steps(1);
    shot->transform().SetPosition(Vector2{0, 0});
    // The second step would bring out a late stay, or an exit for the target that heard no enter.
    Steps(2);
    auto got = Take(log);
    ASSERT_EQ(got.size(), 2u);
    // Either target may be told first, so the one-letter name is cut off here. The next check then
    // demands that the same target hears the exit, as in "a enter shot", "a exit shot".
    EXPECT_EQ(got[0].substr(1), " enter shot");
    EXPECT_EQ(got[1], got[0].substr(0, 1) + " exit shot");
}

// Records what collision calls carry.
struct Bump : Component {
    // Each record is copied inside the call, so the test can read it after the steps are done.
    std::vector<Collision2D> hits;
    int exits = 0;
    void OnCollisionEnter2D(const Collision2D& c) override { hits.push_back(c); }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};

TEST_F(PhysicsTest, ASolidBodyStopsAtAWallAndHearsWhereItHit) {
    GameObject* wall = Object("wall", {3, 0}, "Terrain");
    Box(wall, {1, 4});
    GameObject* ball = Object("ball", {0, 0}, "Player");
    Rigidbody2D* rb = Body(ball);
    Circle(ball, 0.5f);
    Bump* bump = ball->AddComponent<Bump>();
    // The wall's face is at 3 - 0.5 = 2.5 and the ball's radius is 0.5, so it can travel 2 units.
    // At 0.16 per step it arrives in the 13th step, and the others press it against the wall.
    rb->SetVelocity({8, 0});
    Steps(30);

    // The ball goes on touching the wall for the remaining steps, which must not bring a second
    // enter.
    ASSERT_EQ(bump->hits.size(), 1u);
    const Collision2D& hit = bump->hits[0];
    // The plain fields describe the other side and the "other" ones the receiver's own. The wall
    // has no body, hence the null.
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_EQ(hit.otherRigidbody, rb);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.x, -1, 1e-3f);  // pushes the ball back out
    EXPECT_NEAR(hit.relativeVelocity.x, -8, 1e-3f);    // the wall as the ball met it
    EXPECT_NEAR(ball->transform().position().x, 2.0f, 0.02f);  // stopped at the wall's face

    // Three steps back at 0.16 open a gap of 0.48, enough to end the contact once.
    rb->SetVelocity({-8, 0});
    Steps(3);
    EXPECT_EQ(bump->exits, 1);
}

// Calls made in one step each carry their own pair's record: a box flat on
// a wall touches at two points, a ball at one, whichever is told first.
TEST_F(PhysicsTest, CollisionsOfOneStepEachCarryTheirOwnPoints) {
    GameObject* wall = Object("wall", {3, 0}, "Terrain");
    // Ten units tall, it spans -5 to 5, so the crate at 2 and the ball at -2 both meet it.
    Box(wall, {1, 10});
    GameObject* crate = Object("crate", {0, 2}, "Player");
    Body(crate)->SetVelocity({8, 0});
    Box(crate, {1, 1});
    Bump* crateHits = crate->AddComponent<Bump>();
    GameObject* ball = Object("ball", {0, -2}, "Player");
    Body(ball)->SetVelocity({8, 0});
    // The radius equals half the crate's width. With the same start and speed, both have 2 units
    // to go and reach the wall in the same step.
    Circle(ball, 0.5f);
    Bump* ballHits = ball->AddComponent<Bump>();
    Steps(30);

    ASSERT_EQ(crateHits->hits.size(), 1u);
    ASSERT_EQ(ballHits->hits.size(), 1u);
    for (const Collision2D* hit : {&crateHits->hits[0], &ballHits->hits[0]}) {
        EXPECT_EQ(hit->gameObject, wall);
        EXPECT_EQ(hit->rigidbody, nullptr);
        // This loop would pass on an empty list; the point counts below rule that out.
        for (const ContactPoint2D& p : hit->contacts) EXPECT_NEAR(p.normal.x, -1, 1e-3f);
    }
    EXPECT_EQ(crateHits->hits[0].otherRigidbody, crate->GetComponent<Rigidbody2D>());
    EXPECT_EQ(ballHits->hits[0].otherRigidbody, ball->GetComponent<Rigidbody2D>());
    EXPECT_EQ(crateHits->hits[0].contacts.size(), 2u);
    EXPECT_EQ(ballHits->hits[0].contacts.size(), 1u);
}

TEST_F(PhysicsTest, BodiesComeAndGoWithTheirComponentAndCopiesGetTheirOwn) {
    GameObject* crate = Object("crate", {0, 0});
    Rigidbody2D* rb = Body(crate);
    CircleCollider2D* c = Circle(crate, 0.5f);
    rb->SetVelocity({1, 0});
    Steps(5);
    // Five steps of 0.02 at speed 1 make 0.1.
    EXPECT_NEAR(crate->transform().position().x, 0.1f, 1e-4f);

    // Without its body the collider stays a fixed shape where the object is.
    rb->SetEnabled(false);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    Steps(5);
    EXPECT_NEAR(crate->transform().position().x, 0.1f, 1e-4f);
    // The circle now reaches from -0.4 to 0.6, so the point is well inside it only if the shape
    // stayed at 0.1.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), c);
    rb->SetEnabled(true);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    EXPECT_EQ(rb->velocity(), Vector2{});  // a body comes back at rest

    // A copy has a body and shapes of its own; the original can go.
    GameObject* copy = world.Instantiate(*crate);
    // Moved away from the original, so that the queries below can tell the two shapes apart.
    copy->transform().SetPosition(Vector2{5, 0});
    copy->GetComponent<Rigidbody2D>()->SetVelocity({0, 1});
    world.Destroy(crate);
    Steps(5);
    EXPECT_NEAR(copy->transform().position().y, 0.1f, 1e-4f);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0.1f}), copy->GetComponent<CircleCollider2D>());
    // The original stood at this point, so a null shows that its shape went with it.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), nullptr);
}

TEST_F(PhysicsTest, ABodyIsDrawnMovingEvenlyWhileItsPoseMovesByWholeSteps) {
    GameObject* ball = Object("ball", {0, 0});
    Rigidbody2D* rb = Body(ball);
    Circle(ball, 0.5f);
    rb->SetVelocity({6, 0});  // 0.12 per fixed step, 0.1 per frame at 60 frames a second
    // A few frames run before the first reading, so the loop compares frames already under way.
    Frames(3);
    float last = ball->transform().drawnPosition().x;
    for (int frame = 0; frame < 12; ++frame) {
        float before = ball->transform().position().x;
        // A frame of 1/60 second is shorter than a step of 0.02, so it holds one step or none. The
        // loop's 12 frames last 0.2 seconds, which is 10 steps, so the real pose rests in some
        // frames while the drawn one advances 0.1 in each.
        Frames(1);
        float moved = ball->transform().position().x - before;
        EXPECT_TRUE(std::fabs(moved) < 1e-5f || std::fabs(moved - 0.12f) < 1e-4f) << moved;
        EXPECT_NEAR(ball->transform().drawnPosition().x - last, 0.1f, 1e-4f) << "frame " << frame;
        last = ball->transform().drawnPosition().x;
    }
    // Queries see the real pose, not the drawn one.
    EXPECT_EQ(Physics2D::OverlapPoint({ball->transform().position().x + 0.45f, 0}), ball->GetComponent<CircleCollider2D>());

    // Moved by code between steps: drawn at its new place at once.
    rb->MovePosition({-5, 2});
    // No frame runs after the move, so the drawn place must jump there rather than blend from the
    // old one.
    EXPECT_NEAR(ball->transform().drawnPosition().x, -5, 1e-5f);
    EXPECT_NEAR(ball->transform().drawnPosition().y, 2, 1e-5f);
}

TEST_F(PhysicsTest, ALayerChangeTakesEffectAtTheNextStep) {
    GameObject* area = Object("area", {0, 0}, "Trigger");
    Circle(area, 1, true);
    Record(area);
    GameObject* enemy = Object("enemy", {0, 0}, "Enemy");
    Body(enemy);
    Circle(enemy, 0.3f);
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("area enter enemy"));
    enemy->SetLayer(Layers::NameToLayer("FX"));  // a layer that touches nothing
    // Nothing has moved, so the exit comes from the layer alone.
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("area exit enemy"));
    enemy->SetLayer(Layers::NameToLayer("Neutral"));
    Steps(1);
    EXPECT_THAT(Take(log), ElementsAre("area enter enemy"));
}

TEST_F(PhysicsTest, ShapesFollowTheObjectsFlipsTurnsAndScale) {
    struct Case {
        const char* what;
        Vector3 euler;
        float scale;
        Vector2 center, size;
    };
    const Case cases[] = {
        {"as placed", {0, 0, 0}, 1, {1, 1}, {0.5f, 0.5f}},
        {"flipped about y", {0, 180, 0}, 1, {-1, 1}, {0.5f, 0.5f}},
        {"turned a quarter", {0, 0, 90}, 1, {-1, 1}, {0.5f, 0.5f}},
        {"shrunk", {0, 0, 0}, 0.5f, {0.5f, 0.5f}, {0.25f, 0.25f}},
    };
    GameObject* go = Object("creature", {0, 0});
    Body(go);
    BoxCollider2D* box = Box(go, {0.5f, 0.5f});
    // An offset box shows turns and flips in its centre; a box centred on the object would look
    // the same after them. Both the half turn about y and the quarter turn about z take (1, 1) to
    // (-1, 1).
    box->SetOffset({1, 1});
    for (const Case& c : cases) {
        // One object serves all cases, so each sets both angles and scale and nothing carries over
        // from the case before.
        go->transform().SetEulerAngles(c.euler);
        go->transform().SetLocalScale({c.scale, c.scale, 1});
        // The step brings the new pose into the shape before its bounds are read.
        Steps(1);
        Rect b = box->bounds();
        EXPECT_NEAR(b.center().x, c.center.x, 0.02f) << c.what;
        EXPECT_NEAR(b.center().y, c.center.y, 0.02f) << c.what;
        EXPECT_NEAR(b.width, c.size.x, 0.03f) << c.what;
        EXPECT_NEAR(b.height, c.size.y, 0.03f) << c.what;
    }
}

TEST_F(PhysicsTest, EffectorsPushBodiesInsideTheirTriggers) {
    struct Case {
        const char* what;
        bool point;
        float magnitude;
        Vector2 start;
        const char* layer;
        Vector2 expectDirection;  // zero: not pushed
    };
    const Case cases[] = {
        {"point pushes out", true, 30, {0.5f, 0}, "Enemy", {1, 0}},
        {"point pulls in", true, -30, {1.5f, 0}, "Enemy", {-1, 0}},
        {"wind pushes along its angle", false, 30, {0, 0}, "Player", {0, 1}},
        {"masked layers are left alone", true, 30, {0.5f, 0}, "Player", {0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* field = Object("field", {0, 0}, "Trigger");
        Circle(field, 2, true);
        Effector2D* e = nullptr;
        if (c.point) {
            e = field->AddComponent<PointEffector2D>();
        } else {
            auto* a = field->AddComponent<AreaEffector2D>();
            // 90 degrees points along +y, the direction the wind case expects.
            a->SetForceAngle(90);
            e = a;
        }
        e->SetForceMagnitude(c.magnitude);
        // A point field's mask is Enemy alone, a wind field's Enemy and Player. Player does
        // collide with Trigger, so in the last case the mask is what holds the force back.
        e->SetColliderMask(Layers::GetMask({"Enemy", c.point ? "Enemy" : "Player"}));
        GameObject* body = Object("body", c.start, c.layer);
        Body(body);
        Circle(body, 0.2f);
        Steps(10);
        Vector2 moved = body->transform().position().xy() - c.start;
        if (c.expectDirection == Vector2{}) {
            EXPECT_LT(moved.magnitude(), 1e-4f) << c.what;
        } else {
            EXPECT_GT(Vector2::Dot(moved, c.expectDirection), 0.1f) << c.what;
            // The vector is the expected direction turned a quarter, so this bounds the sideways
            // drift: for (1, 0) it measures along (0, -1).
            EXPECT_LT(std::fabs(Vector2::Dot(moved, {c.expectDirection.y, -c.expectDirection.x})), 1e-3f) << c.what;
        }
        world.Destroy(field);
        world.Destroy(body);
        // Lets both destroys take effect; otherwise the next case's body would start inside this
        // field too.
        Steps(1);
    }

    // Pushed out, the body leaves the field and the force stops with the contact.
    GameObject* field = Object("field", {0, 0}, "Trigger");
    Circle(field, 1, true);
    field->AddComponent<PointEffector2D>()->SetForceMagnitude(20);
    GameObject* body = Object("body", {0.3f, 0}, "Enemy");
    Rigidbody2D* rb = Body(body);
    Circle(body, 0.2f);
    Steps(60);
    // The field's radius is 1 and the body's 0.2, so past 1.2 they no longer touch.
    EXPECT_GT(body->transform().position().x, 1.2f);
    Vector2 v = rb->velocity();
    Steps(5);
    // A force still acting would change the speed within these five steps.
    EXPECT_NEAR(rb->velocity().x, v.x, 1e-4f);
}

}  // namespace
}  // namespace physics_test
