// The pack page over stand-in areas: cursor steps inside and between the
// areas as tables, the two-cursor rules, picking, the exchange's order of
// takes and puts, cancel, the mouse click, seller mode and the description
// panels kept apart and inside the page.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "frame/LogicManager.h"
#include "frame/GameManager.h"
#include "frame/SoundTestSupport.h"
#include "frame/ports/IHBPlayer.h"
#include "frame/ports/INetworkManager.h"
#include "frame/services/SFXManager.h"
#include "hud/PackFakes.h"
#include "hud/UIPack.h"
#include "support/TestSupport.h"
#include "ui/UITestSupport.h"

namespace game::pack_test {
namespace {

class FakeRecord : public IHBPlayer {
public:
    explicit FakeRecord(int id) : id_(id) {}
    int PlayerId() const override { return id_; }
    Character GetCharacter() const override { return Character::unknown; }
    IPlayerObject* Creature() const override { return nullptr; }
    int Con() const override { return kNoConnection; }
    void Setup() override {}
    void DestroyCreature() override {}
    Json Serialize() const override { return {}; }

private:
    int id_;
};

// World layout (y up): the offers in a row at y 300; player 0's card slots
// (3 x 3, 60 apart) from (-400, 0) with its two weapon cells at x -200;
// player 1's the same from (200, 0); the store, columns of 2, from (-400, -300).
struct PackPageTest : testing_support::WorldTest {
    explicit PackPageTest(int playerCount = 1) {
        engine::BuildPaths::UseDefaultResourcePaths();
        journal.clear();
        world.templates().Register("Test/Slots", [](engine::GameObject& go) {
            FakeArea::Build(go, "slots", {3, 3}, false, true);
        });
        world.templates().Register("Test/Info", [](engine::GameObject& go) {
            go.transform().SetLocalPosition({200, 0, 0});
            FakeArea::Build(go, "info", {1, 2}, false, false);
        });
        logic = GameManager::GetManager<LogicManager>();
        session = world.CreateGameObject("Session")->AddComponent<ui_test::FakeSession>();
        ServiceSlot<INetworkManager>::Set(session);
        for (int i = 0; i < playerCount; ++i) logic->GetPlayers().push_back(std::make_shared<FakeRecord>(i));

        page = world.CreateGameObject("Pack");
        page->SetActive(false);
        auto place = [&](const char* name, engine::Vector3 at) {
            engine::GameObject* go = world.CreateGameObject(name);
            go->transform().SetParent(&page->transform(), false);
            go->transform().SetLocalPosition(at);
            return go;
        };
        sell = &FakeArea::Build(*place("Sell", {-120, 300, 0}), "sell", {5, 1}, false, false);
        store = &FakeArea::Build(*place("Store", {-400, -300, 0}), "store", {2, 3}, true, true);
        pack = page->AddComponent<UIPack>();
        pack->uiPackSellArea = engine::MakeRef<UIPackChild>(sell);
        pack->uiPackInventory = engine::MakeRef<UIPackChild>(store);
        pack->emptyArea = engine::MakeRef(place("Empty", {}));
        pack->playerOnePoint = engine::MakeRef(place("One", {-400, 0, 0}));
        pack->playerTwoPoint = engine::MakeRef(place("Two", {200, 0, 0}));
        pack->uiBuffSlotPrefab = "Test/Slots";
        pack->uiPlayerInfoPrefab = "Test/Info";
        for (int p = 0; p < 2; ++p) {
            engine::GameObject* panel = place(p ? "Info2" : "Info1", {});
            auto& rt = engine::RectTransform::Ensure(*panel);
            rt.SetAnchors({0, 0}, {0, 0});
            rt.SetSizeDelta({200, 80});
            pack->buffInfo[size_t(p)] = engine::MakeRef(&rt);
            panel->SetActive(false);
        }
        pack->highlightAudio = sound_test::Tone("highlight");
        pack->selectAudio = sound_test::Tone("select");
        pack->cancelSelectAudio = sound_test::Tone("drop");
        pack->Init();
        page->SetActive(true);
        slots0 = Area(pack->uiPackBuffSlots[0]);
        slots1 = Area(pack->uiPackBuffSlots[1]);
        info0 = Area(pack->uiPackPlayerInfos[0]);
        info1 = Area(pack->uiPackPlayerInfos[1]);
        sfx = SFXManager::SharedInstance();
        seenUI = sfx->uiSourceList().index();
    }
    static FakeArea* Area(const engine::Ref<UIPackChild>& a) { return dynamic_cast<FakeArea*>(a.get()); }

    // Where a player's cursor is, as "<area> <cell>"; "none" without one.
    std::string Cursor(int p) const {
        auto* a = dynamic_cast<FakeArea*>(pack->highlightChild[size_t(p)].get());
        return a ? a->label + (a == slots1 || a == info1 ? "1" : "") + " " + std::to_string(pack->highlightIndex[size_t(p)])
                 : "none";
    }
    void Put(int p, FakeArea* area, int index) { pack->HighlightItem(p, area, index, false); }
    // The interface sounds started since the last call, by clip name.
    std::vector<std::string> NewSounds() {
        std::vector<std::string> out;
        const engine::ChannelRing& ring = sfx->uiSourceList();
        while (seenUI != ring.index()) {
            out.push_back(sound_test::Playing(ring.at(seenUI)));
            seenUI = (seenUI + 1) % ring.size();
        }
        return out;
    }

    LogicManager* logic = nullptr;
    ui_test::FakeSession* session = nullptr;  // a host without a guest
    engine::GameObject* page = nullptr;
    UIPack* pack = nullptr;
    FakeArea *sell = nullptr, *store = nullptr, *slots0 = nullptr, *slots1 = nullptr, *info0 = nullptr, *info1 = nullptr;
    SFXManager* sfx = nullptr;
    int seenUI = 0;
};

struct TwoPlayerPackTest : PackPageTest {
    TwoPlayerPackTest() : PackPageTest(2) {}
};

enum class Step { Up, Down, Left, Right };

void Do(UIPack& pack, int p, Step s) {
    switch (s) {
        case Step::Up: pack.UIVertical(p, true); break;
        case Step::Down: pack.UIVertical(p, false); break;
        case Step::Left: pack.UIHorizontal(p, false); break;
        case Step::Right: pack.UIHorizontal(p, true); break;
    }
}

TEST_F(PackPageTest, ShowPutsTheCursorOnTheUpperLeftSlotAndHidesTheSecondPlayer) {
    EXPECT_EQ(Cursor(0), "slots 0");
    EXPECT_EQ(Cursor(1), "none");
    EXPECT_TRUE(pack->playerOnePoint->activeSelf());
    EXPECT_FALSE(pack->playerTwoPoint->activeSelf());
    EXPECT_FALSE(pack->CanHighlightChild(1, slots1));
    EXPECT_FALSE(sell->gameObject().activeSelf());
    EXPECT_TRUE(pack->emptyArea->activeSelf());
}

// One step from a cell, with and without a seller: the area and cell the
// cursor ends on. Leaving lands on the nearest cell of the next area; the
// table's "stay" keeps the cell.
TEST_F(PackPageTest, StepsInsideAndBetweenAreas) {
    struct Row {
        bool seller;
        const char* from;
        int index;
        Step step;
        const char* to;
    };
    const Row rows[] = {
        {false, "slots", 0, Step::Right, "slots 1"},
        {false, "slots", 0, Step::Down, "slots 3"},
        {false, "slots", 0, Step::Left, "slots 0"},
        {false, "slots", 1, Step::Up, "slots 1"},  // no seller: the offers are hidden
        {false, "slots", 2, Step::Right, "info 0"},
        {false, "slots", 8, Step::Right, "info 1"},
        {false, "slots", 6, Step::Down, "store 0"},
        {false, "info", 0, Step::Left, "slots 2"},
        {false, "info", 0, Step::Right, "info 0"},
        {false, "info", 0, Step::Down, "info 1"},
        {false, "info", 1, Step::Down, "store 4"},
        {false, "store", 0, Step::Down, "store 1"},
        {false, "store", 1, Step::Down, "store 1"},
        {false, "store", 0, Step::Up, "slots 6"},
        {false, "store", 0, Step::Left, "store 0"},
        {false, "store", 0, Step::Right, "store 2"},
        {false, "store", 4, Step::Right, "store 4"},
        {true, "slots", 1, Step::Up, "sell 0"},
        {true, "info", 0, Step::Up, "sell 0"},
        {true, "sell", 2, Step::Down, "slots 2"},
        {true, "sell", 2, Step::Up, "sell 2"},
        {true, "sell", 0, Step::Left, "sell 0"},
        {true, "sell", 4, Step::Right, "sell 4"},
        {true, "sell", 1, Step::Right, "sell 2"},
    };
    for (const Row& r : rows) {
        pack->SetSell(r.seller);
        FakeArea* from = std::string(r.from) == "slots" ? slots0
                         : std::string(r.from) == "info" ? info0
                         : std::string(r.from) == "store" ? store
                                                          : sell;
        Put(0, from, r.index);
        Do(*pack, 0, r.step);
        EXPECT_EQ(Cursor(0), r.to) << r.from << " " << r.index << " step " << int(r.step) << " seller " << r.seller;
    }
}

// The other player's cursor or pick is never a resting place: a step jumps
// over it, leaves the area when nothing is beyond, or stays; entering an
// area skips it for the next nearest cell.
TEST_F(TwoPlayerPackTest, TwoCursorsNeverShareACell) {
    struct Row {
        int otherAt;
        bool otherPicks;
        const char* from;
        int index;
        Step step;
        const char* to;
    };
    const Row rows[] = {
        {2, false, "store", 0, Step::Right, "store 4"},  // jumps over
        {2, true, "store", 0, Step::Right, "store 4"},   // over a picked card too
        {4, false, "store", 2, Step::Right, "store 2"},  // nothing beyond: stays
        {0, false, "store", 1, Step::Up, "slots 6"},     // nothing beyond: leaves
        {0, false, "slots", 6, Step::Down, "store 2"},   // enters on the next nearest cell
    };
    for (const Row& r : rows) {
        pack->CancelSelectItem(1);
        pack->CancelSelectItem(0);
        Put(0, slots0, 0);
        store->cards.assign(store->cards.size(), nullptr);
        store->cards[size_t(r.otherAt)] = Card("k");
        Put(1, store, r.otherAt);
        if (r.otherPicks) {
            pack->UISubmit(1);
            Put(1, store, r.otherAt == 0 ? 1 : 0);
            if (r.otherAt == 2) Put(1, store, 5);
        }
        Put(0, std::string(r.from) == "store" ? store : slots0, r.index);
        Do(*pack, 0, r.step);
        EXPECT_EQ(Cursor(0), r.to) << "other at " << r.otherAt << " from " << r.from << " " << r.index;
        EXPECT_NE(Cursor(0), Cursor(1));
    }
}

TEST_F(TwoPlayerPackTest, EachPlayerKeepsToTheirOwnSlotsAndStats) {
    pack->playerTwoPoint->SetActive(true);
    pack->MoveIn(1, slots1, UIPack::kUpperLeft, false);
    EXPECT_EQ(Cursor(1), "slots1 0");
    const std::tuple<int, UIPackChild*, bool> cases[] = {
        {0, slots0, true}, {0, info0, true}, {0, slots1, false}, {0, info1, false},
        {1, slots1, true}, {1, info1, true}, {1, slots0, false}, {1, info0, false},
        {1, store, true},
    };
    for (const auto& [p, area, allowed] : cases) EXPECT_EQ(pack->CanHighlightChild(p, area), allowed) << p;
    // Out of the store player 1 goes up into their own slots, not player 0's.
    Put(1, store, 0);
    Do(*pack, 1, Step::Up);
    EXPECT_EQ(Cursor(1), "slots1 6");
    // Left from player 1's slots stays: player 0's stats are not next door for them.
    Do(*pack, 1, Step::Left);
    EXPECT_EQ(Cursor(1), "slots1 6");
}

TEST_F(PackPageTest, WithAPickTheOffersAndStatsAreBarred) {
    pack->SetSell(true);
    slots0->cards[1] = Card("a");
    Put(0, slots0, 1);
    pack->UISubmit(0);
    ASSERT_EQ(pack->selectChild[0].get(), slots0);
    Do(*pack, 0, Step::Up);
    EXPECT_EQ(Cursor(0), "slots 1");
    Put(0, slots0, 2);
    Do(*pack, 0, Step::Right);
    EXPECT_EQ(Cursor(0), "slots 2");
    EXPECT_FALSE(pack->CanHighlightChild(0, sell));
    EXPECT_FALSE(pack->CanHighlightChild(0, info0));
    EXPECT_TRUE(pack->CanHighlightChild(0, store));
}

TEST_F(PackPageTest, SubmitOnThePickedCardDropsItUnchanged) {
    slots0->cards[0] = Card("a");
    pack->UISubmit(0);
    EXPECT_EQ(pack->selectIndex[0], 0);
    pack->UISubmit(0);
    EXPECT_EQ(pack->selectChild[0].get(), nullptr);
    EXPECT_EQ(pack->selectIndex[0], -1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(slots0->cards[0]->BuffKey(), "a");
}

// Takes first, then puts, so that on a guest the host never sees a card in two places.
TEST_F(PackPageTest, ExchangeTakesBothThenPutsBoth) {
    struct Row {
        bool targetHoldsCard;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {true, {"remove store e", "remove slots d", "add store d 3", "add slots e 0"}},
        {false, {"remove slots d", "add store d 3"}},
    };
    for (const Row& r : rows) {
        journal.clear();
        slots0->cards[0] = Card("d");
        store->cards[3] = r.targetHoldsCard ? Card("e") : nullptr;
        Put(0, slots0, 0);
        pack->UISubmit(0);
        Put(0, store, 3);
        pack->UISubmit(0);
        EXPECT_EQ(journal, r.expected);
        EXPECT_EQ(pack->selectChild[0].get(), nullptr);
    }
}

TEST_F(PackPageTest, SubmitWithoutCardRunsTheAreasOwnAction) {
    Put(0, info0, 1);
    pack->UISubmit(0);
    EXPECT_EQ(journal, std::vector<std::string>{"submit info 0 1"});
    EXPECT_EQ(pack->selectChild[0].get(), nullptr);
}

TEST_F(PackPageTest, CancelDropsThePickElseClosesThePage) {
    int closed = 0;
    pack->OnClose.AddListener([&] { ++closed; });
    slots0->cards[0] = Card("a");
    pack->UISubmit(0);
    pack->UICancel(0);
    EXPECT_EQ(pack->selectChild[0].get(), nullptr);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(page->activeSelf());
    pack->UICancel(0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(page->activeSelf());
}

TEST_F(PackPageTest, ClickOnACardPicksAndDropsItWithBothSounds) {
    slots0->cards[4] = Card("a");
    NewSounds();
    slots0->OnMouseDown.Invoke(4);
    EXPECT_EQ(pack->selectIndex[0], 4);
    EXPECT_TRUE(pack->isMouseDrag[0]);
    slots0->OnMouseUp.Invoke(4, ClickType::DragEnd);
    EXPECT_EQ(pack->selectChild[0].get(), nullptr);
    EXPECT_FALSE(pack->isMouseDrag[0]);
    EXPECT_EQ(Cursor(0), "slots 4");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(NewSounds(), (std::vector<std::string>{"highlight", "select", "drop"}));
}

// A drag over a cell that cannot take the card leaves the cursor on the
// last cell it could; the release drops the card there.
TEST_F(PackPageTest, DragMovesTheCardToTheLastCellReached) {
    slots0->cards[0] = Card("a");
    slots0->Lock(8);
    slots0->OnMouseDown.Invoke(0);
    store->OnMouseEnter.Invoke(1);
    slots0->OnMouseEnter.Invoke(8);  // locked
    info0->OnMouseEnter.Invoke(0);   // stats
    EXPECT_EQ(Cursor(0), "store 1");
    slots0->OnMouseUp.Invoke(0, ClickType::DragEnd);
    EXPECT_EQ(journal, (std::vector<std::string>{"remove slots a", "add store a 1"}));
}

TEST_F(TwoPlayerPackTest, SellerModePutsThePlayersOnTheOuterOffers) {
    pack->SetupSell(nullptr);
    EXPECT_TRUE(sell->gameObject().activeSelf());
    EXPECT_FALSE(pack->emptyArea->activeSelf());
    EXPECT_EQ(Cursor(0), "sell 0");
    EXPECT_EQ(Cursor(1), "sell 4");
    // Pressing another offer only moves the cursor; pressing the one under it buys.
    sell->OnMouseDown.Invoke(2);
    EXPECT_EQ(Cursor(0), "sell 2");
    EXPECT_TRUE(journal.empty());
    sell->OnMouseDown.Invoke(2);
    EXPECT_EQ(journal, std::vector<std::string>{"submit sell 0 2"});
}

TEST_F(PackPageTest, DescriptionWaitsHalfASecondOfRealTimeAndSkipsEmptyCells) {
    slots0->cards[1] = Card("a");
    Put(0, slots0, 1);
    engine::GameObject& panel = pack->buffInfo[0]->gameObject();
    Frames(20);
    EXPECT_FALSE(panel.activeSelf());
    Frames(20);
    EXPECT_TRUE(panel.activeSelf());
    Put(0, slots0, 2);
    EXPECT_FALSE(panel.activeSelf());
    Frames(60);
    EXPECT_FALSE(panel.activeSelf());
}

// Two panels on one level are pushed apart, then both kept inside the page
// (the page is the panels' parent: 1280 wide here).
TEST_F(PackPageTest, FixInfoPosKeepsPanelsApartAndInside) {
    auto& pageRect = engine::RectTransform::Ensure(*page);
    pageRect.SetSizeDelta({1280, 720});
    pageRect.SetPivot({0, 0});
    engine::RectTransform* a = pack->buffInfo[0].get();
    engine::RectTransform* b = pack->buffInfo[1].get();
    a->MarkDirty();
    b->MarkDirty();
    const float cases[][2] = {{300, 320}, {10, 40}, {1270, 1250}, {640, 640}};
    for (const auto& c : cases) {
        a->gameObject().SetActive(true);
        b->gameObject().SetActive(true);
        pack->infoOriginPos = {engine::Vector3{c[0], 200, 0}, engine::Vector3{c[1], 210, 0}};
        pack->FixInfoPos();
        const float xa = a->anchoredPosition().x, xb = b->anchoredPosition().x;
        EXPECT_GE(std::fabs(xa - xb) + 1e-3f, 200.f) << c[0] << " " << c[1];
        for (float x : {xa, xb}) {
            EXPECT_GE(x - 200, -1e-3f) << c[0] << " " << c[1];
            EXPECT_LE(x + 200, 1280 + 1e-3f) << c[0] << " " << c[1];
        }
    }
    // Panels on different levels are left where they were put.
    pack->infoOriginPos = {engine::Vector3{300, 100, 0}, engine::Vector3{320, 400, 0}};
    pack->FixInfoPos();
    EXPECT_FLOAT_EQ(a->anchoredPosition().x, 300);
    EXPECT_FLOAT_EQ(b->anchoredPosition().x, 320);
}

TEST_F(PackPageTest, ARefusedCellLeavesTheCursorAndLogs) {
    engine::LogCapture log;
    slots0->Lock(5);
    Put(0, slots0, 5);
    EXPECT_EQ(Cursor(0), "slots 0");
    EXPECT_TRUE(log.Contains("玩家0无法高亮这个"));
}

}  // namespace
}  // namespace game::pack_test
