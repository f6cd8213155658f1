// The window manager's world-space panels, overlays and toasts: pools of two
// handed out by target, refills, closing by kind, scene loads, and which
// toast a key gets. The panels here are fakes that note their calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/TextRead.h"
#include "frame/data/Config.h"
#include "frame/pool/PoolManager.h"
#include "support/TestSupport.h"
#include "ui/PanelTestSupport.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"

namespace game::ui_test {
namespace {

using panel_test::Usable;

// What every fake pool panel keeps: its target, what it last showed, and
// how often it was shown.
struct FakeShown : engine::Component {
    // The counter is what tells a refill from an ignored request: both leave one panel visible for
    // the target, but only a refill raises shows.
    IInteraction* target = nullptr;
    std::string shown;
    int shows = 0;
    // Activating the object is part of the fake's job, since the helpers below count a panel as
    // shown by its active state.
    void Showing(IInteraction* t, std::string what) {
        target = t;
        shown = std::move(what);
        ++shows;
        gameObject().SetActive(true);
    }
};

// The fakes join a component with a panel interface, so the manager can hold the interface while
// the tests cast across to the component. The text here is price and type, so 30 with type 0 reads
// "30/0".
struct FakePrice : FakeShown, IPanelPrice {
    void SetCostPrice(int price, IInteraction* t, engine::Vector3, int type) override {
        Showing(t, std::to_string(price) + "/" + std::to_string(type));
    }
    IInteraction* Target() const override { return target; }
};

struct FakeCard : FakeShown, IPanelWeaponInfo {
    void SetWeaponInfo(const WeaponPair& pair, IInteraction* t, engine::Vector3) override {
        Showing(t, pair.weapon ? "weapon" : "none");
    }
    IInteraction* Target() const override { return target; }
};

struct FakeTip : FakeShown, IPanelTip {
    void SetTipFor(IPlayerObject*, IInteraction* t, std::optional<engine::Vector3>) override { Showing(t, "tip"); }
    IInteraction* Target() const override { return target; }
};

struct FakeMessage : FakeShown, IPanelMessage {
    void ShowPanel(const ITextRead* reader, IInteraction* t, engine::Vector3) override {
        Showing(t, reader ? reader->GetText() : "");
    }
    IInteraction* Target() const override { return target; }
};

// The prefix records which of the two bubble keys was used, as both are served by this one panel
// type.
struct FakeBubble : FakeShown, IPanelBubble {
    void ShowPanel(const ITextRead* reader, IInteraction* t, engine::Vector3, bool isChat) override {
        Showing(t, (isChat ? "chat " : "note ") + (reader ? reader->GetText() : ""));
    }
    IInteraction* Target() const override { return target; }
};

// The record panel has no target and is not handed out from a pool, so it does without the shared
// bookkeeping.
struct FakeRecord : engine::Component, IPanelBossRushRecord {
    void Show(engine::Vector3) override { gameObject().SetActive(true); }
    void Hide() override { gameObject().SetActive(false); }
};

// Each call is appended, so a test can compare the full list and also notice a key that went to
// the wrong toast.
struct FakeToast : engine::Component, IUIUnlockTip {
    std::vector<std::string> keys;
    void Show(const std::string& key) override { keys.push_back(key); }
};
// Two empty types make the toasts distinguishable when the world is searched by component type.
struct CodexToast : FakeToast {};
struct AchievementToast : FakeToast {};

// Only id 7 gives a nonzero result, so getting 3 back proves that the call reached this bar.
struct FakeCharge : engine::Component, IPanelAccumulatorBar {
    void ShowAccumulatorBar(int, ICreature*, float, int, bool) override {}
    int EndAccumulatorBar(int id) override { return id == 7 ? 3 : 0; }
};

// A station's character tip: goes back to its pool when hidden.
struct FakeUnlockTip : engine::Component, IPanelUnlockPlayerTip {
    Character shownFor = Character::player_alpha;
    void Show(Character c, bool, int, engine::Vector3) override { shownFor = c; }
    void Hide() override { PoolManager::SharedInstance()->PutBackEntity(&gameObject()); }
};

// Sets up the manager over fake panels. The templates are registered before the manager is fetched
// on the constructor's last line, so the panels it makes from these paths are the fakes; reversing
// that order would leave it without them.
class PanelsTest : public testing_support::WorldTest {
protected:
    PanelsTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        Panel<FakeBubble>("UI/PanelBubble");
        Panel<FakeMessage>("UI/PanelMessage");
        Panel<FakeCard>("UI/PanelWeaponInfo");
        Panel<FakePrice>("UI/PanelPrice");
        Panel<FakeTip>("UI/PanelTip");
        Panel<FakeRecord>("UI/PanelBossRushRecord");
        Panel<CodexToast>("UI/UIUnlockManualTip");
        Panel<AchievementToast>("UI/UIUnlockAchievementTip");
        // The charge bar sits on a child of the panel host and not on the host itself, so the
        // manager has to look below the object it created.
        world.templates().Register("UI/PanelManager", [](engine::GameObject& go) {
            engine::GameObject* bars = go.world().CreateGameObject("Bars");
            bars->transform().SetParent(&go.transform(), false);
            bars->AddComponent<FakeCharge>();
        });
        ui = GameManager::GetManager<UIManager>();
    }
    template <class P>
    void Panel(const char* path) {
        world.templates().Register(path, [](engine::GameObject& go) { go.AddComponent<P>(); });
    }
    // The cast runs from the panel interface to the fake behind it; an entry of another type would
    // come back as null.
    template <class P>
    std::vector<P*> Pool(const char* key) {
        std::vector<P*> out;
        for (IUIPoolPanel* p : ui->PanelsOf(key)) out.push_back(dynamic_cast<P*>(p));
        return out;
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeSelf(); }
    int ShownCount(const char* key) {
        int n = 0;
        // The boolean adds 1 for a panel in use and 0 for a free one. PanelsOf returns the whole
        // pool, hidden panels included.
        for (IUIPoolPanel* p : ui->PanelsOf(key)) n += Shown(dynamic_cast<engine::Component*>(p));
        return n;
    }

    UIManager* ui = nullptr;
    // Stand for three items in the world; the tests tell them apart by address.
    Usable shopA, shopB, shopC;
};

TEST_F(PanelsTest, TwoTagsForTwoItemsAndNoneForAThird) {
    ASSERT_EQ(Pool<FakePrice>("PanelPrice").size(), 2u);
    ui->OpenUIPanel("PanelPrice", &shopA, {}, 30);
    // The core key draws from the same pool as the price key, so this takes the second and last
    // tag and leaves none for shopC.
    ui->OpenUIPanel("PanelCore", &shopB, {}, 2);
    ui->OpenUIPanel("PanelPrice", &shopC, {}, 99);
    const auto tags = Pool<FakePrice>("PanelPrice");
    EXPECT_EQ(tags[0]->target, &shopA);
    EXPECT_EQ(tags[0]->shown, "30/0");
    EXPECT_EQ(tags[1]->target, &shopB);
    EXPECT_EQ(tags[1]->shown, "2/1") << "the core key gives price type 1";
    // One show per tag: the request for 99 neither displaced a tag nor refilled one.
    EXPECT_EQ(tags[0]->shows + tags[1]->shows, 2) << "the third item's request is dropped";
}

TEST_F(PanelsTest, ASecondRequestForAShownTargetRefillsOnlyCardsAndHints) {
    struct Case {
        const char* key;
        UIPanelData first, second;
        int shows;  // of the one panel shown
    };
    // The texts are passed by pointer, so they are kept alive for the whole test.
    const TextRead hello("hello"), again("again");
    // In the last column 1 means that the second request was ignored and 2 that it filled the same
    // panel again. The null players are cast so that the panel data knows which kind of pointer it
    // holds.
    const Case cases[] = {
        {"PanelPrice", 30, 40, 1},
        {"PanelWeaponInfo", WeaponPair{}, WeaponPair{}, 2},
        {"PanelTip", static_cast<IPlayerObject*>(nullptr), static_cast<IPlayerObject*>(nullptr), 2},
        {"PanelMessage", &hello, &again, 1},
        {"PanelBubbleChat", &hello, &again, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ui->OpenUIPanel(c.key, &shopA, {}, c.first);
        ui->OpenUIPanel(c.key, &shopA, {}, c.second);
        EXPECT_EQ(ShownCount(c.key), 1) << "one item highlighted twice keeps one panel";
        int shows = 0;
        // The sum runs over both panels of the pool, so a second request that landed in the other
        // panel would be counted as well. Each case uses a different pool, so the counts start at
        // zero.
        for (IUIPoolPanel* p : ui->PanelsOf(c.key)) shows += dynamic_cast<FakeShown*>(p)->shows;
        EXPECT_EQ(shows, c.shows);
        ui->CloseUIPanel(c.key, &shopA);
        EXPECT_EQ(ShownCount(c.key), 0);
    }
}

TEST_F(PanelsTest, ClosingByKindClosesTheTargetsPanelsOfEveryPriceTypeAndBubble) {
    // A's tag is opened with the core key but closed with the price key below: closing goes by
    // panel kind and target, not by the key used for opening.
    ui->OpenUIPanel("PanelCore", &shopA, {}, 5);
    ui->OpenUIPanel("PanelPrice", &shopB, {}, 5);
    ui->CloseUIPanel("PanelPrice", &shopA);
    EXPECT_EQ(ShownCount("PanelPrice"), 1) << "the core tag of A closed, B's coin tag stays";
    // A took the first tag and B the second, so index 1 is B's.
    EXPECT_EQ(Pool<FakePrice>("PanelPrice")[1]->target, &shopB);

    const TextRead line("hi");
    ui->OpenUIPanel("PanelBubbleNote", &shopA, {}, &line);
    // Notes and chats share a pool and bubbles are not refilled, so this request finds A's note
    // already shown and is dropped.
    ui->OpenUIPanel("PanelBubbleChat", &shopA, {}, &line);
    EXPECT_EQ(ShownCount("PanelBubbleChat"), 1) << "a target with a note gets no chat bubble";
    // The chat key closes the note, as both keys name the same kind of panel.
    ui->CloseUIPanel("PanelBubbleChat", &shopA);
    EXPECT_EQ(ShownCount("PanelBubbleNote"), 0);
}

TEST_F(PanelsTest, RequestsWithoutATargetOrWithAnUnknownKeyOrWrongData) {
    ui->OpenUIPanel("PanelPrice", nullptr, {}, 1);
    // If a null target matched the null held by the first tag, this request would be ignored and
    // one tag shown. Each request without a target takes a panel of its own instead.
    ui->OpenUIPanel("PanelPrice", nullptr, {}, 2);
    EXPECT_EQ(ShownCount("PanelPrice"), 2) << "no target never matches a shown panel";
    ui->OpenUIPanel("PanelNothing", &shopA, {}, 1);
    ui->CloseUIPanel("PanelNothing", &shopA);
    EXPECT_TRUE(ui->PanelsOf("PanelNothing").empty());
    engine::LogCapture log;
    // A plain number is not what a weapon card needs. The request is logged and dropped before a
    // panel is taken; the capture starts just above, so the message can only come from here.
    ui->OpenUIPanel("PanelWeaponInfo", &shopA, {}, 12);
    EXPECT_EQ(ShownCount("PanelWeaponInfo"), 0);
    EXPECT_TRUE(log.Contains("without its data"));
}

TEST_F(PanelsTest, ASceneLoadHidesEveryPooledPanelWithTheRecordPanel) {
    world.scenes().Register("Next", [](engine::World&, const engine::Scene&) {});
    const TextRead line("hi");
    // One panel from each of the five pools is shown, so a pool left out of the hiding would be
    // noticed below.
    ui->OpenUIPanel("PanelPrice", &shopA, {}, 1);
    ui->OpenUIPanel("PanelWeaponInfo", &shopA, {}, WeaponPair{});
    ui->OpenUIPanel("PanelTip", &shopA, {}, static_cast<IPlayerObject*>(nullptr));
    ui->OpenUIPanel("PanelMessage", &shopA, {}, &line);
    ui->OpenUIPanel("PanelBubbleChat", &shopA, {}, &line);
    ui->BossRushRecordShow({});
    // Five pools of two panels and the one record panel make 11.
    ASSERT_EQ(ui->SceneList().size(), 11u);
    world.scenes().LoadScene("Next");
    Frames(2);
    for (const auto& go : ui->SceneList()) {
        // An assertion, because the next line dereferences the object.
        ASSERT_TRUE(go) << "kept across the load";
        EXPECT_FALSE(go->activeSelf()) << go->name();
    }
}

TEST_F(PanelsTest, AnAchievementKeyShowsTheAchievementToastAnyOtherTheCodexToast) {
    const auto* data = GameManager::GetManager<DataManager>();
    // The achievement key comes from the loaded config, so the test needs at least one entry there
    // and does not depend on a particular name.
    ASSERT_TRUE(data && data->config && !data->config->Achievement.empty());
    const std::string achievement = EnumToString(data->config->Achievement.front().AchievementType);
    ui->OpenUnlockManualTip(achievement);
    ui->OpenUnlockManualTip("weapon_pistol");
    const auto codex = world.FindObjectsOfType<CodexToast>(true);
    const auto achievements = world.FindObjectsOfType<AchievementToast>(true);
    // There is one toast object of each kind, so all of its calls are found in one list.
    ASSERT_EQ(codex.size(), 1u);
    ASSERT_EQ(achievements.size(), 1u);
    // Comparing whole lists also shows that neither toast received the other's key.
    EXPECT_EQ(achievements[0]->keys, std::vector<std::string>{achievement});
    EXPECT_EQ(codex[0]->keys, std::vector<std::string>{"weapon_pistol"});
}

TEST_F(PanelsTest, ASecondCharacterTipForAStationHidesTheFirst) {
    world.templates().Register("Test/UnlockTip", [](engine::GameObject& go) { go.AddComponent<FakeUnlockTip>(); });
    PoolManager* pool = PoolManager::SharedInstance();
    ASSERT_TRUE(pool);
    // The entry links the pool key to the test template. Reset comes after it so that the pool
    // takes the new entry in.
    pool->prefabPool.push_back({"PanelUnlockPlayerTip", "Test/UnlockTip"});
    pool->Reset();
    ui->ShowUnlockPlayerTip(Character::player_alpha, false, 10, &shopA, {});
    ui->ShowUnlockPlayerTip(Character::player_ponpon, false, 20, &shopA, {});
    ui->ShowUnlockPlayerTip(Character::player_alpha, true, 0, &shopB, {});
    EXPECT_EQ(ui->UnlockPlayerTipCount(), 2u) << "one tip per station";
    // Collects the characters of the tips in use, sorted because the order in which objects are
    // found is not what is being tested.
    auto shown = [&] {
        std::vector<Character> out;
        for (FakeUnlockTip* t : world.FindObjectsOfType<FakeUnlockTip>()) out.push_back(t->shownFor);
        std::ranges::sort(out);
        return out;
    };
    // Alpha is B's tip and ponpon is A's second. Had A's first tip stayed out, alpha would be
    // listed twice.
    EXPECT_EQ(shown(), (std::vector<Character>{Character::player_alpha, Character::player_ponpon}))
        << "A's first tip went back before its second was taken";
    ui->HideUnlockPlayerTip(&shopA);
    // Hiding a station that no longer has a tip changes nothing: the count stays at 1 and B's tip
    // remains.
    ui->HideUnlockPlayerTip(&shopA);
    EXPECT_EQ(ui->UnlockPlayerTipCount(), 1u);
    EXPECT_EQ(shown(), std::vector<Character>{Character::player_alpha});
}

TEST_F(PanelsTest, TheSavingTipAndTheHurtFlashShowAndHideThemselves) {
    auto find = [&](const char* name) {
        for (engine::GameObject* go : world.RootObjects(engine::World::kPersistentScene))
            if (go->name() == name) return go;
        // The cast gives both returns of the lambda the same pointer type, which its deduced
        // return type requires.
        return static_cast<engine::GameObject*>(nullptr);
    };
    engine::GameObject* saving = find("UISaving");
    engine::GameObject* flash = find("HurtFlashFX");
    ASSERT_TRUE(saving && flash) << "both made at start-up from their templates";
    EXPECT_FALSE(saving->activeSelf());
    EXPECT_FALSE(flash->activeSelf());
    ui->ShowSavingTip();
    ui->ShowHurtFX();
    EXPECT_TRUE(saving->activeSelf());
    EXPECT_TRUE(flash->activeSelf());
    // Nothing asks either of them to hide; running frames is enough, and 100 of them outlast both
    // effects.
    Frames(100);
    EXPECT_FALSE(saving->activeSelf()) << "gone 1.5 s later";
    EXPECT_FALSE(flash->activeSelf());
}

TEST_F(PanelsTest, ChargeBarsAnswerThroughThePanelHostAndGiveZeroWithoutABar) {
    EXPECT_EQ(ui->EndAccumulatorBar(7), 3);
    // The host is there but has no bar under id 8, and the answer is 0.
    EXPECT_EQ(ui->EndAccumulatorBar(8), 0);
}

}  // namespace
}  // namespace game::ui_test
