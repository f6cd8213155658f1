// Room exits on one peer: the side arithmetic, the door blocks, covering,
// lockdown across visits, the marker, and when walking in fires the exit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ExitFixture.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "frame/pool/PoolManager.h"
#include "level/LevelMap.h"
#include "level/SceneStorageManager.h"
#include "support/TestSupport.h"

namespace exit_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector3Int;

// --- sides -------------------------------------------------------------------------------------

TEST(RoomExitSides, StepsOppositeSidesAndMarkerAnglesOfEverySide) {
    // The expected answers for one side: in is the step from the exit into the room, out the step
    // away from it, and angle is empty where there is no direction to point in.
    struct Row {
        Location side;
        Vector3Int in, out;
        Location opposite;
        std::optional<float> angle;
    };
    // The marker's angle is the direction of the outward step: Top goes out by (0, 1), which is 90
    // degrees, and Bottom by (0, -1), which is 270. None has an empty angle and not 0, because 0
    // already means Right.
    const Row rows[] = {
        {Location::Bottom, {0, 1, 0}, {0, -1, 0}, Location::Top, 270.0f},
        {Location::Top, {0, -1, 0}, {0, 1, 0}, Location::Bottom, 90.0f},
        {Location::Right, {-1, 0, 0}, {1, 0, 0}, Location::Left, 0.0f},
        {Location::Left, {1, 0, 0}, {-1, 0, 0}, Location::Right, 180.0f},
        {Location::None, {0, 0, 0}, {0, 0, 0}, Location::None, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.side));
        EXPECT_EQ(RoomExit::GetInDirection(r.side), r.in);
        EXPECT_EQ(RoomExit::GetContraryInDirection(r.side), r.out);
        EXPECT_EQ(RoomExit::GetContraryDirection(r.side), r.opposite);
        EXPECT_EQ(RoomExit::MarkerAngle(r.side), r.angle);
        // The outward step names the side again: the level flow and the exits agree.
        if (r.side != Location::None) {
            EXPECT_EQ(RoomExit::GetLocationByDirection(r.out), r.side);
        }
    }
    // A value outside the table (two sides at once) comes back unchanged.
    EXPECT_EQ(RoomExit::GetContraryDirection(static_cast<Location>(3)), static_cast<Location>(3));
}

TEST(RoomExitSides, LocationOfAStep) {
    // The sign of the one non-zero axis picks the side and its size does not matter, so (0, 5, 0)
    // is Top just as (0, 1, 0) is. With both x and y set the answer is None. z is ignored: (0, 1,
    // 7) is still Top and (0, 0, 1) is None.
    const std::pair<Vector3Int, Location> rows[] = {
        {{1, 1, 0}, Location::None},   {{0, 0, 0}, Location::None},  {{-2, 3, 0}, Location::None},
        {{2, 0, 0}, Location::Right},  {{-1, 0, 0}, Location::Left}, {{0, 5, 0}, Location::Top},
        {{0, -1, 0}, Location::Bottom}, {{0, 1, 7}, Location::Top},  {{0, 0, 1}, Location::None},
    };
    for (const auto& [step, side] : rows)
        EXPECT_EQ(RoomExit::GetLocationByDirection(step), side) << step.x << "," << step.y << "," << step.z;
}

// --- one room --------------------------------------------------------------------------------------

class RoomExitTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        // The level manager has to be there before a test places an exit, since exits enter
        // themselves in its list as they are made.
        level = InstallLevelManager(world);
        GameObject* keep = world.CreateGameObject("Services");
        store = keep->AddComponent<LoadingStore>();
        // With this store in the slot, a test can pretend that a scene is loading by setting its
        // loading flag.
        game::ServiceSlot<game::ISceneStorageManager>::Set(store);
        // The pool with the exits' marker only, as the game registers it.
        GameObject* pool = world.CreateGameObject("PoolManager");
        // The pool stays inactive until its prefab list is filled, so that its start-up does not
        // run on an empty list.
        pool->SetActive(false);
        auto* pm = pool->AddComponent<game::PoolManager>();
        for (const game::PoolObject& p : game::PoolRegistration::Load().prefabPool)
            if (p.key == "RoomExitSmoke") pm->prefabPool.push_back(p);
        // Exactly one entry must match: a missing or doubled marker key stops the test here and
        // not later as a puzzling marker failure.
        ASSERT_EQ(pm->prefabPool.size(), 1u);
        pool->SetActive(true);
    }

    // Exits and their pieces build from the room templates without a complaint.
    void TearDown() override {
        // A warning is enough to fail a test, even one whose own checks all passed.
        for (const auto& l : logs.lines())
            if (l.level != engine::LogLevel::Info) ADD_FAILURE() << l.text;
    }

    // Layer and collider must agree. Open and Closed are not opposites: an exit without a
    // collider, or with a solid one on the Trigger layer, is neither, so tests ask for the state
    // they expect and don't negate the other.
    static bool Open(const RoomExit& e) {
        return e.gameObject().layer() == Layer("Trigger") && e.exitCollider && e.exitCollider->isTrigger();
    }
    static bool Closed(const RoomExit& e) {
        return e.gameObject().layer() == Layer("Terrain") && e.exitCollider && !e.exitCollider->isTrigger();
    }
    // An empty reference counts as not shown, so a false answer does not tell a missing object
    // from an inactive one.
    static bool Shown(const engine::Ref<GameObject>& go) { return go && go->activeSelf(); }

    ScopedItemMaker items;
    // Fixture members are built before SetUp runs, so lines logged during the set-up are checked
    // in TearDown too.
    engine::LogCapture logs;
    LoadingStore* store = nullptr;
    game::LevelManager* level = nullptr;
};

TEST_F(RoomExitTest, DoorBlocksSitWhereTheSideAndLengthPutThem) {
    struct Row {
        Location side;
        int length;
        std::vector<engine::Vector2> offsets;
    };
    // A cell is 1.28 wide, and a row of blocks is centred on the point 0.64 below the exit. Along
    // the row, block i is shifted by (i - (length - 1) / 2) * 1.28. For Left with length 3 this
    // gives -0.64 - 1.28 = -1.92, then -0.64, then -0.64 + 1.28 = 0.64. Top and Bottom spread
    // along x in the same way. None still gets its blocks, all on the exit's own point.
    const Row rows[] = {
        {Location::Top, 1, {{0, -0.64f}}},
        {Location::Top, 2, {{-0.64f, -0.64f}, {0.64f, -0.64f}}},
        {Location::Top, 3, {{-1.28f, -0.64f}, {0, -0.64f}, {1.28f, -0.64f}}},
        {Location::Bottom, 1, {{0, -0.64f}}},
        {Location::Bottom, 2, {{-0.64f, -0.64f}, {0.64f, -0.64f}}},
        {Location::Bottom, 3, {{-1.28f, -0.64f}, {0, -0.64f}, {1.28f, -0.64f}}},
        {Location::Left, 1, {{0, -0.64f}}},
        {Location::Left, 2, {{0, -1.28f}, {0, 0}}},
        {Location::Left, 3, {{0, -1.92f}, {0, -0.64f}, {0, 0.64f}}},
        {Location::Right, 1, {{0, -0.64f}}},
        {Location::Right, 2, {{0, -1.28f}, {0, 0}}},
        {Location::Right, 3, {{0, -1.92f}, {0, -0.64f}, {0, 0.64f}}},
        {Location::None, 2, {{0, 0}, {0, 0}}},
    };
    // A point away from the origin, with a z of its own, shows up a mix of local and world
    // positions, which would go unnoticed at zero.
    const Vector3 at{10, 5, 0.25f};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(r.side)) + " x" + std::to_string(r.length));
        RoomExit* exit = BuildExit(world, r.side, r.length, at);
        // The counts must match before the loop uses the index of one list on the other.
        ASSERT_EQ(exit->blocks.size(), r.offsets.size());
        for (size_t i = 0; i < r.offsets.size(); ++i) {
            const GameObject* block = exit->blocks[i].get();
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->transform().parent(), &exit->transform());
            const Vector3 p = block->transform().position();
            EXPECT_NEAR(p.x - at.x, r.offsets[i].x, 1e-4f) << "block " << i;
            EXPECT_NEAR(p.y - at.y, r.offsets[i].y, 1e-4f) << "block " << i;
            EXPECT_FLOAT_EQ(p.z, at.z);
            // The static formula has to give the same spot as the block that was really built, so
            // the two can't drift apart.
            const Vector3 q = RoomExit::BlockPosition(at, r.side, r.length, int(i));
            EXPECT_NEAR(q.x, p.x, 1e-4f);
            EXPECT_NEAR(q.y, p.y, 1e-4f);
        }
        // A frame passes so that the destroyed exit is gone before the next row builds one at the
        // same point.
        world.Destroy(&exit->gameObject());
        Frames(1);
    }
}

TEST_F(RoomExitTest, ARoomTemplateExitIsAnOpenDoorwayWithItsObstacleLightAndWalkInPoint) {
    // The walk-in point lies 3 units into the room from the exit. For Top at (2, -1) that is (2,
    // -4).
    const std::pair<Location, Vector3> rows[] = {
        {Location::Top, {0, -3, 0}}, {Location::Bottom, {0, 3, 0}}, {Location::Left, {3, 0, 0}}, {Location::Right, {-3, 0, 0}}};
    const Vector3 at{2, -1, 0};
    for (const auto& [side, inward] : rows) {
        SCOPED_TRACE(static_cast<int>(side));
        RoomExit* exit = PlaceExit(world, side, at);
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->exitLocation, side);
        EXPECT_EQ(exit->length, 2);
        EXPECT_EQ(exit->blocks.size(), 2u);
        EXPECT_TRUE(Open(*exit));
        EXPECT_TRUE(Shown(exit->mapLight));
        EXPECT_FALSE(Shown(exit->mapCover));
        EXPECT_EQ(BlockFlags(*exit), (std::vector<bool>{false, false}));

        // The doorway covers the blocks' two cells, and lies on "Obstacle" too.
        const engine::BoxCollider2D& door = *exit->exitCollider;
        // Two cells of 1.28 make 2.56, laid along x for Top and Bottom and along y for Left and
        // Right.
        const bool across = side == Location::Top || side == Location::Bottom;
        EXPECT_EQ(door.size().x, across ? 2.56f : 1.28f);
        EXPECT_EQ(door.size().y, across ? 1.28f : 2.56f);
        GameObject* obstacle = nullptr;
        for (engine::Transform* c : exit->transform().children())
            if (c->gameObject().name() == "Obstacle") obstacle = &c->gameObject();
        ASSERT_NE(obstacle, nullptr);
        EXPECT_EQ(obstacle->layer(), Layer("Obstacle"));
        const auto* box = obstacle->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        // An object has a single layer, and the exit's own changes between Trigger and Terrain, so
        // the Obstacle area is a child with a box of its own. Size and offset must equal the
        // doorway's for the two to cover the same ground.
        EXPECT_EQ(box->size(), door.size());
        EXPECT_EQ(box->offset(), door.offset());

        const Vector3 toward = exit->TowardPos();
        EXPECT_NEAR(toward.x, at.x + inward.x, 1e-5f);
        EXPECT_NEAR(toward.y, at.y + inward.y, 1e-5f);
        world.Destroy(&exit->gameObject());
        Frames(1);
    }
}

TEST_F(RoomExitTest, TheExitsOwnSpriteIsSwitchedOff) {
    GameObject* go = world.CreateGameObject("Exit");
    // Kept inactive while it is put together, so that the sprite and the side are in place when
    // the exit starts up.
    go->SetActive(false);
    go->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* sprite = go->AddComponent<engine::LookRenderer>();
    go->AddComponent<RoomExit>()->exitLocation = Location::Left;
    go->SetActive(true);
    EXPECT_FALSE(sprite->enabled());
}

TEST_F(RoomExitTest, ACoveredExitStaysAWallWhenTheRoomUnlocks) {
    RoomExit* exit = PlaceExit(world, Location::Top, {0, 5, 0});
    // The argument tells whether there is a room beyond, not whether the cover shows: false puts
    // the cover up and turns the exit into a wall.
    exit->SetCover(false);
    EXPECT_FALSE(exit->enabled());
    EXPECT_TRUE(Closed(*exit));
    EXPECT_TRUE(Shown(exit->mapCover));
    EXPECT_FALSE(Shown(exit->mapLight));
    EXPECT_FALSE(exit->outTip);

    exit->Close();  // a task locks the room: the blocks of a wall stay down
    EXPECT_EQ(BlockFlags(*exit), (std::vector<bool>{false, false}));
    exit->Open();  // the last task ends
    // Open leaves a covered exit shut, so code that unlocks a room may call it on all exits
    // without sorting out the walls first.
    EXPECT_TRUE(Closed(*exit));
    EXPECT_FALSE(exit->outTip);

    exit->SetCover(true);  // a later visit's map has a room there
    EXPECT_TRUE(exit->enabled());
    EXPECT_TRUE(Shown(exit->mapLight));
    EXPECT_FALSE(Shown(exit->mapCover));
    // SetCover(true) brings back the component and the light; the doorway itself is looked at
    // after an Open, which now takes effect again.
    exit->Open();
    EXPECT_TRUE(Open(*exit));
}

TEST_F(RoomExitTest, ClosingRaisesTheBlocksAndOpeningSinksThem) {
    RoomExit* exit = PlaceExit(world, Location::Right, {4, 0, 0});
    exit->Close();
    EXPECT_TRUE(Closed(*exit));
    EXPECT_EQ(BlockFlags(*exit), (std::vector<bool>{true, true}));
    EXPECT_FALSE(exit->outTip);
    // The lock flags are set at once, but the blocks need time to rise, so their Solid child is
    // looked at after 30 frames.
    Frames(30);
    for (const auto& b : exit->blocks) {
        const GameObject* solid = nullptr;
        for (engine::Transform* c : b->transform().children())
            if (c->gameObject().name() == "Solid") solid = &c->gameObject();
        ASSERT_NE(solid, nullptr);
        EXPECT_TRUE(solid->activeSelf());  // the raised block stops bodies itself
    }
    exit->Open();
    EXPECT_TRUE(Open(*exit));
    EXPECT_EQ(BlockFlags(*exit), (std::vector<bool>{false, false}));
    // Open brings the marker back as well as the doorway, without a call to SetCover.
    EXPECT_TRUE(Shown(exit->outTip));
}

TEST_F(RoomExitTest, TheMarkerSitsInFrontOfTheDoorwayPointingOutAndGoesBackWhenItCloses) {
    struct Row {
        Location side;
        float angle;
        Vector3 offset;  // 1.5 back along the marker's right vector
    };
    // The offset is -1.5 * (cos angle, sin angle), which puts the marker on the room's side of the
    // exit. For Top at 90 degrees that is (0, -1.5), for Left at 180 degrees (1.5, 0).
    const Row rows[] = {{Location::Top, 90, {0, -1.5f, 0}},
                        {Location::Bottom, 270, {0, 1.5f, 0}},
                        {Location::Right, 0, {-1.5f, 0, 0}},
                        {Location::Left, 180, {1.5f, 0, 0}}};
    const Vector3 at{1, 2, 0};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.side));
        RoomExit* exit = PlaceExit(world, r.side, at);
        exit->SetCover(true);
        ASSERT_TRUE(Shown(exit->outTip));
        // A reference of the test's own is needed because Close empties exit->outTip, and the
        // marker is still examined after that.
        engine::Ref<GameObject> tip = exit->outTip;
        const Vector3 p = tip->transform().position();
        EXPECT_NEAR(p.x, at.x + r.offset.x, 1e-4f);
        EXPECT_NEAR(p.y, at.y + r.offset.y, 1e-4f);
        const engine::Vector3 right = tip->transform().right();
        // Both directions go through atan2, which answers between -180 and 180 degrees, so
        // Bottom's 270 is compared as -90 on either side.
        EXPECT_NEAR(std::atan2(right.y, right.x), std::atan2(std::sin(r.angle * 0.0174533f), std::cos(r.angle * 0.0174533f)),
                    1e-3f);
        exit->Open();  // already held: the same marker
        EXPECT_EQ(exit->outTip.get(), tip.get());
        Frames(120);
        EXPECT_TRUE(tip->activeSelf());  // held for as long as the exit is usable
        exit->Close();
        EXPECT_FALSE(exit->outTip);
        // The marker is switched off, not destroyed: it goes back to the pool, and the reference
        // still reaches it.
        EXPECT_FALSE(tip->activeSelf());
        world.Destroy(&exit->gameObject());
        Frames(1);
    }
}

TEST_F(RoomExitTest, ALockedDownExitStaysClosedAndIsLockedAgainOnTheNextVisit) {
    RoomRecord& room = world.Singleton<RoomRecord>();
    RoomExit* top = PlaceExit(world, Location::Top, {0, 5, 0});
    RoomExit* left = PlaceExit(world, Location::Left, {-8, 0, 0});
    // Lockdown closes the exit by itself, with no Close before it.
    top->Lockdown();
    EXPECT_TRUE(top->isLockdown);
    EXPECT_TRUE(Closed(*top));
    // The left exit is the control: the same call opens it, so it is the lockdown that keeps the
    // top one shut, with its blocks still raised.
    for (RoomExit* e : {top, left}) e->Open();  // the room unlocks
    EXPECT_TRUE(Closed(*top));
    EXPECT_EQ(BlockFlags(*top), (std::vector<bool>{true, true}));
    EXPECT_TRUE(Open(*left));

    // Leaving: the room is stored, then its scene goes.
    for (RoomExit* e : {top, left}) {
        auto* item = e->gameObject().GetComponent<StoredItem>();
        ASSERT_NE(item, nullptr);
        // Written while the exits still exist, under the object's name, so the exit placed on the
        // return must have the same name to find its entry.
        room.entries[e->gameObject().name()] = item->WriteEntry();
    }
    EXPECT_EQ(room.entries["RoomExitTop"], (Json{{"Lockdown", true}}));
    // An exit that was not locked down writes an entry too, with false in it.
    EXPECT_EQ(room.entries["RoomExitLeft"], (Json{{"Lockdown", false}}));
    world.Destroy(&top->gameObject());
    world.Destroy(&left->gameObject());
    Frames(1);

    // Coming back.
    room.restoring = true;
    // An exit takes up its stored entry while it is being made, so restoring has to be set before
    // this call.
    top = PlaceExit(world, Location::Top, {0, 5, 0});
    left = PlaceExit(world, Location::Left, {-8, 0, 0});
    EXPECT_TRUE(top->isLockdown);
    EXPECT_TRUE(Closed(*top));
    EXPECT_EQ(BlockFlags(*top), (std::vector<bool>{true, true}));
    EXPECT_FALSE(left->isLockdown);
    EXPECT_TRUE(Open(*left));
    top->SetCover(true);  // the room's set-up: the map has a room above
    // Neither SetCover(true) nor Open may lift a restored lockdown; both are part of a room's
    // normal course.
    top->Open();
    EXPECT_TRUE(Closed(*top));
}

TEST_F(RoomExitTest, AStoredLockdownThatIsNotTrueLocksNothing) {
    RoomRecord& room = world.Singleton<RoomRecord>();
    room.restoring = true;
    // The value is the text "true", not the boolean. The exit must take it for no lockdown, and
    // without a warning, since TearDown would fail the test for one.
    room.entries["RoomExitTop"] = Json{{"Lockdown", "true"}};
    RoomExit* exit = PlaceExit(world, Location::Top, {0, 5, 0});
    EXPECT_FALSE(exit->isLockdown);
    EXPECT_TRUE(Open(*exit));
}

TEST_F(RoomExitTest, ExitsJoinTheLevelFlowAsTheyAreMadeAndLeaveItAsTheyGo) {
    RoomExit* top = PlaceExit(world, Location::Top, {0, 5, 0});
    RoomExit* left = PlaceExit(world, Location::Left, {-8, 0, 0});
    // The list keeps the order in which the exits were made, and the comparison depends on it.
    EXPECT_EQ(level->GetRoomExits(), (std::vector<RoomExit*>{top, left}));
    world.Destroy(&top->gameObject());
    // The exit leaves the list when it is really destroyed, so a frame has to pass first; a
    // pointer left behind would dangle.
    Frames(1);
    EXPECT_EQ(level->GetRoomExits(), (std::vector<RoomExit*>{left}));
}

// The room-state store of the game, with the rooms' own item: a locked-down
// exit is locked again when the players come back.
class RoomExitStoreTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        InstallLevelManager(world);
        // An empty scene to go to, so that leaving ExitRoom takes its exits away.
        world.scenes().Register("ExitHall", [](engine::World&, const engine::Scene&) {});
        world.scenes().Register("ExitRoom", [](engine::World& w, const engine::Scene&) {
            PlaceExit(w, Location::Top, {0, 5, 0});
            PlaceExit(w, Location::Left, {-8, 0, 0});
        });
        store = game::SceneStorageManager::SharedInstance();
        ASSERT_NE(store, nullptr);
        room.sceneName = "ExitRoom";
    }
    // Runs frames until neither the store nor the world is loading, then two more for the new
    // scene's objects to start up. The limit of 120 makes a load that hangs end in a failed
    // assertion and not in an endless loop.
    void Settle() {
        for (int i = 0; i < 120 && (store->IsLoading() || world.scenes().IsLoading()); ++i) Frames(1);
        Frames(2);
        ASSERT_FALSE(store->IsLoading());
    }
    void Enter() {
        store->LoadScene(&room, {});
        Settle();
    }
    // Saving comes first, because the exits that hold the state go away with their scene. HadLoad
    // is set before the next Enter so that the room counts as one already visited.
    void Leave() {
        store->SaveCurrentScene(game::RoomSaveKey(room));
        room.HadLoad = true;
        store->LoadNewScene("ExitHall", {});
        Settle();
    }
    RoomExit* Exit(const char* name) {
        GameObject* go = world.Find(name);
        return go ? go->GetComponent<RoomExit>() : nullptr;
    }

    game::SceneStorageManager* store = nullptr;
    // The same node serves all visits, so RoomSaveKey gives the same record and HadLoad carries
    // over from one to the next.
    game::RoomNode room{{1, 0, 0}};
};

TEST_F(RoomExitStoreTest, ALockedDownExitIsLockedAgainOnEveryLaterVisit) {
    Enter();
    ASSERT_NE(Exit("RoomExitTop"), nullptr);
    Exit("RoomExitTop")->Lockdown();
    Leave();
    const Json& record = store->data[game::RoomSaveKey(room)];
    // The entry's key is the object's name with its position times 100: y 5 becomes 500, and x -8
    // becomes -800. An exit that is moved or renamed therefore no longer finds its old entry.
    EXPECT_EQ(record["RoomExitTop(0, 500, 0)"], (Json{{"Lockdown", true}}));
    EXPECT_EQ(record["RoomExitLeft(-800, 0, 0)"], (Json{{"Lockdown", false}}));
    // The first return shows that the lockdown is restored. The second shows that a restored
    // lockdown is also saved again by Leave, as Lockdown itself is not called a second time.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Enter();
        RoomExit* top = Exit("RoomExitTop");
        RoomExit* left = Exit("RoomExitLeft");
        ASSERT_NE(top, nullptr);
        ASSERT_NE(left, nullptr);
        EXPECT_TRUE(top->isLockdown);
        EXPECT_FALSE(top->exitCollider->isTrigger());
        EXPECT_EQ(BlockFlags(*top), (std::vector<bool>{true, true}));
        top->Open();
        EXPECT_FALSE(top->exitCollider->isTrigger());
        EXPECT_FALSE(left->isLockdown);
        EXPECT_TRUE(left->exitCollider->isTrigger());
        Leave();
    }
}

// Adds a top exit and a log of fired exits to the one-room set-up. Tests put a player in the
// doorway, run some frames for the physics to notice it, and read the log.
class RoomExitWalkTest : public RoomExitTest {
protected:
    void SetUp() override {
        RoomExitTest::SetUp();
        exit = PlaceExit(world, Location::Top, {0, 5, 0});
        Frames(1);
    }
    // The doorway's middle: the blocks' row just below the exit's point.
    static constexpr Vector3 kInDoorway{0, 4.4f, 0};
    // The doorway ends at y 3.72, so a player at the origin stands well clear of it.
    static constexpr Vector3 kInRoom{0, 0, 0};

    RoomExit* exit = nullptr;
    // Belongs to the fixture, so a test starts with an empty log that exists before the exit is
    // placed.
    ExitLog log;
};

TEST_F(RoomExitWalkTest, WalkingInFiresOncePerScene) {
    GameObject* player = MakePlayer(world, kInRoom);
    Frames(5);
    EXPECT_TRUE(log.seen.empty());
    player->transform().SetPosition(kInDoorway);
    Frames(5);
    EXPECT_EQ(log.seen, (std::vector<Location>{Location::Top}));
    // This flag stays set after the player has stepped out again, and so the second walk into the
    // doorway adds nothing to the log.
    EXPECT_TRUE(exit->hasPlayerEntered);
    player->transform().SetPosition(kInRoom);
    Frames(5);
    player->transform().SetPosition(kInDoorway);
    Frames(5);
    EXPECT_EQ(log.seen.size(), 1u);
}

TEST_F(RoomExitWalkTest, StandingInTheDoorwayWhileASceneLoadsFiresNothingUntilItEnds) {
    // Set before the player appears, so that the first contact already falls within the load.
    store->loading = true;
    MakePlayer(world, kInDoorway);
    Frames(10);
    EXPECT_TRUE(log.seen.empty());
    // The entry must not be used up during the load: if the flag were set now, the exit could not
    // fire afterwards.
    EXPECT_FALSE(exit->hasPlayerEntered);
    store->loading = false;
    // The player has not moved, so there is no new entry to react to. The exit has to keep
    // noticing a body that stays in its doorway.
    Frames(3);
    EXPECT_EQ(log.seen.size(), 1u);
}

TEST_F(RoomExitWalkTest, TriggersAndBodiesOtherThanPlayersNeverFireIt) {
    MakePlayer(world, kInDoorway, /*triggerBody=*/true);  // a player's own trigger area, or a shot
    // The crate is the opposite case to the trigger body: it is solid, but on the Enemy layer and
    // not a player.
    GameObject* crate = world.CreateGameObject("Crate");
    crate->SetLayer(Layer("Enemy"));
    crate->transform().SetPosition(kInDoorway);
    crate->AddComponent<engine::Rigidbody2D>();
    crate->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    Frames(10);
    EXPECT_TRUE(log.seen.empty());
    EXPECT_FALSE(exit->hasPlayerEntered);
}

TEST_F(RoomExitWalkTest, AClosedExitStopsThePlayerAndFiresNothing) {
    // A closed doorway is a solid collider, so a body that meets it causes no trigger contact for
    // the exit to fire on.
    exit->Close();
    MakePlayer(world, kInDoorway);
    Frames(10);
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(RoomExitWalkTest, AHiddenTriggerFiresNothingUntilShownAgain) {
    exit->HideTrigger(true);
    EXPECT_FALSE(exit->exitCollider->enabled());
    MakePlayer(world, kInDoorway);
    Frames(10);
    EXPECT_TRUE(log.seen.empty());
    // The player stands still throughout, so switching the collider back on must be enough for the
    // exit to notice someone already inside.
    exit->HideTrigger(false);
    Frames(3);
    EXPECT_EQ(log.seen.size(), 1u);
}

}  // namespace
}  // namespace exit_test
