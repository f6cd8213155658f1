// Talking NPCs and the hub's character stations between a host and a guest
// joined in memory, in the weapon range with a player for each peer (alpha
// the host's, ponpon the guest's). Each peer keeps its own progress store in
// a folder of its own, as two devices would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/input/InputManager.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Renderer.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/LogicManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/services/BasementScene.h"
#include "hud/SpeechPanels.h"
#include "hud/UICoreCounter.h"
#include "hud/UnlockTips.h"
#include "net/ClientManager.h"
#include "player/PlayerObject.h"
#include "props/NPC.h"
#include "props/NPCCharacter.h"
#include "support/RangeSession.h"
#include "support/TestSupport.h"
#include "support/TwoPeers.h"
#include "ui/UIManager.h"
#include "ui/UIPopupWindow.h"

namespace {

using engine::GameObject;
using engine::World;
using game::Character;
using game::NPC;
using game::NPCCharacter;
using game::PlayerObject;

// Every spawn gets a line list of its own: the template lambdas pass kLines by value, so the move
// at the end empties only that copy and the next spawn still finds both lines. The skeleton is
// optional because an NPC has to speak without a figure to animate too.
void BuildNpc(GameObject& go, std::vector<std::string> lines, bool withSkeleton) {
    go.AddComponent<engine::NetworkIdentity>();
    go.AddComponent<engine::LookRenderer>("Textures/PlayerAvatar/player_emy");
    if (withSkeleton) go.AddComponent<engine::SkeletonAnimation>("npc/Station", "idle");
    go.AddComponent<NPC>()->conversationList = std::move(lines);
}

// Unlike in BuildNpc, the look and the skeleton sit on a child object, not on the station itself.
// The line key and the look path are both built from the enum's text, so player_emy gives
// "chat_npc_player_emy_0" and "Textures/PlayerAvatar/player_emy".
void BuildStation(GameObject& go, Character c) {
    go.AddComponent<engine::NetworkIdentity>();
    auto* station = go.AddComponent<NPCCharacter>();
    station->character = c;
    station->conversationList = {"chat_npc_" + game::EnumToString(c) + "_0"};
    GameObject* figure = go.world().CreateGameObject("Figure");
    figure->transform().SetParent(&go.transform());
    figure->AddComponent<engine::LookRenderer>("Textures/PlayerAvatar/" + game::EnumToString(c));
    figure->AddComponent<engine::SkeletonAnimation>("npc/Station", "rest");
}

// The second key is also named literally in the auto-hide test, so a change here has to be made
// there too.
const std::vector<std::string> kLines{"chat_npc_player_emy_0", "chat_npc_player_emy_1"};

// Each peer's own data folder; a base of the fixture, so that it outlives the worlds.
struct PeerFolders {
    testing_support::TempDir hostDir, guestDir;
};

// PeerFolders has to stay first in the base list. Bases are constructed left to right and
// destroyed in reverse, so the folders exist before the session is built and are removed only
// after the worlds that use them are gone.
class PropsPeers : protected PeerFolders, public testing_support::RangePlayersTest {
protected:
    PropsPeers() {
        peers.RegisterTemplate("Test/TalkingNPC", [](GameObject& go) { BuildNpc(go, kLines, true); });
        peers.RegisterTemplate("Test/PlainNPC", [](GameObject& go) { BuildNpc(go, kLines, false); });
        peers.RegisterTemplate("Test/QuietNPC", [](GameObject& go) { BuildNpc(go, {}, true); });
        // The station lambda captures c by value because it runs at spawn time, long after the
        // loop variable has ended. The template names carry the enum's text, so the tests spawn
        // "Test/Station_player_emy" and the like.
        for (Character c : {Character::player_emy, Character::player_tokoroa, Character::player_mirai})
            peers.RegisterTemplate("Test/Station_" + game::EnumToString(c), [c](GameObject& go) { BuildStation(go, c); });
    }
    testing_support::RangeSessionHooks SessionHooks() override {
        testing_support::RangeSessionHooks hooks;
        // The folder is chosen by the world's address: the host's world gets hostDir and any other
        // gets guestDir. Were both given one folder, an unlock or a core count set on one peer
        // could turn up on the other, and the tests that tell the two stores apart would prove
        // nothing.
        hooks.beforeLoad = [this](World& w) { w.SetDataPath((&w == &peers.host ? hostDir : guestDir).str()); };
        return hooks;
    }
    void SetUp() override {
        RangePlayersTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so control still
        // comes back here. Without this check the code below would go on with a session that was
        // never set up.
        if (HasFatalFailure()) return;
        // A pad for each peer's own player, so that the use hint has a button to show.
        for (World* w : {&peers.host, &peers.guest}) {
            // The scope makes w the current world for this pass of the loop only, so each peer's
            // input manager gets a pad of its own.
            engine::WorldScope scope(*w);
            auto& input = w->Singleton<engine::InputManager>();
            input.GetPlayer(0)->AddController(input.AddVirtualController(), true);
        }
    }

    // Creates the object on the host, waits until the guest has its copy, then runs three more
    // frames so that both sides settle. The result is the host's component; tests reach the
    // guest's through Copy. T must sit on the template's root object, since GetComponent is asked
    // there. A copy that never arrives is reported as a failure but does not stop the test.
    template <class T = NPC>
    T* Spawn(const std::string& path, engine::Vector3 at) {
        T* made = peers.OnHost([&] {
            GameObject* go = peers.host.Instantiate(*engine::Resources::Load(path));
            // The position is set before the object is handed to the network, so it already stands
            // in its place when it is spawned.
            go->transform().SetPosition(at);
            game::INetworkManager::Instance()->Spawn(go, game::kNoConnection);
            return go->GetComponent<T>();
        });
        EXPECT_TRUE(peers.StepUntil([&] { return Copy(made) != nullptr; }));
        peers.Step(3);
        return made;
    }
    // A hub controller on the host that carries out the station's switches.
    void HubFor(NPCCharacter* station) {
        // Call this after Spawn, as the hub keeps a reference to a station that exists already.
        // The tests that expect a character switch to be carried out need it; those that only look
        // at lines and poses do without.
        peers.OnHost([&] {
            auto* hub = peers.host.CreateGameObject("Basement")->AddComponent<game::BasementScene>();
            hub->npcs = {engine::MakeRef(&station->gameObject())};
        });
        peers.Step(3);
    }

    // What each peer shows of an NPC: "icons/bubble", e.g. "1/bubble".
    static std::string Shows(World& w, NPC* npc) {
        // The icons are counted over the whole world, not for this NPC alone, while the bubble is
        // looked up for this NPC. With several NPCs spawned, an icon over one of them would show
        // in the string of every other.
        engine::WorldScope scope(w);
        int icons = 0;
        for (auto* r : w.FindObjectsOfType<engine::LookRenderer>())
            icons += r->lookName() == "ui/icon_chat" && r->gameObject().activeInHierarchy();
        return std::to_string(icons) + (Bubble(npc) ? "/bubble" : "/-");
    }
    // The chat bubble this peer shows over the NPC, or none.
    static game::PanelBubbleMessage* Bubble(NPC* npc) {
        // The manager comes from the current world, so the caller has to open a WorldScope or run
        // inside OnHost or OnGuest first.
        auto* ui = game::GameManager::GetManager<game::UIManager>();
        // A pooled panel can still be listed while it is hidden or serving someone else, so type,
        // active state and target must all match. The type is tested first, which keeps a failed
        // cast from being used.
        for (game::IUIPoolPanel* p : ui->PanelsOf(game::GlobalConstant::KeyPanelBubbleChat))
            if (auto* b = dynamic_cast<game::PanelBubbleMessage*>(p); b && b->isActiveAndEnabled() && b->Target() == npc)
                return b;
        return nullptr;
    }
    // The host's part comes first, then the guest's: "1/bubble 0/-" would mean that only the host
    // shows the icon and the line.
    std::string Both(NPC* npc) { return Shows(peers.host, npc) + " " + Shows(peers.guest, Copy(npc)); }

    // What this peer shows of a station: its line, its figures' animation,
    // the use hint, the unlock tip and the core counter.
    static std::string Station(World& w, NPCCharacter* s) {
        // Gives five words parted by blanks, with "-" for something not shown: "line
        // into_select_idle hint unlock -" is a station with its line, pose, use hint and unlock
        // tip but no core counter. Tests cut this string at fixed positions, so a change to a
        // word's length or to the order breaks their substr calls.
        engine::WorldScope scope(w);
        auto* ui = game::GameManager::GetManager<game::UIManager>();
        bool tip = false;
        // The hint counts only when it points at this station. The panel interface has no active
        // state of its own, hence the cast to Component.
        for (game::IUIPoolPanel* p : ui->PanelsOf(game::GlobalConstant::KeyPanelTip))
            tip |= p->Target() == s && dynamic_cast<engine::Component*>(p)->isActiveAndEnabled();
        int unlockTips = 0;
        // The unlock tip and the core counter are looked up in the whole world, not per station.
        // Two stations in use at once on one peer could not be told apart by these words, so a
        // test should reset one before it presses the next.
        for (auto* t : w.FindObjectsOfType<game::PanelUnlockPlayerTip>()) unlockTips += t->isActiveAndEnabled();
        auto* counter = w.FindObjectOfType<game::UICoreCounter>(true);
        // The pose is what the first skeleton plays on track 0. A station without skeletons, or
        // with an empty track, reads "none".
        const engine::TrackEntryPtr pose = s->skeletons.empty() ? nullptr : s->skeletons[0]->state()->GetCurrent(0);
        std::string out = Bubble(s) ? "line" : "-";
        out += " " + (pose ? pose->animationName() : std::string("none"));
        out += tip ? " hint" : " -";
        out += unlockTips ? " unlock" : " -";
        out += counter && counter->isOpening.Value() ? " cores" : " -";
        return out;
    }
    // Returns the store of the current world, so the same call reads the host's progress inside
    // OnHost and the guest's inside OnGuest.
    static game::DataManager* Data() { return game::GameManager::GetManager<game::DataManager>(); }
    int Cores(World& w) {
        engine::WorldScope scope(w);
        return Data()->Core();
    }
    // The character player `id` plays (0 the host's, 1 the guest's), by the host's slots.
    Character Plays(int id) {
        // Gives unknown when no slot has that id, so a lost player fails the comparison in the
        // test instead of crashing it.
        return peers.OnHost([&] {
            for (const auto& slot : game::GameManager::GetManager<game::LogicManager>()->GetPlayers())
                if (slot->PlayerId() == id) return slot->GetCharacter();
            return Character::unknown;
        });
    }
    // The popup this peer shows, or none.
    static game::UIPopupWindow* Popup(World& w) {
        // The search also takes in inactive objects, so a popup that exists but is closed has to
        // be sorted out by its active state.
        engine::WorldScope scope(w);
        auto* popup = w.FindObjectOfType<game::UIPopupWindow>(true);
        return popup && popup->gameObject().activeInHierarchy() ? popup : nullptr;
    }

};

// --- the NPC base ----------------------------------------------------------------------------------

TEST_F(PropsPeers, OneChatIconServesEveryPlayerNearAndUsingTheNpcDropsItTillTheNextChange) {
    NPC* npc = Spawn("Test/TalkingNPC", {3, 2, 0});
    ASSERT_TRUE(Copy(npc));
    EXPECT_EQ(Both(npc), "0/- 0/-");
    peers.OnHost([&] { npc->OnHighlighted(*hostsPlayer); });
    peers.Step(3);
    peers.OnHost([&] { npc->OnHighlighted(*guestsPlayer); });
    peers.Step(3);
    EXPECT_EQ(Both(npc), "1/- 1/-") << "one icon for two players";
    // One of two players leaves. The icon must stay on both peers, so the NPC has to keep track of
    // who is near and not just switch on the latest call.
    peers.OnHost([&] { npc->OnCancelHighlight(*hostsPlayer); });
    peers.Step(3);
    EXPECT_EQ(Both(npc), "1/- 1/-") << "ponpon is still near";

    peers.OnHost([&] { npc->OnInteraction(*guestsPlayer); });
    peers.Step(3);
    EXPECT_EQ(Both(npc), "0/bubble 0/bubble") << "used: the icon goes, the line shows everywhere";
    peers.OnHost([&] { npc->OnHighlighted(*hostsPlayer); });
    peers.Step(3);
    EXPECT_EQ(Both(npc), "1/bubble 1/bubble") << "the next change with a player near brings the icon back";

    // Both leave within one host call, so the NPC passes through "one left" and "none left" before
    // a frame runs; only the final state may show.
    peers.OnHost([&] {
        npc->OnCancelHighlight(*hostsPlayer);
        npc->OnCancelHighlight(*guestsPlayer);
    });
    peers.Step(3);
    EXPECT_EQ(Both(npc), "0/- 0/-") << "both gone: no icon, and the auto-hiding line closed";
}

// The counterpart to the end of the test before: there the line closes as the last player leaves,
// here the false given to ShowBubble keeps it open.
TEST_F(PropsPeers, ALineWithoutAutoHideOutlastsThePlayersLeaving) {
    NPC* npc = Spawn("Test/TalkingNPC", {3, 2, 0});
    peers.OnHost([&] {
        npc->OnHighlighted(*guestsPlayer);
        npc->ShowBubble("chat_npc_player_emy_1", false);
    });
    peers.Step(3);
    peers.OnHost([&] { npc->OnCancelHighlight(*guestsPlayer); });
    peers.Step(3);
    EXPECT_EQ(Both(npc), "0/bubble 0/bubble");
    // The bubble goes by itself once it has been read.
    peers.Step(int((game::PanelBubbleMessage::kTypeTime + game::PanelBubbleMessage::kShownFor) * 60) + 10);
    // The wait above turns typing time plus shown time from seconds into frames at 60 a second,
    // with ten frames to spare for the cut to a whole number.
    EXPECT_EQ(Both(npc), "0/- 0/-");
}

// Say is called without any highlight, so no icon may appear: the expected strings start with 0
// even where a bubble shows.
TEST_F(PropsPeers, SayingTalksOnAFigureShowsWithoutOneAndIsSilentWithNoLines) {
    NPC* talking = Spawn("Test/TalkingNPC", {3, 2, 0});
    NPC* plain = Spawn("Test/PlainNPC", {-3, 2, 0});
    NPC* quiet = Spawn("Test/QuietNPC", {0, 3, 0});
    peers.OnHost([&] {
        talking->Say();
        plain->Say();
        quiet->Say();
    });
    peers.Step(2);
    EXPECT_EQ(Both(talking), "0/bubble 0/bubble");
    EXPECT_EQ(Both(plain), "0/bubble 0/bubble") << "no skeleton: the line still shows";
    EXPECT_EQ(Both(quiet), "0/- 0/-") << "nothing to say";
    peers.OnHost([&] { EXPECT_EQ(talking->skeleton->state()->GetCurrent(0)->animationName(), "talk"); });
    // Talking over, the figure stands idle again.
    peers.Step(90);
    NPC* copy = Copy(talking);
    peers.OnGuest([&] { EXPECT_NE(copy->skeleton->state()->GetCurrent(0)->animationName(), "talk"); });
}

// --- the character station ------------------------------------------------------------------------

TEST_F(PropsPeers, TheFirstPressStandsTheFigureUpAndShowsWhatTheCharacterCosts) {
    NPCCharacter* emy = Spawn<NPCCharacter>("Test/Station_player_emy", {3, 2, 0});
    NPCCharacter* tokoroa = Spawn<NPCCharacter>("Test/Station_player_tokoroa", {-3, 2, 0});
    EXPECT_EQ(Station(peers.host, emy), "- rest - - -");
    // On the host's device emy was bought before; tokoroa is for sale.
    peers.OnHost([&] { Data()->SetCharacterUnlock(Character::player_emy); });
    // shown is the host's whole station string after the first press. The two cases differ in the
    // third word, the use hint for a character free to take, and in the last, the core counter for
    // one on sale.
    struct Case {
        const char* what;
        NPCCharacter* station;
        const char* shown;
    };
    for (const Case& c : {Case{"free to take", emy, "line into_select_idle hint unlock -"},
                          Case{"for sale", tokoroa, "line into_select_idle - unlock cores"}}) {
        SCOPED_TRACE(c.what);
        peers.OnHost([&] {
            c.station->OnHighlighted(*hostsPlayer);
            c.station->OnInteraction(*hostsPlayer);
        });
        peers.Step(3);
        EXPECT_EQ(Station(peers.host, c.station), c.shown);
        EXPECT_TRUE(peers.OnHost([&] { return c.station->isSaying; }));
        EXPECT_EQ(Station(peers.guest, Copy(c.station)), "line rest - - -") << "the guest hears the line only";
        peers.Step(40);
        // After 40 more frames the rising animation has given way to the standing one. Sixteen
        // characters are just enough to tell them apart: "line select_idle" now, where the earlier
        // pose would give "line into_select".
        EXPECT_EQ(Station(peers.host, c.station).substr(0, 16), "line select_idle");

        // Walking away resets the station; the next press is a first one again.
        peers.OnHost([&] { c.station->OnCancelHighlight(*hostsPlayer); });
        peers.Step(3);
        EXPECT_EQ(Station(peers.host, c.station), "- rest - - -");
        EXPECT_FALSE(peers.OnHost([&] { return c.station->isSaying; }));
    }
}

TEST_F(PropsPeers, AFreeCharacterIsTakenAtTheSecondPressAndItsStationIsHidden) {
    NPCCharacter* emy = Spawn<NPCCharacter>("Test/Station_player_emy", {3, 2, 0});
    HubFor(emy);
    peers.OnHost([&] { Data()->SetCharacterUnlock(Character::player_emy); });
    // Noted before the switch, because the player gets a new creature and that one has to appear
    // on the very same spot.
    const engine::Vector3 stood = peers.OnHost([&] { return hostsPlayer->transform().position(); });
    // Only the first pass highlights. The second press must follow without another highlight or a
    // leaving in between, since leaving resets the station and would make it a first press again.
    for (int press = 0; press < 2; ++press) {
        peers.OnHost([&] {
            if (press == 0) emy->OnHighlighted(*hostsPlayer);
            emy->OnInteraction(*hostsPlayer);
        });
        peers.Step(3);
    }
    EXPECT_EQ(Plays(0), Character::player_emy);
    EXPECT_EQ(Plays(1), Character::player_ponpon);
    peers.Step(5);
    EXPECT_FALSE(peers.OnHost([&] { return emy->gameObject().activeSelf(); })) << "emy is played now";
    EXPECT_FALSE(peers.OnGuest([&] { return Copy(emy) != nullptr; }));
    PlayerObject* fresh = peers.OnHost([&] {
        for (const auto& slot : game::GameManager::GetManager<game::LogicManager>()->GetPlayers())
            if (slot->PlayerId() == 0) return dynamic_cast<PlayerObject*>(slot->Creature());
        // The cast gives both returns the same type; a bare nullptr would keep the lambda's return
        // type from being deduced.
        return static_cast<PlayerObject*>(nullptr);
    });
    ASSERT_TRUE(fresh);
    EXPECT_EQ(peers.OnHost([&] { return fresh->transform().position(); }), stood);
    ASSERT_TRUE(peers.StepUntil([&] { return Copy(fresh) != nullptr; })) << "the new creature reaches the guest";
}

TEST_F(PropsPeers, BuyingTakesThePriceOnceConfirmedAndTooFewCoresOnlyComplain) {
    NPCCharacter* tokoroa = Spawn<NPCCharacter>("Test/Station_player_tokoroa", {3, 2, 0});
    HubFor(tokoroa);
    const int price = peers.OnHost([&] { return Data()->GetPlayerDefineByCharacter(Character::player_tokoroa)->UnlockPrice; });
    // The amounts below are taken from the price, one core short and seven over, so a price of
    // zero would make the test meaningless.
    ASSERT_GT(price, 0);
    // The press does not highlight, so repeated calls count as first, second and third press of
    // one visit.
    auto press = [&] {
        peers.OnHost([&] { tokoroa->OnInteraction(*hostsPlayer); });
        peers.Step(3);
    };
    peers.OnHost([&] {
        Data()->SetCore(price - 1);
        tokoroa->OnHighlighted(*hostsPlayer);
    });
    press();
    // Too few cores: the second and third presses only say so.
    for (int i = 0; i < 2; ++i) {
        // The bubble of the press before is closed first, so the line found afterwards must come
        // from this press and not be a leftover.
        peers.OnHost([&] { game::GameManager::GetManager<game::UIManager>()->CloseUIPanel("PanelBubbleChat", tokoroa); });
        press();
        EXPECT_EQ(Station(peers.host, tokoroa).substr(0, 4), "line");
        EXPECT_TRUE(peers.OnHost([&] { return tokoroa->isSaying; }));
        EXPECT_FALSE(Popup(peers.host));
        EXPECT_EQ(Cores(peers.host), price - 1);
    }
    EXPECT_FALSE(peers.OnHost([&] { return Data()->IsCharacterUnlock(Character::player_tokoroa); }));

    // Enough cores: the popup asks, and the station is back at rest at once.
    peers.OnHost([&] { Data()->SetCore(price + 7); });
    press();
    game::UIPopupWindow* popup = Popup(peers.host);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->index, 0) << "no is highlighted first";
    EXPECT_FALSE(peers.OnHost([&] { return tokoroa->isSaying; }));
    // Cutting five characters from "line rest - - -" leaves "rest - - -". The check therefore also
    // needs the line to be showing still: "- rest - - -" would leave "t - - -" and fail.
    EXPECT_EQ(Station(peers.host, tokoroa).substr(5), "rest - - -");
    EXPECT_EQ(Plays(0), Character::player_alpha) << "nothing happens before the answer";
    peers.OnHost([&] { popup->OnYes(); });
    peers.Step(3);
    // The store held price + 7, so exactly 7 left means the price was taken once and only once.
    EXPECT_EQ(Cores(peers.host), 7);
    EXPECT_TRUE(peers.OnHost([&] { return Data()->IsCharacterUnlock(Character::player_tokoroa); }));
    EXPECT_EQ(Plays(0), Character::player_tokoroa);
}

TEST_F(PropsPeers, AGuestDecidesWithItsOwnStoreAndTheHostMakesTheSwitch) {
    NPCCharacter* emy = Spawn<NPCCharacter>("Test/Station_player_emy", {3, 2, 0});
    HubFor(emy);
    // The guest's device owns emy, the host's does not.
    peers.OnGuest([&] { Data()->SetCharacterUnlock(Character::player_emy); });
    // The use is reported on the host, though it is the guest's player who presses. The host's own
    // store lacks emy, so the hint in the guest's string below can only come from the guest's
    // store.
    peers.OnHost([&] {
        emy->OnHighlighted(*guestsPlayer);
        emy->OnInteraction(*guestsPlayer);
    });
    peers.Step(3);
    EXPECT_EQ(Station(peers.guest, Copy(emy)), "line into_select_idle hint unlock -");
    EXPECT_EQ(Station(peers.host, emy), "- rest - - -") << "the guest's line shows on the guest only";
    EXPECT_FALSE(peers.OnHost([&] { return emy->isSaying; }));

    // The second press travels from the host to the guest, which decides, and back to the host,
    // which switches; hence one frame more than the usual three.
    peers.OnHost([&] { emy->OnInteraction(*guestsPlayer); });
    peers.Step(4);
    EXPECT_EQ(Plays(1), Character::player_emy);
    EXPECT_EQ(Plays(0), Character::player_alpha);
    // While the creature is being replaced the guest may have no player for some frames. The null
    // checks make the condition false then, and the stepping goes on.
    ASSERT_TRUE(peers.StepUntil([&] {
        return peers.OnGuest([&] {
            auto* own = game::ClientManager::Instance() ? game::ClientManager::Instance()->player() : nullptr;
            return own && dynamic_cast<PlayerObject*>(own)->Key() == "player_emy";
        });
    })) << "the guest plays its new creature";
}

// The 1000 cores rule out a lack of money as the reason: the second press must open no popup, take
// nothing and leave the station in its chosen state.
TEST_F(PropsPeers, AProgressOnlyCharacterStaysLockedAtTheSecondPress) {
    NPCCharacter* mirai = Spawn<NPCCharacter>("Test/Station_player_mirai", {3, 2, 0});
    HubFor(mirai);
    peers.OnHost([&] {
        Data()->SetCore(1000);
        mirai->OnHighlighted(*hostsPlayer);
        mirai->OnInteraction(*hostsPlayer);
    });
    peers.Step(3);
    EXPECT_EQ(Station(peers.host, mirai), "line into_select_idle - unlock -") << "no counter: it is not for sale";
    peers.OnHost([&] { mirai->OnInteraction(*hostsPlayer); });
    peers.Step(3);
    EXPECT_FALSE(Popup(peers.host));
    EXPECT_EQ(Cores(peers.host), 1000);
    EXPECT_EQ(Plays(0), Character::player_alpha);
    EXPECT_TRUE(peers.OnHost([&] { return mirai->isSaying; }));
}

// The NPC and the station each have a remote call named RpcUpdateHighlight. The base one is
// registered with its class in front and must have another hash, or a call meant for one body
// would run the other.
TEST_F(PropsPeers, EachHighlightCallReachesItsOwnBodyOnBothPeers) {
    NPCCharacter* emy = Spawn<NPCCharacter>("Test/Station_player_emy", {3, 2, 0});
    peers.OnHost([&] {
        const auto* base = engine::RemoteCalls::FindByName("NPC.RpcUpdateHighlight", *emy);
        const auto* own = engine::RemoteCalls::FindByName("RpcUpdateHighlight", *emy);
        ASSERT_TRUE(base && own);
        EXPECT_NE(base->hash, own->hash);
        EXPECT_EQ(base->className, "game::NPC");
        EXPECT_EQ(own->className, "game::NPCCharacter");
    });
    // The NPC's call brings the icon; the station's own call (false) resets the station.
    peers.OnHost([&] {
        emy->OnHighlighted(*hostsPlayer);
        emy->OnInteraction(*hostsPlayer);
    });
    // The host player's press leaves the guest's copy at rest, so the copy is put into the used
    // state by hand. Only then does finding it at rest in the end prove that the reset call
    // reached the guest.
    peers.OnGuest([&] {
        Copy(emy)->isSaying = true;
        Copy(emy)->StandUp();
    });
    peers.Step(3);
    peers.OnHost([&] { emy->OnHighlighted(*guestsPlayer); });  // a change with players near: the icon again
    peers.Step(3);
    EXPECT_EQ(Shows(peers.host, emy)[0], '1');
    EXPECT_EQ(Shows(peers.guest, Copy(emy))[0], '1');
    peers.OnHost([&] {
        emy->OnCancelHighlight(*hostsPlayer);
        emy->OnCancelHighlight(*guestsPlayer);
    });
    peers.Step(3);
    // The string is cut after two characters, which drops the "- " of a closed line and leaves the
    // pose and the three signs.
    for (World* w : {&peers.host, &peers.guest}) {
        NPCCharacter* s = w == &peers.host ? emy : Copy(emy);
        EXPECT_EQ(Shows(*w, s).substr(0, 1), "0") << w->name();
        EXPECT_EQ(Station(*w, s).substr(2), "rest - - -") << w->name();
        EXPECT_FALSE(s->isSaying) << w->name();
    }
}

TEST_F(PropsPeers, AForgedSwitchForAnotherPlayerIsRefusedAndLogged) {
    NPCCharacter* emy = Spawn<NPCCharacter>("Test/Station_player_emy", {3, 2, 0});
    HubFor(emy);
    // The host forwarded a use to the guest's player, so only the player named is wrong.
    peers.OnHost([&] { emy->OnInteraction(*guestsPlayer); });
    peers.Step(3);
    // The capture starts after the honest use above, so the one warning counted below belongs to
    // the call that follows.
    engine::LogCapture log;
    peers.OnGuest([&] {
        // The guest sends its own copies of the station and of the host's player. The station is
        // one it may use, so the refusal has to come from comparing the named player with the
        // connection that asks.
        game::ClientManager::Instance()->CmdChangeCharacterInvoke(&Copy(emy)->gameObject(), &Copy(hostsPlayer)->gameObject());
    });
    peers.Step(4);
    EXPECT_EQ(Plays(0), Character::player_alpha);
    EXPECT_EQ(Plays(1), Character::player_ponpon);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is not that connection's player"), 1);
    EXPECT_TRUE(peers.guestConnection()) << "the guest stays in the session";
}

}  // namespace
