// Scene and template files: what a file says is what the world holds, bad
// data is refused whole with the file and the object's path in the message,
// data templates build on templates made in code, and scene-placed networked
// objects are one object on both peers.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/BuildPaths.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/path/PathFinder.h"
#include "engine/scene/SceneFile.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "support/TestSupport.h"
#include "support/TwoPeers.h"

namespace {

using namespace engine;

// Files give these values by the names listed in the table of doorFields, so a value added here is
// out of a file's reach until that table lists it too.
enum class Mood { Calm, Angry };

// Small on purpose: the tests tell locks apart by their code alone, and count them to see whether
// a setting changed a lock that was there or added another.
class TestLock : public Component {
public:
    int code = 0;
};

// A component with a field of every kind.
class TestDoor : public Component {
public:
    int hits = 0;
    float openTime = 0;
    bool locked = false;
    // label, look and spawn are all plain strings here; what sets them apart is how doorFields
    // registers them, as Text, Look and Template.
    std::string label;
    Mood mood = Mood::Calm;
    Vector2 size;
    Vector3 spot;
    Color tint;
    std::string look;
    std::string spawn;
    std::vector<float> weights;
    std::vector<std::string> looks;
    // A file writes a reference as an object's path. For a Ref to a component, the field's own
    // type says which component of that object is meant.
    Ref<GameObject> key;
    Ref<TestLock> lock;
    std::vector<Ref<GameObject>> stops;

    // Shared by every door in the test program, so it has to be set back to 0 before a test counts
    // with it. The fixture's constructor does that, and the bad-data test does it again for each
    // case.
    static inline int awakes = 0;
    // Keeps what Awake saw. Looking at key after the load could not tell a reference set before
    // waking from one set later.
    bool keyAtAwake = false;
    void Awake() override {
        ++awakes;
        keyAtAwake = bool(key);
    }
};

// Nothing reads this constant or the next one. Building them while the program starts is what
// makes the class names and fields known to the file reader, before any test runs.
const auto lockFields = ComponentFields<TestLock>("TestLock").Int("code", &TestLock::code);
// The strings are the keys used in the JSON below, and they come back in the messages the bad-data
// test expects, such as "TestDoor.openTime takes a number". Renaming one means changing both.
const auto doorFields = ComponentFields<TestDoor>("TestDoor")
    .Int("hits", &TestDoor::hits)
    .Float("openTime", &TestDoor::openTime)
    .Bool("locked", &TestDoor::locked)
    .Text("label", &TestDoor::label)
    .Enum<Mood>("mood", &TestDoor::mood, {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}})
    .Vec2("size", &TestDoor::size)
    .Vec3("spot", &TestDoor::spot)
    .Color("tint", &TestDoor::tint)
    .Look("look", &TestDoor::look)
    .Template("spawn", &TestDoor::spawn)
    .List<float>("weights", &TestDoor::weights)
    .NameList("looks", &TestDoor::looks, "look")
    .Ref("key", &TestDoor::key)
    .Ref("lock", &TestDoor::lock)
    .RefList("stops", &TestDoor::stops);

// The object at a path of the active scene, active or not.
GameObject* At(World& w, std::string_view path) {
    // Walks down one name at a time: "Room/Door/Lock" looks for Room among the roots, then Door
    // among Room's children, then Lock among Door's. An empty path gives null, and of several
    // objects with one name the first is taken.
    GameObject* go = nullptr;
    std::vector<GameObject*> level = w.RootObjects(w.scenes().GetActiveScene().handle);
    while (!path.empty()) {
        size_t slash = path.find('/');
        // For the last name there is no slash and find gives npos, so substr takes all that is
        // left.
        std::string_view part = path.substr(0, slash);
        auto it = std::find_if(level.begin(), level.end(), [&](GameObject* g) { return g->name() == part; });
        if (it == level.end()) return nullptr;
        go = *it;
        level.clear();
        for (Transform* c : go->transform().children()) level.push_back(&c->gameObject());
        // The check for npos matters: npos + 1 wraps round to 0, so the same last name would be
        // left in the path and looked for again one level further down.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return go;
}

// A C++ template that files build on: a lock of code 1 and a child "Shine".
void BuildCoin(GameObject& go) {
    // The codes 1 and 2 differ from each other and from every code the files write over them, so a
    // check can tell what came from here and what came from a file.
    go.AddComponent<TestLock>()->code = 1;
    go.world().CreateGameObject("Shine", &go)->AddComponent<TestLock>()->code = 2;
}

class SceneFileTest : public testing_support::WorldTest {
protected:
    // Runs before each test. The coin template has to be registered before a file that names
    // "Test/Coin" is built.
    SceneFileTest() {
        BuildPaths::UseDefaultResourcePaths();
        TestDoor::awakes = 0;
        world.templates().Register("Test/Coin", BuildCoin);
    }
    // Reads a scene file's text as scenes/<name>.json and makes it the active scene.
    void Load(const std::string& name, const std::string& text) {
        auto file = SceneFile::ReadScene(text, "scenes/" + name + ".json");
        // A failed ASSERT leaves only this helper, not the test that called it. The cases with bad
        // objects come through here as well, so a file must still read as a file when some of its
        // objects will be refused.
        ASSERT_TRUE(file);
        // The name can be registered again: the bad-data test calls this with "Bad" for each case
        // and expects the newest text to be the one that is built.
        world.scenes().Register(name, SceneFile::Builder(file));
        world.scenes().LoadScene(name);
        world.Step(1.0 / 60);
    }
};

TEST_F(SceneFileTest, ObjectsFieldsAndReferencesAreAsWritten) {
    // "TestLock#2" is how one object gets a second component of the same class, since the keys of
    // a JSON object should differ. Door refers to Room/Key, which is written after it, so
    // references cannot be settled in a single pass that sets each object as it is read.
    Load("Room1", R"({
      "comment": "every kind of setting once",
      "objects": [
        { "name": "Room", "tag": "Respawn", "layer": "Terrain", "position": [1, 2],
          "children": [
            { "name": "Door", "position": [3, 0, -1], "rotation": 90, "scale": [2, 0.5],
              "components": {
                "TestDoor": { "hits": 3, "openTime": 1.5, "locked": true, "label": "north", "mood": "Angry",
                              "size": [2, 3], "spot": [1, 2, 3], "tint": "#FF800040", "look": "test/ball",
                              "spawn": "Test/Coin", "weights": [0.5, 1, 2], "looks": ["test/ball", "test/gem"],
                              "key": "Room/Key", "lock": "Room/Door/Lock", "stops": ["Room", "Room/Key"] },
                "TestLock": { "code": 7 },
                "TestLock#2": { "code": 8, "enabled": false }
              },
              "children": [ { "name": "Lock", "components": { "TestLock": { "code": 9 } } } ] },
            { "name": "Key", "active": false },
            { "name": "Coin", "template": "Test/Coin", "position": [0, 1],
              "components": { "TestLock": { "code": 42 } } }
          ] }
      ] })");

    GameObject* room = At(world, "Room");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->tag(), "Respawn");
    EXPECT_EQ(room->layer(), Layers::NameToLayer("Terrain"));
    // Two numbers leave z alone, here at 0.
    EXPECT_EQ(room->transform().position(), Vector3(1, 2, 0));
    // The children keep the order of the file, with the one placed from a template in its own
    // place among them.
    std::vector<std::string> children;
    for (Transform* c : room->transform().children()) children.push_back(c->gameObject().name());
    EXPECT_EQ(children, (std::vector<std::string>{"Door", "Key", "Coin"}));

    GameObject* door = At(world, "Room/Door");
    ASSERT_NE(door, nullptr);
    // A position in the file is relative to the parent. Room stands at (1, 2), so the door's place
    // in the world is (4, 2, -1).
    EXPECT_EQ(door->transform().localPosition(), Vector3(3, 0, -1));
    // A single number for the rotation is an angle in degrees about z.
    EXPECT_NEAR(door->transform().localEulerAngles().z, 90, 1e-3);
    // For a scale, two numbers leave z at 1, not at 0 as they would for a position.
    EXPECT_EQ(door->transform().localScale(), Vector3(2, 0.5f, 1));
    auto* d = door->GetComponent<TestDoor>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->hits, 3);
    EXPECT_FLOAT_EQ(d->openTime, 1.5f);
    EXPECT_TRUE(d->locked);
    EXPECT_EQ(d->label, "north");
    EXPECT_EQ(d->mood, Mood::Angry);
    EXPECT_EQ(d->size, Vector2(2, 3));
    EXPECT_EQ(d->spot, Vector3(1, 2, 3));
    // "#FF800040" is read in pairs as red, green, blue and alpha: FF is 255 and gives 1, 80 is
    // 128, 00 is 0, and the last pair, 40, is 64 out of 255.
    EXPECT_FLOAT_EQ(d->tint.r, 1);
    EXPECT_NEAR(d->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(d->tint.b, 0);
    EXPECT_NEAR(d->tint.a, 64 / 255.0f, 1e-6);
    EXPECT_EQ(d->look, "test/ball");
    EXPECT_EQ(d->spawn, "Test/Coin");
    EXPECT_EQ(d->weights, (std::vector<float>{0.5f, 1, 2}));
    EXPECT_EQ(d->looks, (std::vector<std::string>{"test/ball", "test/gem"}));

    // References: to an inactive object, to a component on a child, a list;
    // all set before anything woke.
    EXPECT_EQ(d->key.get(), At(world, "Room/Key"));
    // Key is both inactive and written after Door, so this holds only if all objects exist and all
    // references are set before the first Awake.
    EXPECT_TRUE(d->keyAtAwake);
    // The door has two locks of its own, with codes 7 and 8. The path must lead past them to the
    // lock of the child, the one with code 9.
    EXPECT_EQ(d->lock.get(), At(world, "Room/Door/Lock")->GetComponent<TestLock>());
    ASSERT_EQ(d->stops.size(), 2u);
    EXPECT_EQ(d->stops[0].get(), room);
    EXPECT_EQ(d->stops[1].get(), At(world, "Room/Key"));
    // Being inactive keeps an object neither from being built nor from being referred to.
    EXPECT_FALSE(At(world, "Room/Key")->activeSelf());

    // Two components of one class, in the order written, the second disabled.
    std::vector<TestLock*> locks;
    door->GetComponents(locks);
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_EQ(locks[0]->code, 7);
    EXPECT_EQ(locks[1]->code, 8);
    // "enabled" is not among the fields registered in lockFields, yet a file may set it on the
    // component.
    EXPECT_FALSE(locks[1]->enabled());
    // TestDoor is written first under "components", and nothing is put in front of it.
    EXPECT_EQ(door->components().front().get(), d);

    // Placed from a template: its parts, with the file's setting on top.
    GameObject* coin = At(world, "Room/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->sourceTemplate(), world.FindTemplate("Test/Coin"));
    std::vector<TestLock*> coinLocks;
    coin->GetComponents(coinLocks);
    // One lock, not two: the file's "TestLock" sets the lock the template made, taking its code
    // from 1 to 42.
    ASSERT_EQ(coinLocks.size(), 1u);
    EXPECT_EQ(coinLocks[0]->code, 42);
    ASSERT_NE(At(world, "Room/Coin/Shine"), nullptr);
    // The file says nothing about Shine, so it keeps the 2 that BuildCoin gave it.
    EXPECT_EQ(At(world, "Room/Coin/Shine")->GetComponent<TestLock>()->code, 2);
    // Room is neither turned nor scaled, so the positions simply add up: (1, 2) and (0, 1) make
    // (1, 3).
    EXPECT_EQ(coin->transform().position(), Vector3(1, 3, 0));
}

TEST_F(SceneFileTest, TileLayersBecomeTilesWallsAndAPathFinder) {
    // A wall down the middle with a gap at the bottom; 'o' is a stone on the
    // walls layer that is drawn but not solid; '-' leaves a cell empty.
    Load("Tiles", R"({
      "tiles": {
        "position": [10, 20],
        "palette": { ".": "test/floor_tile", "#": { "look": "test/tile", "solid": true }, "o": "test/gem", "-": null },
        "layers": [
          { "name": "Terrain", "walkable": true, "sortingLayer": "Floor",
            "rows": [".......", ".......", ".......", ".......", "......."] },
          { "name": "Walls", "order": 3, "rows": ["o--#   ", "   #   ", "   #   ", "   #   ", "       "] }
        ]
      } })");

    // The layers become children of an object called Grid, each under the name it has in the file.
    GameObject* walls = At(world, "Grid/Walls");
    ASSERT_NE(walls, nullptr);
    auto* map = walls->GetComponent<Tilemap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(walls->layer(), Layers::NameToLayer("Terrain"));
    // A tile's id is the character that stands for it. There are five rows, so the first one
    // written is y = 4 and the last is y = 0; the '#' at index 3 of the first row is cell (3, 4).
    EXPECT_EQ(map->GetTile({3, 4, 0}), int('#'));  // the top row is the highest
    EXPECT_EQ(map->GetTile({0, 4, 0}), int('o'));
    EXPECT_EQ(map->GetTile({1, 4, 0}), 0);
    // One stone and four wall tiles. Neither the '-' cells nor the spaces count as tiles.
    EXPECT_EQ(map->tileCount(), 5);
    ASSERT_NE(map->GetTileInfo('#'), nullptr);
    EXPECT_EQ(map->GetTileInfo('#')->look, "test/tile");
    EXPECT_FALSE(map->GetTileInfo('o')->solid);
    // The grid stands at (10, 20), so this point is (3.5, 1.5) inside it, in cell (3, 1): the
    // lowest wall tile, from the fourth row.
    EXPECT_TRUE(map->HasTileAt({13.5f, 21.5f, 0}));

    // Each layer draws its tiles' looks, in its place of the drawing order.
    auto* drawn = walls->GetComponent<TilemapRenderer>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->tileLook('#'), "test/tile");
    EXPECT_EQ(drawn->tileLook('o'), "test/gem");
    // The palette is shared by both layers, but a layer's renderer gets only the looks of the
    // tiles that layer uses.
    EXPECT_EQ(drawn->tileLook('.'), "");  // not on this layer
    EXPECT_EQ(drawn->sortingOrder(), 3);
    auto* floor = At(world, "Grid/Terrain")->GetComponent<TilemapRenderer>();
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->tileLook('.'), "test/floor_tile");
    EXPECT_EQ(floor->sortingLayerName(), "Floor");

    // The stone is no wall: one outline, around the four wall tiles.
    ASSERT_NE(walls->GetComponent<TilemapCollider2D>(), nullptr);
    auto outlines = TilemapCollider2D::Outlines(*map);
    // The wall tiles are cells (3, 1) to (3, 4), which merge into one box with four corners. The
    // stone stands apart at (0, 4), so a solid stone would show up as a second outline.
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].size(), 4u);
    // No tile of the floor is solid, so that layer gets no collider at all.
    EXPECT_EQ(At(world, "Grid/Terrain")->GetComponent<TilemapCollider2D>(), nullptr);

    // The path from one side of the wall to the other goes round its end.
    auto* finder = At(world, "Grid")->GetComponent<PathFinder>();
    ASSERT_NE(finder, nullptr);
    // From cell (1, 3) to cell (5, 3). The wall fills column 3 from y = 1 to y = 4, which leaves y
    // = 0 as the one row to cross in, between 20 and 21 in the world.
    Path path = finder->FindPath({11.5f, 23.5f, 0}, {15.5f, 23.5f, 0});
    ASSERT_TRUE(path);
    // Starts above any point of the grid, whose top edge is at y = 25, so the first point of the
    // path replaces it.
    float lowest = 100;
    for (const Vector3& p : path.vectorPath) lowest = std::min(lowest, p.y);
    EXPECT_LT(lowest, 21.0f);
    EXPECT_FALSE(finder->IsWalkable({13.5f, 22.5f, 0}));
    // The stone's cell is empty of walls and has walkable floor beneath it, so being drawn on the
    // walls layer does not block it.
    EXPECT_TRUE(finder->IsWalkable({10.5f, 24.5f, 0}));  // under the stone
}

// Each kind of bad data: logged with the file and the object's path, the
// object refused with everything below it, nothing of it left in the world,
// and the rest of the scene built.
TEST_F(SceneFileTest, BadDataIsRefusedWholeWithFileAndPath) {
    // The bad object goes in after a sound sibling, Good, under a shared parent. Each case can
    // then check that the refusal reached neither of them.
    auto withDoor = [](const std::string& door) {
        return R"({"objects": [{"name": "Room", "children": [{"name": "Good", "components": {"TestLock": {}}}, )" + door +
               "]}]}";
    };
    // Takes the whole JSON list of rows. The objects part has the same Room/Good as withDoor, so
    // one set of checks serves both kinds of case.
    auto withWalls = [](const std::string& rows) {
        return R"({"tiles": {"palette": {"#": {"look": "test/tile", "solid": true}}, "layers": [{"name": "Walls", "rows": )" +
               rows + R"(}]}, "objects": [{"name": "Room", "children": [{"name": "Good", "components": {"TestLock": {}}}]}]})";
    };
    struct Case {
        const char* what;
        // A string of its own, not a pointer: withDoor and withWalls return temporaries, and a
        // pointer into one would dangle once the table is built.
        std::string text;
        std::string message;
        const char* refused;
    };
    // A bad object takes its children with it but not its parent: a bad Hinge leaves Door
    // standing, while a bad tile row costs the whole Grid. One refusal can lead to another, as
    // when Lock is refused for its code and Door's reference to it then finds nothing. Rows and
    // columns in the messages count from 1, so the 'x' in "#x##" is at row 1, column 2.
    const Case cases[] = {
        {"unknown class", withDoor(R"({"name": "Door", "components": {"TestDor": {}}})"),
         "scenes/Bad.json: Room/Door: unknown class 'TestDor'", "Room/Door"},
        {"unknown field", withDoor(R"({"name": "Door", "components": {"TestDoor": {"opn": 1}}})"),
         "scenes/Bad.json: Room/Door: unknown field 'opn' of TestDoor", "Room/Door"},
        {"wrong kind", withDoor(R"({"name": "Door", "components": {"TestDoor": {"openTime": "soon"}}})"),
         "scenes/Bad.json: Room/Door: TestDoor.openTime takes a number, not \"soon\"", "Room/Door"},
        {"fraction for a whole number", withDoor(R"({"name": "Door", "components": {"TestDoor": {"hits": 1.5}}})"),
         "scenes/Bad.json: Room/Door: TestDoor.hits takes a whole number, not 1.5", "Room/Door"},
        {"unknown enum value", withDoor(R"({"name": "Door", "components": {"TestDoor": {"mood": "Grumpy"}}})"),
         "scenes/Bad.json: Room/Door: TestDoor.mood takes one of \"Calm\", \"Angry\", not \"Grumpy\"", "Room/Door"},
        {"bad colour", withDoor(R"({"name": "Door", "components": {"TestDoor": {"tint": "#12"}}})"),
         "scenes/Bad.json: Room/Door: TestDoor.tint takes a colour", "Room/Door"},
        {"wrong element in a list", withDoor(R"({"name": "Door", "components": {"TestDoor": {"weights": [1, "x"]}}})"),
         "scenes/Bad.json: Room/Door: TestDoor.weights takes a list, each a number, not [1,\"x\"]", "Room/Door"},
        {"unknown key", withDoor(R"({"name": "Door", "postion": [1, 2]})"),
         "scenes/Bad.json: Room/Door: unknown key 'postion'", "Room/Door"},
        {"unknown template", withDoor(R"({"name": "Door", "template": "Test/NoSuch"})"),
         "scenes/Bad.json: Room/Door: no template named 'Test/NoSuch'", "Room/Door"},
        {"dangling reference", withDoor(R"({"name": "Door", "components": {"TestDoor": {"key": "Room/Nowhere"}}})"),
         "scenes/Bad.json: Room/Door: TestDoor.key: no object 'Room/Nowhere' in this file", "Room/Door"},
        {"reference without the component", withDoor(R"({"name": "Door", "components": {"TestDoor": {"lock": "Room"}}})"),
         "scenes/Bad.json: Room/Door: TestDoor.lock: 'Room' has no TestLock", "Room/Door"},
        {"reference to a refused object",
         withDoor(R"({"name": "Door", "components": {"TestDoor": {"lock": "Room/Door/Lock"}},
                      "children": [{"name": "Lock", "components": {"TestLock": {"code": "x"}}}]})"),
         "scenes/Bad.json: Room/Door: TestDoor.lock: no object 'Room/Door/Lock' in this file", "Room/Door"},
        {"bad setting below", withDoor(R"({"name": "Door", "children": [{"name": "Hinge", "scale": "big"}]})"),
         "scenes/Bad.json: Room/Door/Hinge: scale takes a number, [x, y] or [x, y, z], not \"big\"", "Room/Door/Hinge"},
        {"tile row of the wrong width", withWalls(R"(["####", "#  ", "####"])"),
         "scenes/Bad.json: Grid/Walls: row 2 is 3 wide, not 4", "Grid"},
        {"unknown tile", withWalls(R"(["#x##", "#  #", "####"])"),
         "scenes/Bad.json: Grid/Walls: unknown tile 'x' in row 1, column 2", "Grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDoor::awakes = 0;
        // Has to be in place before Load to catch its messages. A new one for each case keeps the
        // errors of earlier cases out of the count.
        LogCapture logs;
        Load("Bad", c.text);
        EXPECT_EQ(logs.Count(LogLevel::Error, c.message), 1) << (logs.lines().empty() ? "" : logs.lines()[0].text);
        // Needed besides the search for leftovers below, which goes through components and would
        // miss an object that has none.
        EXPECT_EQ(At(world, c.refused), nullptr);
        EXPECT_NE(At(world, "Room/Good"), nullptr);
        // Nothing of the refused object remains, and nothing of it woke.
        std::string left;
        // The true asks for inactive objects too, so a half-built object that was merely switched
        // off would be found. In the Hinge case Door is still there, but it has no components and
        // so adds nothing.
        for (Component* comp : world.FindObjectsOfType<Component>(true))
            if (comp->gameObject().path() != "Room/Good") left += comp->gameObject().path() + " ";
        // Comparing text instead of a count makes a failure print the paths of what was left
        // behind.
        EXPECT_EQ(left, "");
        EXPECT_EQ(TestDoor::awakes, 0);
    }
}

TEST_F(SceneFileTest, ADataTemplateBuildsOnOneMadeInCode) {
    // References inside a template start at its own root, which is named after the last part of
    // the template's name; hence "GoldCoin/Shine" and not "Test/GoldCoin/Shine".
    const Template* gold = SceneFile::RegisterTemplate(world.templates(), "Test/GoldCoin", R"({
      "template": "Test/Coin",
      "scale": 1.5,
      "components": { "TestLock": { "code": 5 } },
      "children": [
        { "name": "Shine", "components": { "TestLock": { "code": 6 } } },
        { "name": "Glow", "components": { "TestDoor": { "key": "GoldCoin/Shine", "lock": "GoldCoin" } } }
      ] })", "templates/Test/GoldCoin.json");
    ASSERT_NE(gold, nullptr);
    // And a template on top of that one.
    ASSERT_NE(SceneFile::RegisterTemplate(world.templates(), "Test/BigGoldCoin",
                                          R"({"template": "GoldCoin", "scale": 3})", "templates/Test/BigGoldCoin.json"),
              nullptr);

    // A template can be found by the last part of its name as well as by the whole of it.
    // BigGoldCoin names its base in the short form too.
    GameObject* coin = world.Instantiate(*world.FindTemplate("GoldCoin"));
    EXPECT_EQ(coin->name(), "GoldCoin");
    // A single number scales x and y and leaves z at 1.
    EXPECT_EQ(coin->transform().localScale(), Vector3(1.5f, 1.5f, 1));
    std::vector<TestLock*> locks;
    coin->GetComponents(locks);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0]->code, 5);
    ASSERT_EQ(coin->transform().childCount(), 2u);  // the template's Shine is set, not made twice
    // Shine comes first because the coin template made it; Glow is new in the data and is added
    // after it.
    GameObject& shine = coin->transform().GetChild(0)->gameObject();
    EXPECT_EQ(shine.name(), "Shine");
    EXPECT_EQ(shine.GetComponent<TestLock>()->code, 6);
    auto* glow = coin->transform().GetChild(1)->gameObject().GetComponent<TestDoor>();
    // The reference must lead to the Shine of this very copy.
    EXPECT_EQ(glow->key.get(), &shine);
    EXPECT_EQ(glow->lock.get(), locks[0]);
    EXPECT_TRUE(glow->keyAtAwake);

    GameObject* big = world.Instantiate(*world.FindTemplate("Test/BigGoldCoin"));
    // A scale replaces the one below it and does not multiply it: 3, not 1.5 times 3, which would
    // be 4.5.
    EXPECT_EQ(big->transform().localScale(), Vector3(3, 3, 1));
    // The code goes through three layers: 1 from BuildCoin, 5 from GoldCoin, and nothing from
    // BigGoldCoin, so 5 stays.
    EXPECT_EQ(big->GetComponent<TestLock>()->code, 5);
    EXPECT_NE(AssetId::Of(*big->sourceTemplate()), AssetId::Of(*gold));

    // A template with any error is refused whole; one that starts from
    // itself is logged and builds no further.
    LogCapture logs;
    EXPECT_EQ(SceneFile::RegisterTemplate(world.templates(), "Test/Broken",
                                          R"({"children": [{"name": "Part", "components": {"TestLock": {"cod": 1}}}]})",
                                          "templates/Test/Broken.json"),
              nullptr);
    EXPECT_EQ(logs.Count("templates/Test/Broken.json: Broken/Part: unknown field 'cod' of TestLock"), 1);
    // A refused template leaves no entry behind under its name.
    EXPECT_EQ(world.FindTemplate("Test/Broken"), nullptr);
    SceneFile::RegisterTemplate(world.templates(), "Test/Loop", R"({"template": "Test/Loop"})", "templates/Test/Loop.json");
    // A template that names itself can be registered, since the circle is met only when a copy is
    // built. The copy still comes back as an object, and the message is logged once.
    EXPECT_NE(world.Instantiate(*world.FindTemplate("Test/Loop")), nullptr);
    EXPECT_EQ(logs.Count("templates/Test/Loop.json: Loop: templates start from each other in a circle"), 1);
}

// The host and the guest build the scene's objects in different orders; the
// ids come from the objects' paths, so each networked object of the scene is
// still one object on both peers.
TEST(SceneFileNet, SceneIdsAgreeOnBothPeers) {
    // Both texts hold the same objects under the same file name, with only the order of the two
    // roots swapped. The two Lamps share the path Room/Lamp and keep their order within Room, so a
    // path alone is not enough to give each its own id.
    auto forward = SceneFile::ReadScene(R"({"objects": [
        {"name": "Gate", "components": {"NetworkIdentity": {}}},
        {"name": "Room", "children": [{"name": "Lamp", "components": {"NetworkIdentity": {}}},
                                      {"name": "Lamp", "components": {"NetworkIdentity": {}}}]}]})",
                                        "scenes/NetRoom.json");
    auto backward = SceneFile::ReadScene(R"({"objects": [
        {"name": "Room", "children": [{"name": "Lamp", "components": {"NetworkIdentity": {}}},
                                      {"name": "Lamp", "components": {"NetworkIdentity": {}}}]},
        {"name": "Gate", "components": {"NetworkIdentity": {}}}]})",
                                         "scenes/NetRoom.json");
    ASSERT_TRUE(forward && backward);
    testing_support::TwoPeers peers;
    // Each peer has its own builder under the same scene name, so the host's order to change scene
    // leads the guest to the other text.
    peers.host.scenes().Register("NetRoom", SceneFile::Builder(forward));
    peers.guest.scenes().Register("NetRoom", SceneFile::Builder(backward));
    ASSERT_TRUE(peers.Connect());
    peers.OnHost([&] { peers.hostManager->ServerChangeScene("NetRoom"); });
    // The scene has to be loaded and the guest ready before its spawned copies can be looked up.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.guestConnection()->isReady(); }));

    std::vector<uint64_t> ids;
    for (NetworkIdentity* id : peers.host.FindObjectsOfType<NetworkIdentity>(true)) {
        // Identities in the persistent scene do not come from the file and would upset the count
        // of three below.
        if (id->gameObject().scene() == World::kPersistentScene) continue;
        SCOPED_TRACE(id->gameObject().path());
        ASSERT_NE(id->netId(), 0u);
        // The netId finds the guest's copy; the sceneId and the path then show that it is the same
        // object of the scene. For the Lamps the path is equal either way, so there the sceneId
        // has to tell.
        NetworkIdentity* copy = peers.guestClient().FindSpawned(id->netId());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->sceneId(), id->sceneId());
        EXPECT_EQ(copy->gameObject().path(), id->gameObject().path());
        ids.push_back(id->sceneId());
    }
    // The Gate and two Lamps. Without this, a loop that found no identities would pass.
    EXPECT_EQ(ids.size(), 3u);
    // std::unique drops only equal neighbours, so the ids must be sorted for a repeated one to be
    // noticed.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

}  // namespace
