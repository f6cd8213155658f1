// The pack page's areas and cells on a world with a player creature in the
// run's first player slot (no session: the host's rules run at once): grid
// steps and the nearest cell, the card slots with their locks, the store's
// cells, the stats area's texts and card list, and the card view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/PlayerTestSupport.h"
#include "creatures/BuffCreater.h"
#include "creatures/BuffWeapon.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Look.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "frame/LogicManager.h"
#include "hud/UIPackAreas.h"
#include "hud/UIPackBuffShow.h"
#include "hud/UIPackCells.h"
#include "net/HBPlayer.h"
#include "player/Inventory.h"

namespace game {
namespace {

// A weapon buff that does nothing; the cards' descriptions name its level.
struct PackTestBuff : WeaponBuff {};
// The fixture's config rows carry this same string in ClassName, which is the link from a row to
// this class, so the two spellings must change together.
const BuffConstructor<PackTestBuff> regPackTestBuff("PackTestBuff");

// An area of any grid shape over plain cells at given world positions.
struct GridArea : UIPackChild {
    // x is how many cells run on before the index starts a new line, and y is the number of lines.
    // For a row area {5, 1} is one row of five; for a vertical one {2, 4} is four columns of two.
    engine::Vector2Int size;
    bool vertical = false;
    std::vector<UIPackItemBase*> cells;
    // Cell indices this area turns down for the cursor, so a test can bar a cell without a player
    // or a lock behind it.
    std::vector<int> refused;

    std::vector<UIPackItemBase*> ItemList() const override { return cells; }
    engine::Vector2Int Size() const override { return size; }
    bool IsVertical() const override { return vertical; }
    // The base class's own check still applies; the list can bar further cells but cannot let in
    // one the base turns down.
    bool CanHighlight(int i) const override {
        return UIPackChild::CanHighlight(i) && std::find(refused.begin(), refused.end(), i) == refused.end();
    }
};

// Sets up what the areas read: three weapon buff rows, a player in the run's first slot and a
// fixed text hook for the card descriptions. The hook is shared by the whole process, so the
// fixture saves it on the way in and puts it back on the way out.
class PackAreas : public player_test::PlayerWorld {
protected:
    PackAreas() {
        GameManager::Managers();
        for (const char* key : {"wb_A", "wb_B", "wb_C"}) {
            WeaponBuffDefine row;
            // The size is read before the push, so the IDs follow on from the rows already there:
            // with n rows present the three new ones get n+1, n+2 and n+3.
            row.ID = int(data->config->WeaponBuff.size()) + 1;
            row.Key = key;
            row.ClassName = "PackTestBuff";
            data->config->WeaponBuff.push_back(row);
        }
        logic = GameManager::GetManager<LogicManager>();
        logic->ResetInventory();
        player = Player();
        // The record has id 0, and an area finds this player through Init(0). Nobody is added for
        // slot 1, which the slot test relies on when it calls Init(1).
        logic->GetPlayers().push_back(std::make_shared<HBPlayer>(0, Character::player_alpha, player));
        savedInfo = WeaponCardHooks::Get().info;
        // Gives a weapon buff the text "lv" plus its level and anything else an empty text. The
        // card list test can then compare whole strings without depending on real descriptions.
        WeaponCardHooks::Get().info = [](const IBuff& b, const std::string&) {
            auto* wb = dynamic_cast<const WeaponBuff*>(&b);
            return wb ? "lv" + std::to_string(wb->Level) : std::string();
        };
    }
    // Restoring in the destructor also covers a test that stops early at a failed ASSERT, so the
    // stub text does not leak into later tests.
    ~PackAreas() override { WeaponCardHooks::Get().info = savedInfo; }

    // "A2": the level-2 card of wb_A.
    static std::shared_ptr<BuffAddWeaponBuff> Card(const std::string& name) {
        // The first letter picks the row and the rest is parsed as the level: "A2" gives "wb_A"
        // and 2. A name without digits after the letter makes std::stoi throw.
        return BuffAddWeaponBuff::Checked("wb_" + name.substr(0, 1), std::stoi(name.substr(1)), -1);
    }
    template <class T>
    T* Build(const char* layout) {
        // Gives null when the layout does not load, which the ASSERT_TRUE on the result turns into
        // a plain test failure. Each call makes a new instance, so two areas built from one layout
        // are separate objects.
        const engine::Template* t = engine::Resources::Load(layout);
        return t ? world.Instantiate(*t)->GetComponent<T>() : nullptr;
    }
    // Reaches the store behind the page, so a test can check what really happened to a card and
    // not just what the area reports. The result of the cast is dereferenced at once, so the
    // manager's inventory has to be an Inventory.
    Inventory& Store() { return *dynamic_cast<Inventory*>(logic->GetInventory()); }
    static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    // One flag for each level mark, in order. Mark n-1 stands for level n, so a level-2 card reads
    // {false, true, false} and an empty cell reads all false.
    static std::vector<bool> Marks(const UIPackBuffShow& show) {
        std::vector<bool> out;
        for (const auto& mark : show.levelGOs) out.push_back(Active(mark));
        return out;
    }

    engine::LogCapture quiet;  // the player's missing HUD pieces and the test cards' missing pictures
    LogicManager* logic = nullptr;
    PlayerObject* player = nullptr;
    decltype(WeaponCardHooks::info) savedInfo;
};

// The cells get no positions here, so the results rest on index and shape alone. -1 means there is
// no cell to step to in that direction.
TEST_F(PackAreas, GridStepsStayInsideEachShapeAndNeverWrap) {
    struct Shape {
        const char* name;
        engine::Vector2Int size;
        bool vertical;
        int cells;
        std::vector<int> refused;
    };
    const Shape slots{"3x3 rows", {3, 3}, false, 9, {}};
    // Indices run down a column first: down adds 1 and right adds 2. So 2 goes right to 4, while 1
    // has nothing below it although cell 2 exists, because 2 is the top of the next column.
    const Shape store{"store, columns of 2", {2, 4}, true, 8, {}};
    const Shape sell{"5x1 row", {5, 1}, false, 5, {}};
    const Shape info{"1x3 rows", {1, 3}, false, 3, {}};
    // The three cases on this shape (4 right, 2 down, 8 up) all aim at cell 5. A refused neighbour
    // ends the step with -1; for 2 down, cell 8 lies beyond in the same column and is still not
    // reached.
    const Shape locked{"3x3 with cell 5 refused", {3, 3}, false, 9, {5}};
    enum Dir { Up, Down, Left, Right };
    struct Case {
        const Shape* shape;
        int from;
        Dir dir;
        int to;
    };
    const Case cases[] = {
        {&slots, 4, Up, 1},     {&slots, 1, Up, -1},    {&slots, 4, Down, 7},   {&slots, 7, Down, -1},
        {&slots, 4, Right, 5},  {&slots, 5, Right, -1}, {&slots, 3, Left, -1},  {&slots, 4, Left, 3},
        {&store, 0, Up, -1},    {&store, 1, Up, 0},     {&store, 0, Down, 1},   {&store, 1, Down, -1},
        {&store, 2, Right, 4},  {&store, 6, Right, -1}, {&store, 2, Left, 0},   {&store, 1, Left, -1},
        {&sell, 2, Up, -1},     {&sell, 2, Down, -1},   {&sell, 0, Left, -1},   {&sell, 4, Right, -1},
        {&sell, 2, Right, 3},   {&info, 1, Left, -1},   {&info, 1, Right, -1},  {&info, 1, Up, 0},
        {&info, 0, Up, -1},     {&info, 1, Down, 2},    {&info, 2, Down, -1},   {&locked, 4, Right, -1},
        {&locked, 2, Down, -1}, {&locked, 8, Up, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape->name) + " from " + std::to_string(c.from) + " dir " + std::to_string(c.dir));
        auto* area = world.CreateGameObject("Area")->AddComponent<GridArea>();
        area->size = c.shape->size;
        area->vertical = c.shape->vertical;
        area->refused = c.shape->refused;
        for (int i = 0; i < c.shape->cells; ++i)
            area->cells.push_back(world.CreateGameObject("Cell", &area->gameObject())->AddComponent<UIPackItemBase>());
        // The flag means up for a vertical move and right for a horizontal one.
        const int to = c.dir == Up     ? area->VerticalMove(c.from, true)
                       : c.dir == Down ? area->VerticalMove(c.from, false)
                       : c.dir == Left ? area->HorizontalMove(c.from, false)
                                       : area->HorizontalMove(c.from, true);
        EXPECT_EQ(to, c.to);
    }
}

TEST_F(PackAreas, MoveInFindsTheNearestAllowedCellLowerIndexOnATie) {
    auto* area = world.CreateGameObject("Area")->AddComponent<GridArea>();
    area->size = {3, 3};
    for (int i = 0; i < 9; ++i) {
        auto* cell = world.CreateGameObject("Cell", &area->gameObject())->AddComponent<UIPackItemBase>();
        // Cells lie 10 apart with y pointing up, so later rows go down: cell 4 is at (10, -10) and
        // cell 8 at (20, -20).
        cell->transform().SetPosition({float(i % 3) * 10, -float(i / 3) * 10, 0});
        area->cells.push_back(cell);
    }
    struct Case {
        engine::Vector3 pos;
        // Cells to leave out of the search, on top of the refused ones; -1 leaves out none.
        int except1, except2;
        std::vector<int> refused;
        int expected;
    };
    // For (11, -4) the squared distances are 17 to cell 1, 37 to cell 4 and 97 to cell 2, so
    // excepting cell 1 gives 4. From (5, -5) the cells 0, 1, 3 and 4 are all at 50, and the lowest
    // index still allowed wins.
    const Case cases[] = {
        {{11, -4, 0}, -1, -1, {}, 1},
        {{11, -4, 0}, 1, -1, {}, 4},                 // the next nearest
        {{5, 0, 0}, -1, -1, {}, 0},                  // halfway between 0 and 1
        {{5, 0, 0}, 0, -1, {}, 1},
        {{-100000, 100000, 0}, -1, -1, {}, 0},       // the upper-left cell
        {{5, -5, 0}, -1, -1, {}, 0},                 // 0, 1, 3 and 4 all tie
        {{5, -5, 0}, 0, -1, {1}, 3},                 // 0 excepted, 1 refused: 3 before 4
        {{20, -20, 0}, -1, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},  // nothing qualifies
    };
    for (const Case& c : cases) {
        // One area serves all the cases, so the list is replaced each time, also by an empty one,
        // or an earlier case's refusals would carry over.
        area->refused = c.refused;
        EXPECT_EQ(area->MoveIn(c.pos, c.except1, c.except2), c.expected)
            << c.pos.x << "," << c.pos.y << " except " << c.except1 << "," << c.except2;
    }
}

TEST_F(PackAreas, AFourSlotPlayerShowsCellsZeroToThreeAndLocksTheRestInGrey) {
    auto* slots = Build<UIPackBuffSlot>("UI/Pack/BuffSlot");
    ASSERT_TRUE(slots);
    slots->Init(0);
    ASSERT_EQ(slots->ItemList().size(), 9u);
    EXPECT_EQ(slots->Size(), (engine::Vector2Int{3, 3}));
    // The precondition for the lock checks below: with four slots, cells 0 to 3 are open and 4 to
    // 8 are locked.
    ASSERT_EQ(player->weaponBuffCountMax.Get(), 4);
    player->LootBuffWeaponBuff(Card("A2"), 1);
    player->SetCoin(37);
    slots->UpdateView();

    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        UIPackBuffSlotItem* cell = slots->items[size_t(i)].get();
        ASSERT_TRUE(cell && cell->show && cell->bg);
        const bool locked = i >= 4;
        EXPECT_EQ(cell->IsLock(), locked);
        EXPECT_EQ(cell->bg->color(), locked ? UIPackBuffSlotItem::kLockColor : engine::Color::white());
        EXPECT_EQ(Active(cell->show->lockGO), locked);
        EXPECT_EQ(slots->CanHighlight(i), !locked);
        EXPECT_EQ(slots->CanPutIndex(i), !locked);
        EXPECT_EQ(Marks(*cell->show), (std::vector<bool>{false, i == 1, false})) << "only the level-2 card's second mark";
    }
    EXPECT_EQ(slots->VerticalMove(0, false), 3);
    EXPECT_EQ(slots->VerticalMove(1, false), -1) << "cell 4 is locked";
    EXPECT_EQ(slots->HorizontalMove(3, true), -1) << "cell 4 is locked";
    EXPECT_EQ(slots->coinText->text(), "37");
    // Selecting needs a card, not just an open cell: cell 0 is unlocked and may be highlighted,
    // but it is empty.
    EXPECT_TRUE(slots->CanSelectIndex(1));
    EXPECT_FALSE(slots->CanSelectIndex(0));
}

TEST_F(PackAreas, TheSlotsPutAndTakeThroughThePlayerAndTheHandleOutlivesTheTake) {
    auto* slots = Build<UIPackBuffSlot>("UI/Pack/BuffSlot");
    ASSERT_TRUE(slots);
    slots->Init(0);
    player->LootBuffWeaponBuff(Card("A2"), 1);
    // This shared pointer keeps the card alive once the slot has let go of it. The exchange
    // depends on that, as it takes a card out before putting it in elsewhere.
    std::shared_ptr<BuffAddWeaponBuff> card = slots->GetBuff(1);
    ASSERT_TRUE(card);
    EXPECT_FALSE(slots->GetBuff(0));
    EXPECT_FALSE(slots->GetBuff(6)) << "beyond the player's slot row";

    slots->RemoveBuff(*card);
    EXPECT_FALSE(slots->GetBuff(1));
    EXPECT_EQ(card->Level(), 2);
    slots->AddBuff(card, 3);
    // Compares pointers, so the very same card object has to come back, not an equal copy.
    EXPECT_EQ(slots->GetBuff(3), card);
    std::vector<std::pair<int, engine::Vector3>> levelUps;
    // Added after the plain put into slot 3, so the count below covers the merge alone.
    slots->OnLevelUp.AddListener([&](BuffAddWeaponBuff* c, engine::Vector3 at) { levelUps.emplace_back(c->Level(), at); });
    slots->AddBuff(Card("A1"), 0);  // merges into the equal card instead
    EXPECT_FALSE(slots->GetBuff(0));
    EXPECT_EQ(slots->GetBuff(3)->Level(), 3);
    ASSERT_EQ(levelUps.size(), 1u) << "the page plays its level-up effect on the merged card's cell";
    EXPECT_EQ(levelUps[0].first, 3);
    // The effect belongs to cell 3, where the merged card lies, and not to cell 0, which the put
    // aimed at.
    EXPECT_EQ(levelUps[0].second, slots->items[3]->WorldPos());

    // No player in slot 1 of the run: nothing is shown, puts are ignored.
    auto* second = Build<UIPackBuffSlot>("UI/Pack/BuffSlot");
    second->Init(1);
    second->AddBuff(Card("B1"), 0);
    second->UpdateView();
    EXPECT_FALSE(second->GetBuff(0));
    // With no player there is no slot count to measure against, and the cells stay unlocked.
    EXPECT_FALSE(second->items[0]->IsLock());
}

TEST_F(PackAreas, TheStoreShowsItsSlotsAndHidesTrailingEmptyPairsFromThirtyFiveCells) {
    struct Case {
        int count;
        int inUse;
    };
    // Cells are hidden in pairs because a column holds two, and 34 cells stay in view even when
    // all are empty. With 36 the last pair goes and the size is {2, 17}; with 34 nothing is
    // hidden.
    for (const Case c : {Case{10, 10}, Case{32, 32}, Case{34, 34}, Case{36, 34}, Case{38, 34}}) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        auto* store = Build<UIPackInventory>("UI/Pack/Inventory");
        ASSERT_TRUE(store);
        // Has to be set before Init, which makes the cells from it.
        store->count = c.count;
        store->Init();
        ASSERT_EQ(store->items.size(), size_t(c.count));
        EXPECT_EQ(store->ItemList().size(), size_t(c.inUse));
        EXPECT_EQ(store->Size(), (engine::Vector2Int{2, c.inUse / 2}));
        EXPECT_TRUE(store->IsVertical());
        // The hidden cells still exist in items but are inactive and left out of ItemList, so the
        // cursor's grid ends at the last visible column.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(store->items[size_t(i)]->gameObject().activeSelf(), i < c.inUse) << "cell " << i;
    }

    auto* store = Build<UIPackInventory>("UI/Pack/Inventory");
    store->count = 36;
    store->Init();
    store->AddBuff(Card("B3"), 3);  // no session here: straight into the store
    store->UpdateView();
    std::shared_ptr<BuffAddWeaponBuff> card = store->GetBuff(3);
    ASSERT_TRUE(card);
    EXPECT_EQ(Marks(*store->items[3]->show), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(store->items[3]->IsLock());
    store->RemoveBuff(*card);
    // Asks the store itself, which shows that the take went through to it and did not just clear
    // the cell.
    EXPECT_FALSE(Store().GetBuff(3));
    store->UpdateView();
    EXPECT_EQ(Marks(*store->items[3]->show), (std::vector<bool>{false, false, false}));
}

TEST_F(PackAreas, TheStatsAreaShowsTheChosenWeaponAndFallsBackWhenItIsLost) {
    auto gun = [&](float damage, float interval, float crit, float range, int stars, const char* key) {
        auto* g = Make<NormalRangedWeapon>([&](NormalRangedWeapon& w) {
            w.gameObject().AddComponent<engine::LookRenderer>();
            w.keyName = key;
        });
        player->AddWeapon(g);
        g->SetDamage(damage);
        g->SetAttackInterval(interval);
        g->SetAttackRateMultiple(1);
        g->SetCritRate(crit);
        g->SetRange(range);
        g->SetInitalStarRate(stars);
        return g;
    };
    gun(7.25f, 0.5f, 0.05f, 9, 1, "weapon_first");
    // An interval of 0.4 s gives 1 / 0.4 = 2.5 attacks a second. The crit rate of 0.157 is cut to
    // "15%", where rounding would give 16%.
    gun(3, 0.4f, 0.157f, 6.5f, 2, "weapon_second");  // the current weapon: first in the list

    auto* info = Build<UIPackPlayerInfo>("UI/Pack/PlayerInfo");
    ASSERT_TRUE(info && info->damageText && info->frequencyText && info->critText && info->rangeText);
    // The two cells and three stars come from the layout, whatever the player carries; ItemList is
    // what follows the number of weapons.
    ASSERT_EQ(info->items.size(), 2u);
    ASSERT_EQ(info->stars.size(), 3u);
    info->Init(0);
    info->UpdateView();
    EXPECT_EQ(info->ItemList().size(), 2u);
    EXPECT_EQ(info->Size(), (engine::Vector2Int{1, 2}));
    EXPECT_EQ(info->nameText->term(), "weapon_second");
    EXPECT_EQ(info->damageText->text(), "3.0");
    EXPECT_EQ(info->frequencyText->text(), "2.5");
    EXPECT_EQ(info->critText->text(), "15%");
    EXPECT_EQ(info->rangeText->text(), "6.5");
    EXPECT_EQ(std::vector<bool>({Active(info->stars[0]), Active(info->stars[1]), Active(info->stars[2])}),
              (std::vector<bool>{true, true, false}));
    EXPECT_EQ(info->items[0]->bgImage->color(), info->items[0]->lightColor);
    EXPECT_EQ(info->items[1]->bgImage->color(), info->items[1]->unlightColor);

    info->index = 1;  // what a submit on the second weapon cell sets
    info->UpdateView();
    EXPECT_EQ(info->nameText->term(), "weapon_first");
    // 7.25 lies exactly halfway between two one-decimal texts, and the expected one is the even
    // 7.2. A change to rounding halves up would show 7.3 and fail here.
    EXPECT_EQ(info->damageText->text(), "7.2");
    EXPECT_EQ(info->critText->text(), "5%");
    EXPECT_EQ(info->items[1]->bgImage->color(), info->items[1]->lightColor);

    // The current weapon is weapon_second, so weapon_first moves up into cell 0. The index of 1
    // now points past the end of the list, and the next UpdateView has to bring it back to 0.
    player->DropCurrentWeapon();
    info->UpdateView();
    EXPECT_EQ(info->index, 0);
    EXPECT_EQ(info->ItemList().size(), 1u);
    EXPECT_FALSE(info->items[1]->gameObject().activeSelf());
    EXPECT_EQ(info->nameText->term(), "weapon_first") << "the one weapon left";
    EXPECT_EQ(info->items[0]->bgImage->color(), info->items[0]->lightColor);
}

TEST_F(PackAreas, TheCardListJoinsTheCardsInSlotOrderWithTheirLevelColours) {
    auto* info = Build<UIPackPlayerInfo>("UI/Pack/PlayerInfo");
    ASSERT_TRUE(info && info->infoText && info->emptyInfo);
    info->Init(0);
    info->UpdateView();
    EXPECT_EQ(info->infoText->text(), "");
    EXPECT_TRUE(Active(info->emptyInfo)) << "a player without cards";
    EXPECT_TRUE(info->ItemList().empty()) << "nor weapons";
    EXPECT_EQ(info->damageText->text(), "");

    // Looted into slots 0, 3 and 1 in that order, so the expected lv1, lv2, lv3 can come out only
    // if the list follows the slots and not the order of pickup.
    player->LootBuffWeaponBuff(Card("A1"), 0);
    player->LootBuffWeaponBuff(Card("B3"), 3);
    player->LootBuffWeaponBuff(Card("C2"), 1);
    info->UpdateView();
    EXPECT_EQ(info->infoText->text(),
              "<color=#989898>lv1</color> / <color=#E7E7E7>lv2</color> / <color=#FFD215>lv3</color>");
    EXPECT_FALSE(Active(info->emptyInfo));
}

TEST_F(PackAreas, APickedCardBlinksOnRealTimeAndDroppingRestoresFullOpacity) {
    auto* show = Build<UIPackBuffShow>("UI/Pack/BuffShow");
    ASSERT_TRUE(show && show->canvasGroup) << "the view has its canvas group from creation";
    world.time().timeScale = 0;  // game time stopped: the blinking goes on
    show->Twinkle(true);
    // 0.4 s down to nothing, 0.4 s back, again and again (12 frames are 0.2 s).
    struct Step {
        float low, high;
    };
    // The samples fall at 0.2, 0.4, 0.6 and 0.8 s: half faded, gone, half back, full. The second
    // round shows that the fade repeats and does not end after one cycle.
    for (int round = 0; round < 2; ++round)
        for (const Step s : {Step{0.05f, 0.95f}, Step{0, 0.05f}, Step{0.05f, 0.95f}, Step{0.95f, 1}}) {
            Frames(12);
            EXPECT_GE(show->canvasGroup->alpha(), s.low) << "round " << round;
            EXPECT_LE(show->canvasGroup->alpha(), s.high) << "round " << round;
        }
    // Stops 0.1 s into a fade, with the opacity partway down, so that the value of 1 after the
    // drop has to come from the restoring.
    Frames(6);
    show->Twinkle(false);
    EXPECT_FLOAT_EQ(show->canvasGroup->alpha(), 1);
    Frames(12);
    EXPECT_FLOAT_EQ(show->canvasGroup->alpha(), 1) << "the fade stopped";
}

TEST_F(PackAreas, AWideWeaponPictureIsFittedIntoItsBoxKeepingItsProportions) {
    auto* cell = Build<UIPackPlayerInfoItem>("UI/Pack/PlayerInfoItem");
    ASSERT_TRUE(cell && cell->weaponImage);
    auto look = engine::ParseLook(R"({"picture": {"size": [200, 50], "pivot": [0.5, 0.5], "pixelsPerUnit": 100},
                                      "shapes": [{"type": "box", "size": [2, 0.5]}]})",
                                  "test/wide_gun");
    ASSERT_TRUE(look);
    // The look must be in the library before UpdateView, which is given just the name and finds
    // the picture by it.
    world.Singleton<engine::LookLibrary>().Add(*look);
    struct Case {
        const char* look;
        engine::Vector2 size;
    };
    auto narrow = engine::ParseLook(R"({"picture": {"size": [40, 30], "pivot": [0.5, 0.5], "pixelsPerUnit": 100},
                                        "shapes": [{"type": "box", "size": [0.4, 0.3]}]})",
                                    "test/small_gun");
    world.Singleton<engine::LookLibrary>().Add(*narrow);
    // The wide picture is halved on both sides, from 200 x 50 to 100 x 25. The small one already
    // fits and keeps its 40 x 30, so fitting shrinks but does not enlarge.
    for (const Case c : {Case{"test/wide_gun", {100, 25}}, Case{"test/small_gun", {40, 30}}}) {
        cell->UpdateView(c.look, true);
        const engine::RectTransform* rt = engine::RectTransform::Of(cell->weaponImage->gameObject());
        EXPECT_NEAR(rt->width(), c.size.x, 0.01f) << c.look;
        EXPECT_NEAR(rt->height(), c.size.y, 0.01f) << c.look;
    }
}

}  // namespace
}  // namespace game
