// The mini-map and the big map page from their layouts, fed with the map
// events the level flow raises: which cells show and how, the fade of the
// mini-map, the relic challenge's timer, the big map's zoom, its cursor along
// the connections and the travel it asks the host for.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "frame/FrameFakes.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/services/CutsceneManager.h"
#include "hud/UIMap.h"
#include "hud/UIMapBig.h"
#include "hud/UITab.h"
#include "level/LevelMap.h"
#include "ui/UITestSupport.h"

namespace game::ui_test {
namespace {

using engine::Vector3Int;
using Side = RoomExitLocation;

// Fills the client slot and keeps the travel requests in the order they come without loading a
// room, so a test can check how many were sent as well as what they hold.
struct TravelClient : fakes::Client {
    struct Ask {
        Vector3Int pos;
        Side side;
    };
    std::vector<Ask> asks;
    void CmdLoadRoomNode(Vector3Int pos, Side side) override { asks.push_back({pos, side}); }
};

// A map drawn by hand: rooms by cell and kind, joined in the order given.
std::unique_ptr<LevelMap> MakeMap(std::initializer_list<std::pair<Vector3Int, RoomCategory>> rooms,
                                  std::initializer_list<std::pair<Vector3Int, Vector3Int>> joins) {
    auto m = std::make_unique<LevelMap>(LevelCategory::Forest);
    for (const auto& [pos, kind] : rooms) {
        // The map takes ownership of the node. Pointers from GetNode are therefore good only as
        // long as this map lives.
        auto node = std::make_unique<RoomNode>(pos);
        node->type = kind;
        m->AddRoomNode(std::move(node));
    }
    // Joins come after all rooms are in, because both ends are looked up and dereferenced here. A
    // join must name cells from the room list.
    for (const auto& [a, b] : joins) m->Connect(*m->GetNode(a), *m->GetNode(b));
    return m;
}

// The tests own the map and drive the mini-map and the big map only through events, the way the
// level flow does. The views keep plain pointers into the map, so a test that swaps it must call
// Repaint before it uses them again.
struct MapTest : PopupSeam, UIWorldTest {
    MapTest() {
        // HadExplored is static and outlives a single test. It is cleared here and in the
        // destructor, or one test that sets it would reveal the whole map in the next.
        LevelMap::HadExplored = false;
        session = world.CreateGameObject("Session")->AddComponent<FakeSession>();
        ServiceSlot<INetworkManager>::Set(session);
        client = world.CreateGameObject("Client")->AddComponent<TravelClient>();
        ServiceSlot<IClientManager>::Set(client);
        // The cast is unchecked: ui has to be a PopupProbe, whose asked list holds the
        // confirmations the big map opens.
        probe = static_cast<PopupProbe*>(ui);
        mini = world.FindObjectOfType<UIMap>(true);
        tab = Keyed("UITab")->GetComponent<UITab>();
        // The tab holds its page under a more general type. The result is null if the page is of
        // another kind, which a test below asserts against.
        big = dynamic_cast<UIMapBig*>(tab->uiMap.get());
    }
    ~MapTest() override { LevelMap::HadExplored = false; }

    // Repaint has the views build their cells from the map, so it comes first after a map is made
    // or replaced. Update then names the current room and refreshes the looks of those cells. The
    // task is the relic challenge's state, null when there is none.
    void Repaint(const Json* task = nullptr) { EventDispatcher::Instance().Raise(MapRepaintEvent(map.get(), task)); }
    void Update(Vector3Int current) { EventDispatcher::Instance().Raise(MapUpdateEvent(map.get(), map->GetNode(current))); }
    // The players enter `to` from `from`: the room left is visited, the way there passed.
    void Enter(Vector3Int from, Vector3Int to) {
        // The two rooms must be joined, since the corridor between them is dereferenced. The flags
        // and the exploring come before Update because the views read them while handling that
        // event.
        RoomNode* a = map->GetNode(from);
        RoomNode* b = map->GetNode(to);
        a->HadLoad = true;
        map->GetCorridor(*a, *b)->HadLoad = true;
        map->ExplorePos(*b);
        Update(to);
    }

    static UIMapRoomItem* Cell(MapCells& cells, Vector3Int pos) {
        // Slots may be empty and items may be without a room, so both are checked. Matching by
        // position keeps this working after the map object has been replaced.
        for (auto& r : cells.roomItems)
            if (r && r->node && r->node->pos == pos) return r.get();
        return nullptr;
    }
    // "hidden", or the look shown: "ing", "passed" or "nopass".
    static std::string Look(UIMapRoomItem* c) {
        // The order of the checks matters. activeSelf tells nothing about the parent, so a hidden
        // cell's frames may still read as on, and the current room's frame wins over the visited
        // one.
        if (!c->gameObject().activeSelf()) return "hidden";
        if (c->ingFrame->activeSelf()) return "ing";
        return c->passedFrame->activeSelf() ? "passed" : "nopass";
    }
    // Opening the window does not pick the page by itself here; the event with index 0 asks for
    // the map. While the map is locked the same call ends on the pack page instead.
    void OpenMapPage() {
        ui->OpenUIWindow("UITab");
        EventDispatcher::Instance().Raise(UITabSelectEvent(0));
    }
    // Past the step clock, so the next menu step counts.
    void Rest() {
        // The clock starts at 10 and moves 0.3 at a time, so the first call sets 10.3. Two menu
        // steps without a call in between share one moment, and the second is dropped.
        clock += 0.3;
        SetRealTime(clock);
    }

    std::unique_ptr<LevelMap> map;
    FakeSession* session = nullptr;
    TravelClient* client = nullptr;
    PopupProbe* probe = nullptr;
    UIMap* mini = nullptr;
    UITab* tab = nullptr;
    UIMapBig* big = nullptr;
    double clock = 10;
};

// A(0,0) start - B(1,0) boss - C(2,0) rest, and A - D(0,1) shop.
void Plus(MapTest& t) {
    // C lies two joins from A, so exploring A reveals B and D but leaves C hidden until B is
    // entered.
    t.map = MakeMap({{{0, 0, 0}, RoomCategory::Normal},
                     {{1, 0, 0}, RoomCategory::Boss},
                     {{2, 0, 0}, RoomCategory::Rest},
                     {{0, 1, 0}, RoomCategory::Shop}},
                    {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}});
}

TEST_F(MapTest, TheMiniMapShowsWhatWasExploredAndKeepsTheCurrentRoomInTheMiddle) {
    ASSERT_NE(mini, nullptr);
    Plus(*this);
    map->ExplorePos(*map->GetNode({0, 0, 0}));
    Repaint();
    Update({0, 0, 0});
    // The looks come in the order A, B, C, D, and the expected lists below follow it.
    auto looks = [&] {
        std::vector<std::string> out;
        for (Vector3Int p : {Vector3Int{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}) out.push_back(Look(Cell(mini->cells, p)));
        return out;
    };
    using L = std::vector<std::string>;
    EXPECT_EQ(looks(), (L{"ing", "nopass", "hidden", "nopass"})) << "the start room and its neighbours";

    Enter({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(looks(), (L{"passed", "ing", "nopass", "nopass"})) << "entering reveals the next room";
    int shownCorridors = 0;
    // All three joins now show: A to B was walked, A to D was known from the start room, and B to
    // C came with entering B.
    for (auto& c : mini->cells.corridors) shownCorridors += c->gameObject().activeSelf();
    EXPECT_EQ(shownCorridors, 3);
    const float s = mini->axisTransform->transform().localScale().x;
    // The axis moves against the current room: B is at x 1, so the shift is -1 times the scale
    // times the unit. B's own offset cancels it, which leaves the marker at 0.
    EXPECT_FLOAT_EQ(mini->axisTransform->anchoredPosition().x, -1 * s * mini->unit);
    EXPECT_FLOAT_EQ(mini->axisTransform->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(mini->selectTransform->anchoredPosition().x, 0) << "the marker sits in the middle";

    // The reset wipes what was explored and visited, so A drops from passed to nopass. From here
    // the cells can only be showing because of HadExplored.
    map->ResetExploreStatus();
    LevelMap::HadExplored = true;
    Update({1, 0, 0});
    EXPECT_EQ(looks(), (L{"nopass", "ing", "nopass", "nopass"})) << "the whole map revealed, visited or not";
    for (auto& c : mini->cells.corridors) EXPECT_TRUE(c->gameObject().activeSelf());
}

TEST_F(MapTest, EachRoomKindShowsItsIcon) {
    map = MakeMap({{{0, 0, 0}, RoomCategory::Normal}}, {});
    map->ExplorePos(*map->GetNode({0, 0, 0}));
    Repaint();
    UIMapRoomItem* cell = Cell(mini->cells, {0, 0, 0});
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->typeGos.size(), 10u);
    // Each entry is the index of the icon for the kind at that place, -1 for none. Kinds 5 and 10
    // share icon 5. The loop runs one past the table, and that kind 12 must show no icon either.
    const int expected[] = {-1, 1, 4, 0, 2, 5, 3, 9, 7, 8, 5, 6};  // Normal .. NPC
    for (int kind = 0; kind < 13; ++kind) {
        // The kind changes on the room behind the cell, so UpdateInfo alone has to pick it up
        // without a repaint.
        map->GetNode({0, 0, 0})->type = RoomCategory(kind);
        cell->UpdateInfo(false);
        int shown = -1, count = 0;
        // shown keeps only the last icon found on, so the count is needed to notice two at once.
        for (int i = 0; i < 10; ++i)
            if (cell->typeGos[size_t(i)]->activeSelf()) shown = i, ++count;
        EXPECT_EQ(shown, kind < 12 ? expected[kind] : -1) << "kind " << kind;
        EXPECT_LE(count, 1);
    }
}

TEST_F(MapTest, TheMiniMapFadesWhileAnyReasonHoldsAndIgnoresClicksMeanwhile) {
    engine::CanvasGroup* group = mini->canvasGroup.get();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 0) << "hidden until a run is prepared";
    EventDispatcher& events = EventDispatcher::Instance();
    events.Raise(GamePrepairEvent());
    // 0.6 seconds is long enough for a fade to finish, so the checks see the end value and not one
    // on the way.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_TRUE(group->blocksRaycasts());

    // Two separate reasons to hide are raised together. Unlocking takes back only the room lock;
    // the run's end holds until the next run is prepared.
    events.Raise(LockRoomEvent());
    events.Raise(GameEndEvent());
    Seconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FALSE(group->blocksRaycasts());
    events.Raise(UnlockRoomEvent());
    Seconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha(), 0) << "the run's end still holds";
    events.Raise(GamePrepairEvent());
    Seconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
}

TEST_F(MapTest, TheTimerShowsMinutesAndSecondsAndHidesOnceTheChallengeIsOver) {
    map = MakeMap({{{0, 0, 0}, RoomCategory::Normal}}, {});
    // 65.4 seconds is one minute and 5 whole seconds, padded to 1:05. The 0.4 also leaves room for
    // the two frames that pass before the text is read.
    Json task = {{"Duration", 100.0}, {"RemainTime", 65.4}, {"IsOver", false}, {"IsFinish", false}};
    Repaint(&task);
    Frames(2);
    EXPECT_TRUE(mini->monumentTimeTip->activeSelf());
    EXPECT_EQ(mini->monumentTimeText->text(), "1:05");
    task["IsOver"] = true;
    Repaint(&task);
    Frames(1);
    EXPECT_FALSE(mini->monumentTimeTip->activeSelf());
    // The tip is already hidden at this point. A repaint without a task must not bring it back.
    Repaint(nullptr);
    Frames(1);
    EXPECT_FALSE(mini->monumentTimeTip->activeSelf());
}

TEST_F(MapTest, CorridorsLieUnderRoomsUpDownOnesAreTurnedAndALostMapShowsNoCells) {
    map = MakeMap({{{0, 0, 0}, RoomCategory::Normal}, {{1, 0, 0}, RoomCategory::Normal}, {{0, 1, 0}, RoomCategory::Normal}},
                  {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}});
    map->ExplorePos(*map->GetNode({0, 0, 0}));
    Repaint();
    Update({0, 0, 0});
    ASSERT_EQ(mini->cells.corridors.size(), 2u);
    for (auto& c : mini->cells.corridors) {
        // Comparing with the first room item is enough as long as room items follow one another: a
        // corridor before the first is before the rest.
        EXPECT_LT(c->transform().GetSiblingIndex(), mini->cells.roomItems.front()->transform().GetSiblingIndex());
        const float turn = c->transform().localEulerAngles().z;
        EXPECT_NEAR(turn, c->corridor->dir == CorridorDirection::UpDown ? 90 : 0, 0.01);
    }
    // IsLock is a flag of the map itself and hides the whole axis, cells included. It is separate
    // from the room lock event, which fades the mini-map.
    map->IsLock = true;
    Update({0, 0, 0});
    EXPECT_FALSE(mini->axisTransform->gameObject().activeSelf());
    Repaint();
    EXPECT_FALSE(mini->axisTransform->gameObject().activeSelf()) << "a lost map stays hidden on rebuild";
}

TEST_F(MapTest, AnUpdateWithoutACurrentRoomRefreshesTheCellsAndLogsOnce) {
    Plus(*this);
    map->ExplorePos(*map->GetNode({0, 0, 0}));
    Repaint();
    // B is chosen because it puts the axis away from 0. With A current the position would be 0,
    // and an axis wrongly reset could not be told from one left alone.
    Update({1, 0, 0});
    const engine::Vector2 before = mini->axisTransform->anchoredPosition();
    OpenMapPage();
    ASSERT_TRUE(big->gameObject().activeSelf());
    tab->Close();

    engine::LogCapture log;
    // The event is raised twice, yet each view may log its line only once.
    for (int i = 0; i < 2; ++i) EventDispatcher::Instance().Raise(MapUpdateEvent(map.get(), nullptr));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "UIMap: a map update without a current room"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "UIMapBig: a map update without a current room"), 1);
    EXPECT_EQ(mini->axisTransform->anchoredPosition(), before) << "the axis stays where it was";
    for (auto& c : mini->cells.roomItems) EXPECT_FALSE(c->ingFrame->activeSelf());

    OpenMapPage();
    EXPECT_FALSE(big->selectTransform->gameObject().activeSelf()) << "no cursor";
    // The pauses get the step past the step clock, so it is the missing cursor, not the clock,
    // that keeps the inputs from acting.
    Rest();
    big->OnUIHorizontal(true);
    Rest();
    big->OnUISubmit();
    big->OnMouseDown({0, 0, 0});
    EXPECT_FALSE(big->selectPos.has_value());
    EXPECT_TRUE(probe->asked.empty());

    Update({1, 0, 0});
    EXPECT_NE(mini->axisTransform->anchoredPosition(), engine::Vector2{}) << "a normal update behaves as before";
}

TEST_F(MapTest, TheBigMapZoomFitsTheShownRooms) {
    const struct {
        // The cases agree with the smallest of 6 / columns, 4 / rows and 1.5. Eight columns give 6
        // / 8 = 0.75 and eight rows 4 / 8 = 0.5; six columns by two rows give 1, and a single room
        // stops at 1.5.
        int minX, maxX, minY, maxY;
        float zoom;
    } cases[] = {{-2, 3, 0, 1, 1.0f}, {0, 0, 0, 0, 1.5f}, {0, 7, 0, 0, 0.75f}, {0, 0, -5, 2, 0.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(UIMapBig::ZoomFor(c.minX, c.maxX, c.minY, c.maxY), c.zoom) << c.minX << ".." << c.maxX;

    // Through a map: explored cells x -2..3, y 0..1, centred on (0.5, 0.5).
    map = MakeMap({{{0, 0, 0}, RoomCategory::Normal}, {{-2, 0, 0}, RoomCategory::Normal}, {{3, 1, 0}, RoomCategory::Normal},
                   {{5, 5, 0}, RoomCategory::Normal}},
                  {});
    // The room at (5, 5) stays unexplored and must not count. With it the span would be eight
    // columns by six rows, and the zoom would fall to 4 / 6.
    for (Vector3Int p : {Vector3Int{0, 0, 0}, {-2, 0, 0}, {3, 1, 0}}) map->GetNode(p)->HadExplored = true;
    Repaint();
    Update({0, 0, 0});
    EXPECT_FLOAT_EQ(big->scale, 1);
    EXPECT_FLOAT_EQ(big->axisTransform->anchoredPosition().x, -0.5f * big->unit);
    EXPECT_FLOAT_EQ(big->axisTransform->anchoredPosition().y, -0.5f * big->unit);

    // The assignment frees the old map while the views still point into it, so Repaint has to be
    // the next thing that reaches them.
    map = MakeMap({{{0, 0, 0}, RoomCategory::Normal}}, {});
    map->GetNode({0, 0, 0})->HadExplored = true;
    Repaint();
    Update({0, 0, 0});
    EXPECT_FLOAT_EQ(big->scale, 1.5f) << "the start room alone";
}

// A(0,0) current - B(1,0) - C(2,0), B - E(1,-1), A - D(0,1); all visited but D, which shows.
struct TravelTest : MapTest {
    TravelTest() {
        map = MakeMap({{{0, 0, 0}, RoomCategory::Normal},
                       {{1, 0, 0}, RoomCategory::Normal},
                       {{2, 0, 0}, RoomCategory::Shop},
                       {{1, -1, 0}, RoomCategory::Chest},
                       {{0, 1, 0}, RoomCategory::Elite}},
                      {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}, {{1, 0, 0}, {1, -1, 0}}, {{0, 0, 0}, {0, 1, 0}}});
        for (const auto& n : map->nodes()) {
            n->HadExplored = true;
            // D is explored but not loaded: it shows on the map, yet the cursor and the pointer
            // may not choose it.
            n->HadLoad = n->pos != Vector3Int{0, 1, 0};
        }
        // The flags are set before the repaint, and the page opens last, because showing it puts
        // the cursor on the room that is current by then.
        Repaint();
        Update({0, 0, 0});
        OpenMapPage();
    }
    // Empty when no room is chosen, as after the pointer leaves a cell.
    std::optional<Vector3Int> Cursor() const { return big->selectPos; }
    void Step(bool vertical, bool positive) {
        // The pause comes first, so a step made through here is never dropped by the step clock.
        // Positive means right or up, with y growing upwards.
        Rest();
        if (vertical) big->OnUIVertical(positive);
        else big->OnUIHorizontal(positive);
    }
};

TEST_F(TravelTest, TheCursorWalksAlongConnectionsOntoVisitedRoomsOnly) {
    ASSERT_TRUE(big->gameObject().activeSelf());
    EXPECT_EQ(Cursor(), (Vector3Int{0, 0, 0})) << "each show starts on the current room";
    EXPECT_TRUE(big->selectTransform->gameObject().activeSelf());
    EXPECT_FALSE(big->CanMove(map->GetNode({0, 1, 0}))) << "shown, never visited";
    EXPECT_TRUE(Cell(big->cells, {0, 1, 0})->gameObject().activeSelf());

    const struct {
        bool vertical, positive;
        Vector3Int after;
    } steps[] = {
        {true, true, {0, 0, 0}},    // up to D: not visited
        {true, false, {0, 0, 0}},   // down: no connection
        {false, true, {1, 0, 0}},   // right to B
        {false, true, {2, 0, 0}},   // right to C
        {true, false, {2, 0, 0}},   // C has no way down
        {false, false, {1, 0, 0}},  // back to B
        {true, false, {1, -1, 0}},  // down to E
    };
    // The steps build on one another: each starts where the last one left the cursor, so a changed
    // row shifts the ones after it.
    for (const auto& s : steps) {
        Step(s.vertical, s.positive);
        EXPECT_EQ(Cursor(), s.after) << s.after.x << "," << s.after.y;
    }
    // The step clock: a second step at once is dropped.
    Step(true, true);
    // The step before went up from E to B. This one, without a pause, would lead back down to E if
    // it counted.
    big->OnUIVertical(false);
    EXPECT_EQ(Cursor(), (Vector3Int{1, 0, 0}));
    const engine::Vector2 at = big->selectTransform->anchoredPosition();
    EXPECT_FLOAT_EQ(at.x, big->axisTransform->anchoredPosition().x + 1 * big->scale * big->unit);
}

// A guest's copy of the map is replaced by the host's next one and drawn
// anew: nothing still points into the dropped copy.
TEST_F(TravelTest, AMapReplacedAndRepaintedFindsItsRoomInTheNewCopy) {
    // The round trip gives new room objects at the same cells, so a pointer kept from the old map
    // cannot match by chance of position.
    std::unique_ptr<LevelMap> next = LevelMap::Deserialize(map->Serialize());
    ASSERT_TRUE(next);
    map = std::move(next);  // the old copy is gone here
    Repaint();
    EXPECT_EQ(big->map, map.get());
    // No update event follows the repaint, so the repaint alone has to find the current room in
    // the new map.
    EXPECT_EQ(big->currentRoom, map->GetNode({0, 0, 0}));
    for (auto& r : big->cells.roomItems) {
        if (!r || !r->node) continue;
        // The pointers are compared, not the positions: a cell still holding an old room must fail
        // here.
        EXPECT_EQ(r->node, map->GetNode(r->node->pos));
    }
    Step(false, true);
    EXPECT_EQ(Cursor(), (Vector3Int{1, 0, 0}));
}

// The way to both targets runs from A through B, so the side is taken from B and not from the
// current room. C lies to the right of B, E below it.
TEST_F(TravelTest, ATravelSendsTheSideOfTheRoomBeforeTheTargetThatFacesIt) {
    Rest();
    big->OnUISubmit();
    EXPECT_TRUE(probe->asked.empty()) << "submit on the current room does nothing";

    const struct {
        Vector3Int target;
        Side side;
    } cases[] = {{{2, 0, 0}, Side::Right}, {{1, -1, 0}, Side::Bottom}};
    for (const auto& c : cases) {
        // A yes has closed the page and the window in the case before, and the lists still hold
        // its entries. Both are cleared and the page reopened so that each case counts from zero.
        client->asks.clear();
        probe->asked.clear();
        OpenMapPage();
        // The choice comes after the opening, because each showing puts the cursor back on the
        // current room.
        big->SelectNode(c.target);
        Rest();
        big->OnUISubmit();
        ASSERT_EQ(probe->asked.size(), 1u);
        EXPECT_EQ(probe->asked[0].mainTerm, "menu_label_confirmTranslate");
        EXPECT_EQ(probe->asked[0].subTerm, "");
        EXPECT_EQ(probe->asked[0].highlightIndex, 1) << "yes first";
        EXPECT_TRUE(big->gameObject().activeSelf()) << "until yes, the page stays";
        probe->asked[0].yes();
        ASSERT_EQ(client->asks.size(), 1u);
        EXPECT_EQ(client->asks[0].pos, c.target);
        EXPECT_EQ(client->asks[0].side, c.side);
        EXPECT_FALSE(big->gameObject().activeSelf());
        EXPECT_FALSE(tab->gameObject().activeSelf()) << "the tab window closes with the page";
    }
    EXPECT_EQ(UIMapBig::SideFacing({0, 0, 0}, {1, 0, 0}), Side::Right);
    // The side is that of the first room, looking at the second: from (0, 1) to (0, 0) y falls, so
    // it is the bottom.
    EXPECT_EQ(UIMapBig::SideFacing({0, 1, 0}, {0, 0, 0}), Side::Bottom);
}

TEST_F(TravelTest, APathLostBeforeYesSendsNothingAndLeavesThePageOpen) {
    big->SelectNode({2, 0, 0});
    Rest();
    big->OnUISubmit();
    ASSERT_EQ(probe->asked.size(), 1u);
    // B is the only way from A to C. It is lost while the question is open, so the path must be
    // looked up again when yes is answered, not taken from the moment of asking.
    map->GetNode({1, 0, 0})->HadLoad = false;
    probe->asked[0].yes();
    EXPECT_TRUE(client->asks.empty());
    EXPECT_TRUE(big->gameObject().activeSelf());
    EXPECT_TRUE(tab->gameObject().activeSelf());
    Rest();
    big->OnUICancel();
    EXPECT_FALSE(tab->gameObject().activeSelf()) << "cancel closes the page and the window";
}

TEST_F(TravelTest, ThePointerChoosesOnEnterClearsOnExitAndAsksOnPress) {
    engine::PointerEventData e;
    UIMapRoomItem* c = Cell(big->cells, {2, 0, 0});
    UIMapRoomItem* d = Cell(big->cells, {0, 1, 0});
    c->OnPointerEnter(e);
    EXPECT_EQ(Cursor(), (Vector3Int{2, 0, 0}));
    c->OnPointerExit(e);
    EXPECT_FALSE(Cursor().has_value());
    EXPECT_FALSE(big->selectTransform->gameObject().activeSelf());
    d->OnPointerEnter(e);
    EXPECT_FALSE(Cursor().has_value()) << "an unvisited room is never chosen";
    d->OnPointerDown(e);
    EXPECT_TRUE(probe->asked.empty());
    // The exit above cleared the choice, so the press has to choose C itself before it asks.
    c->OnPointerDown(e);
    EXPECT_EQ(probe->asked.size(), 1u);
    EXPECT_EQ(Cursor(), (Vector3Int{2, 0, 0}));
}

// Both maps use the same kind of cell. Only the big map's cells carry loot marks, and the
// mini-map's have no press listener, so a click there goes to the map as a whole.
TEST_F(TravelTest, TheMiniMapCellsHaveNoLootMarksAndNoHandlers) {
    UIMapRoomItem* c = Cell(mini->cells, {2, 0, 0});
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->hasTip);
    EXPECT_EQ(c->OnMouseDown.listenerCount(), 0);
    EXPECT_TRUE(Cell(big->cells, {2, 0, 0})->hasTip);
}

// --- the tab window's map page and its openers ------------------------------------------------

TEST_F(MapTest, TheTabWindowsMapPageFollowsTheMapLock) {
    Plus(*this);
    map->ExplorePos(*map->GetNode({0, 0, 0}));
    Repaint();
    Update({0, 0, 0});
    ASSERT_NE(big, nullptr);
    ASSERT_TRUE(tab->uiList[0]);
    ASSERT_FALSE(tab->uiList[2]) << "the run information page is not there yet";
    EventDispatcher& events = EventDispatcher::Instance();

    // The rows run in order on one window, each from the state the last one left: the lock raised
    // in the fifth row still holds in the sixth and is lifted in the seventh.
    const struct {
        const char* what;
        std::function<void()> act;
        int index;
        bool mapLockSign;
    } rows[] = {
        {"index 0 opens the map", [&] { OpenMapPage(); }, 0, false},
        {"-1 reselects the page chosen", [&] { events.Raise(UITabSelectEvent(-1)); }, 0, false},
        {"next from the map goes to the pack", [&] { tab->OnUINext(true); }, 1, false},
        {"previous from the pack goes to the map", [&] { tab->OnUINext(false); }, 0, false},
        {"index 0 under the lock falls back to the pack",
         [&] {
             // The window is closed first so that the page is chosen anew under the lock. A page
             // already showing would stay, as the end of this test checks.
             tab->Close();
             events.Raise(LockRoomEvent());
             OpenMapPage();
         },
         1, true},
        {"previous under the lock stays on the pack", [&] { tab->OnUINext(false); }, 1, true},
        {"a prepared run lifts the lock",
         [&] {
             tab->Close();
             events.Raise(GamePrepairEvent());
             OpenMapPage();
         },
         0, false},
    };
    for (const auto& r : rows) {
        r.act();
        EXPECT_EQ(tab->index, r.index) << r.what;
        EXPECT_EQ(big->gameObject().activeSelf(), r.index == 0) << r.what;
        EXPECT_EQ(tab->items[0]->lockGO->activeSelf(), r.mapLockSign) << r.what;
        EXPECT_TRUE(tab->items[r.index]->selectGOs.at(0)->activeSelf()) << r.what;
    }
    // A lock that starts while the map page is shown leaves it open.
    events.Raise(LockRoomEvent());
    EXPECT_TRUE(big->gameObject().activeSelf());
}

TEST_F(MapTest, AClickOnTheMiniMapOpensTheMapPageExceptDuringACutscene) {
    engine::PointerEventData e;
    // The task waits 100 seconds, far longer than this test runs, so the cutscene ends only when
    // ClearTask is called. A frame after adding and another after clearing let the state change.
    CutsceneManager::Instance()->AddTask([]() -> engine::Routine {
        co_await engine::WaitForSeconds(100);
    }());
    Frames(1);
    ASSERT_TRUE(CutsceneRunning());
    mini->OnPointerClick(e);
    EXPECT_FALSE(tab->gameObject().activeSelf());
    CutsceneManager::Instance()->ClearTask();
    Frames(1);
    ASSERT_FALSE(CutsceneRunning());
    mini->OnPointerClick(e);
    EXPECT_TRUE(tab->gameObject().activeSelf());
    EXPECT_EQ(tab->index, 0);

    // With the mouse: a click on the shown map's frame.
    tab->Close();
    // The index is moved off the map on purpose; otherwise 0 at the end would prove nothing about
    // the click.
    tab->index = 1;
    UsePointer();
    // The mini-map is faded out until a run is prepared and lets clicks through meanwhile, so a
    // real click needs the fade finished first. The direct calls above do not go through the
    // pointer.
    EventDispatcher::Instance().Raise(GamePrepairEvent());
    Seconds(0.6);
    PointAt(mini->map->gameObject());
    Click();
    EXPECT_TRUE(tab->gameObject().activeSelf());
    EXPECT_EQ(tab->index, 0);
    EXPECT_TRUE(big->gameObject().activeSelf());
}

// --- pictures ----------------------------------------------------------------------------------

// Draws the world offscreen at 1280 by 720, writes the picture beside the
// test program and counts the pixels near a colour in a box (y down).
int CountColour(engine::World& world, engine::RenderTarget& target, const std::string& picture, engine::Rect box,
                engine::Color c, float tol) {
    // A cursor just moved has had no frame in which to be laid out, so the canvases are brought up
    // to date before drawing.
    engine::UICanvas::ForceUpdateCanvases(world);
    target.Draw(world);
    target.SavePNG((std::filesystem::path(BINARY_DIR) / picture).string());
    int n = 0;
    for (int y = int(box.y); y < int(box.y + box.height); ++y)
        for (int x = int(box.x); x < int(box.x + box.width); ++x) {
            const engine::Color p = target.PixelAt(x, y);
            // Each channel must be within the tolerance; alpha is not compared. The result of the
            // test adds 1 or 0.
            n += std::fabs(p.r - c.r) < tol && std::fabs(p.g - c.g) < tol && std::fabs(p.b - c.b) < tol;
        }
    return n;
}

// The looks' colours (content/looks/ui/map): the current room and the big map's cursor.
const engine::Color kCurrentGold{0xF2 / 255.f, 0xC1 / 255.f, 0x4E / 255.f, 1};
// Red differs from the current room's gold by 13 / 255, about 0.051. The tolerances of 0.05 and
// 0.03 used below are under that, so neither colour is counted as the other.
const engine::Color kCursorGold{0xFF / 255.f, 0xD5 / 255.f, 0x4A / 255.f, 1};

TEST_F(TravelTest, PicturesTheMiniMapCentresTheCurrentRoomAndTheBigMapShowsItsCursor) {
    auto target = engine::RenderTarget::OpenOffscreen({1280, 720});
    if (!target) GTEST_SKIP() << "no offscreen drawing here";
    // At scale 1 a layout unit is one pixel, which the boxes below rely on.
    world.Singleton<engine::RenderSystem>().SetScreen({1280, 720}, 1);
    // The fixture leaves the map page open; the first picture is of the mini-map alone.
    tab->Close();
    Enter({0, 0, 0}, {1, 0, 0});  // a Forest level, the players in B (1, 0)
    EventDispatcher::Instance().Raise(GamePrepairEvent());
    Seconds(0.6);
    // The frame is 220 by 96 at the top centre, 6 below the edge: its middle is (640, 54).
    const int middle = CountColour(world, *target, "minimap_forest.png", {628, 42, 24, 24}, kCurrentGold, 0.05f);
    // The box holds 24 by 24 = 576 pixels, so more than half must be gold. The room's icon and
    // edges may take the rest.
    EXPECT_GT(middle, 300) << "the current room fills the frame's middle";
    const int elsewhere = CountColour(world, *target, "minimap_forest.png", {530, 6, 90, 96}, kCurrentGold, 0.05f);
    EXPECT_EQ(elsewhere, 0) << "no other room has the current look";

    OpenMapPage();
    big->SelectNode({2, 0, 0});
    // Rooms x 0..2, y -1..1: zoom 4/3, centred on (1, 0), in a frame whose middle is (640, 400).
    const float step = big->scale * big->unit;
    // C is at x 2 and the view is centred on x 1, so its middle is one step to the right of the
    // frame's. The box reaches 55 pixels to each side of it.
    const engine::Rect around{640 + step - 55, 400 - 55, 110, 110};
    const int cursor = CountColour(world, *target, "bigmap_cursor.png", around, kCursorGold, 0.03f);
    EXPECT_GT(cursor, 800) << "the cursor's ring around C";
    const engine::Rect atB{640 - 55, 400 - 55, 110, 110};
    // B is the current room and has its own gold look, which must not pass for the cursor.
    EXPECT_EQ(CountColour(world, *target, "bigmap_cursor.png", atB, kCursorGold, 0.03f), 0);
}

}  // namespace
}  // namespace game::ui_test
