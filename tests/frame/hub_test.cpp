// The hub: how it opens for each kind of arrival, the character-select
// exchange, the way out of the tent or to the tutorial, and the character
// NPCs kept in step with the characters played.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/input/InputManager.h"
#include "engine/sequence/Messages.h"
#include "engine/sequence/SequencePlayer.h"
#include "frame/DataManager.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/ports/INPCCharacter.h"
#include "frame/ports/IRoomExit.h"
#include "frame/services/BasementScene.h"
#include "frame/services/CutsceneManager.h"
#include "support/TestSupport.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using engine::GameObject;

// The session fake with the hub's restart: stopping drops the local
// connection object, starting a host brings it back.
struct HubNetwork : fakes::Network {
    // Keeps hold of the connection object while the service slot is without it. It must be set
    // before StartLocalHost, which hands it back to the slot.
    fakes::Client* gateway = nullptr;
    std::vector<int> hostsStarted;  // their connection limits
    void StopSession() override {
        server = client = false;
        ServiceSlot<IClientManager>::Reset(gateway);
    }
    bool StartLocalHost(int limit) override {
        hostsStarted.push_back(limit);
        server = client = true;
        ServiceSlot<IClientManager>::Set(gateway);
        return true;
    }
};

// Shows and hides as the real call does on this peer, and notes it.
struct MirrorClient : fakes::Client {
    // The call is noted as well as carried out, so a test can also prove that no display call was
    // made at all.
    void RpcSetActive(GameObject* go, bool active) override {
        Note("RpcSetActive");
        go->SetActive(active);
    }
};

// AimAlong writes the field that FaceDirection reads, so a test can turn one creature and look for
// the same direction on the creature that replaces it.
struct HubCreature : fakes::Creature {
    engine::Vector2 face{1, 0};
    engine::Vector2 FaceDirection() const override { return face; }
    void AimAlong(engine::Vector2 d) override { face = d; }
};

// The invoke only raises the event, with this NPC and the player as arguments; the change itself
// is made by the listener. A test can therefore go through the NPC or call the hub's
// ChangeCharacter directly.
struct NPC : engine::Component, INPCCharacter {
    Character character = Character::unknown;
    void ChangeCharacterInvoke(IPlayerObject* player) override { OnChangeCharacter.Raise(this, player); }
    Character NpcCharacter() const override { return character; }
};

// The lock is never taken back, but Open makes a new exit each time, so every opening starts
// unlocked.
struct Exit : engine::Component, IRoomExit {
    bool locked = false;
    void Lockdown() override { locked = true; }
};

// Notes the keys instead of opening windows. The list is static, so it is shared by all instances
// and keeps its entries from one test to the next until it is cleared.
struct Windows : UIManager {
    static inline std::vector<std::string> opened;
    void OpenUIWindow(const std::string& key) override { opened.push_back(key); }
    static int Count(const std::string& key) { return static_cast<int>(std::count(opened.begin(), opened.end(), key)); }
};

// Counts leaving the tent and leaving the room apart, so a test can tell which of the two ways the
// hub took. The counts run on until a test sets them back.
struct TentLog {
    int exits = 0, rooms = 0;
    RoomExitLocation location = RoomExitLocation::None;
    EventDispatcher::Subscription a, b;
    TentLog() {
        a = EventDispatcher::Instance().AddListener(this, &TentLog::OnTent);
        b = EventDispatcher::Instance().AddListener(this, &TentLog::OnRoom);
    }
    void OnTent(const ExitTentEvent&) { ++exits; }
    void OnRoom(const ExitRoomEvent& e) {
        ++rooms;
        location = e.exitLocation;
    }
};

// Sets up fake services, two playable characters and a window log, then lets each test open the
// hub with the flags it needs. The session object and the managers outlive a hub, so tests that
// open several hubs must clear that state between them.
class HubTest : public testing_support::WorldTest {
protected:
    HubTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        fakes::RegisterClasses();
        Windows::opened.clear();
        // Only these two characters have a template. Any other, such as unknown, cannot become a
        // player, which the test of refused changes relies on.
        for (const char* c : {"Player/player_alpha", "Player/player_emy"})
            world.templates().Register(c, [](GameObject& go) {
                auto* p = go.AddComponent<HubCreature>();
                p->faction = Faction::Player;
                // Gives the fake a length for "run", the animation played on the walk out of the
                // tent.
                p->animationLengths["run"] = 1;
            });
        logic = GameManager::GetManager<LogicManager>();
        GameObject* session = world.CreateGameObject("HubSession");
        world.DontDestroyOnLoad(session);
        net = session->AddComponent<HubNetwork>();
        client = session->AddComponent<MirrorClient>();
        net->gateway = client;
        ServiceSlot<INetworkManager>::Set(net);
        ServiceSlot<IClientManager>::Set(client);
    }

    // A player of one second's length.
    engine::SequencePlayer* Sequence(GameObject& root, const char* name, double length) {
        auto* p = world.CreateGameObject(name)->AddComponent<engine::SequencePlayer>();
        // As a child of the hub's root, the sequence is destroyed together with the hub.
        p->gameObject().transform().SetParent(&root.transform());
        // Without tracks the sequence touches nothing; only its running time matters to the tests.
        EXPECT_TRUE(p->LoadFromText(R"({"duration": )" + std::to_string(length) + R"(, "tracks": []})", name));
        return p;
    }
    NPC* MakeNpc(Character c) {
        auto* n = world.CreateGameObject("NPC")->AddComponent<NPC>();
        n->character = c;
        return n;
    }
    // The hub as the scene builds it, opened with the flags given.
    BasementScene& Open(bool intro, bool restart) {
        // Both flags are static and are read as the hub opens, so they are set before it wakes.
        // Setting both each time also wipes what an earlier case left behind.
        BasementScene::SetWillShowIntro(intro);
        BasementScene::SetIsRestart(restart);
        GameObject* go = world.CreateGameObject("Basement");
        // Held inactive while the references are filled in, so the hub does not wake with half of
        // them empty.
        go->SetActive(false);
        hub = go->AddComponent<BasementScene>();
        hub->intro = engine::MakeRef(Sequence(*go, "intro", 3));
        hub->holding = engine::MakeRef(Sequence(*go, "holding", 2));
        hub->turnTo = engine::MakeRef(Sequence(*go, "turnTo", 1));
        hub->turnBack = engine::MakeRef(Sequence(*go, "turnBack", 1));
        hub->selection = engine::MakeRef(Sequence(*go, "selection", 2));
        hub->tent = engine::MakeRef(world.CreateGameObject("Tent"));
        hub->tent->transform().SetPosition({2, 3, 0});
        hub->bgm = engine::MakeRef(world.CreateGameObject("bgm"));
        // Starts hidden, so finding it active later means that the hub started the music.
        hub->bgm->SetActive(false);
        // The order matters to the tests: index 0 is alpha's NPC and index 1 is emy's.
        for (Character c : {Character::player_alpha, Character::player_emy}) hub->npcs.emplace_back(&MakeNpc(c)->gameObject());
        exit = world.CreateGameObject("GuideExit")->AddComponent<Exit>();
        hub->guideRoomExit = engine::MakeRef(&exit->gameObject());
        hub->hideInMultiPlayer.emplace_back(world.CreateGameObject("Sign"));
        hub->logoEN = engine::MakeRef(world.CreateGameObject("logoEN"));
        hub->logoCN = engine::MakeRef(world.CreateGameObject("logoCN"));
        go->SetActive(true);
        Frames(6);
        return *hub;
    }
    bool Shown(size_t npc) { return hub->npcs.at(npc)->activeSelf(); }
    // The slot is a place in the player list, not a player's number, and the two can part after a
    // character change. The cast holds because both player templates add a HubCreature.
    HubCreature* CreatureOf(size_t slot) {
        return static_cast<HubCreature*>(logic->GetPlayers().at(slot)->Creature());
    }

    // Member initialisers run before the constructor's body, so Windows stands in for UIManager
    // before the first manager is asked for.
    fakes::ScopedManagerClass<UIManager> ui{"UIManager", [] { return std::make_unique<Windows>(); }};
    LogicManager* logic = nullptr;
    HubNetwork* net = nullptr;
    MirrorClient* client = nullptr;
    BasementScene* hub = nullptr;
    Exit* exit = nullptr;
    TentLog tents;
};

TEST_F(HubTest, EachKindOfArrivalOpensTheHubItsOwnWay) {
    struct Case {
        const char* what;
        bool intro, restart;
        // The first flag means that a local host is started with a limit of 1. It follows the
        // intro flag and not the restart flag: it is true for the first and fourth cases, the same
        // two in which the music stays off.
        bool restarts, introPlays, music, prepared, introAfter;
    };
    const std::vector<Case> cases = {
        {"the intro", true, false, true, true, false, false, false},
        {"a restart", false, true, false, false, true, true, false},
        {"neither", false, false, false, false, true, false, false},
        {"both: the restart wins, the intro waits", true, true, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A restart walks the players out, so there must be one before the hub opens.
        if (c.restart) logic->CreatePlayer(0, Character::player_alpha);
        Open(c.intro, c.restart);
        EXPECT_EQ(net->hostsStarted, c.restarts ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(hub->intro->isPlaying(), c.introPlays);
        EXPECT_EQ(hub->bgm->activeSelf(), c.music);
        EXPECT_EQ(logic->IsGamePrepair(), c.prepared);
        EXPECT_EQ(BasementScene::WillShowIntro(), c.introAfter);
        // Opening on the host uses up the restart flag, so the next hub does not restart again.
        EXPECT_FALSE(BasementScene::IsRestart());
        Frames(60);
        EXPECT_EQ(tents.exits, c.restart ? 1 : 0);  // the restart walks straight out
        if (c.introPlays) {
            // With the 6 frames in Open and the 60 above this makes 216 frames, or 3.6 s, so the 3
            // s intro has ended and handed over to the idle hold.
            Frames(150);  // past the intro's 3 s
            EXPECT_TRUE(hub->holding->isPlaying());
        }
        // Clear the stage for the next case.
        world.Destroy(&hub->gameObject());
        // The prepared game and the players belong to the manager and not to the hub, so
        // destroying the hub alone would carry them into the next case.
        logic->GameEnd();
        logic->ClearPlayer();
        net->hostsStarted.clear();
        tents.exits = 0;
        Frames(1);
    }
}

TEST_F(HubTest, OnAGuestTheHubLeavesTheRunToTheHost) {
    net->server = false;
    Open(false, true);
    Frames(60);
    EXPECT_FALSE(hub->bgm->activeSelf());
    // Unlike on the host, the flag is still set: the guest's hub does not act on it and does not
    // use it up.
    EXPECT_TRUE(BasementScene::IsRestart());
    EXPECT_FALSE(logic->IsGamePrepair());
    EXPECT_EQ(client->Count("RpcSetActive"), 0);  // no NPC display either
}

TEST_F(HubTest, SelectionTurnsToTheViewAndCancelTurnsBackToTheHomeMenu) {
    Open(false, false);
    EventDispatcher::Instance().Raise(PlayerSelectionStartEvent{});
    EXPECT_TRUE(hub->turnTo->isPlaying());
    // The window waits for the turn to end; opening it with the event would show it before the
    // view is reached.
    EXPECT_EQ(Windows::Count("UIPlayerSelect"), 0);
    Frames(65);  // past turnTo's 1 s
    EXPECT_TRUE(hub->selection->isPlaying());
    EXPECT_EQ(Windows::Count("UIPlayerSelect"), 1);

    EventDispatcher::Instance().Raise(PlayerSelectionCancelEvent{});
    EXPECT_FALSE(hub->selection->isPlaying());
    EXPECT_TRUE(hub->turnBack->isPlaying());
    Frames(18);  // 0.3 s, then a second cancel stops the first wait
    EventDispatcher::Instance().Raise(PlayerSelectionCancelEvent{});
    Frames(18);  // 0.6 s after the first: its menu would have opened
    EXPECT_EQ(Windows::Count("UIHomeMenu"), 0);
    // That is 33 frames after the second cancel. The menu was still shut at 0.3 s and is open by
    // 0.55 s, so the wait starts over with each cancel.
    Frames(15);  // 0.55 s after the second
    EXPECT_EQ(Windows::Count("UIHomeMenu"), 1);
    // Now 73 frames, about 1.2 s, after the second cancel: turnBack's second is over and the hold
    // plays. The count of 1 shows that the first cancel's menu never came.
    Frames(40);
    EXPECT_TRUE(hub->holding->isPlaying());
    EXPECT_EQ(Windows::Count("UIHomeMenu"), 1);
}

TEST_F(HubTest, FinishingTheChoiceSendsANewcomerToTheTutorialAndEveryoneElseOutOfTheTent) {
    struct Case {
        const char* what;
        std::vector<Character> chosen;
        // Matters for a lone player only: the pair below has not passed the guide either and still
        // walks out.
        bool passedGuide;
        bool walksOut;
    };
    const std::vector<Case> cases = {
        {"one trained player", {Character::player_alpha}, true, true},
        {"two players", {Character::player_alpha, Character::player_emy}, false, true},
        // Last: the level flow then fades the hub out toward the tutorial's scene.
        {"one untrained player", {Character::player_alpha}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager::GetManager<DataManager>()->SetPassGuide(c.passedGuide);
        Open(false, false);
        EventDispatcher::Instance().Raise(PlayerSelectionFinishEvent(c.chosen));
        ASSERT_EQ(logic->GetPlayers().size(), c.chosen.size());
        EXPECT_TRUE(logic->IsGamePrepair());
        // The way to the tutorial raises a room exit, while the walk out raises a tent exit and
        // leaves this count at 0.
        EXPECT_EQ(tents.rooms, c.walksOut ? 0 : 1);
        if (!c.walksOut) {
            EXPECT_EQ(tents.location, RoomExitLocation::Left);
        }
        EXPECT_TRUE(CutsceneManager::Instance()->IsCutSceneRunning()) << (c.walksOut ? "the walk out" : "the fade out");
        const bool two = c.chosen.size() > 1;
        // Two players close the way to the guide room and hide the sign; a lone player keeps both,
        // trained or not.
        EXPECT_EQ(exit->locked, two);
        EXPECT_EQ(hub->hideInMultiPlayer[0]->activeSelf(), !two);
        if (c.walksOut) {
            // No frame has run since the event, so the player is put at the tent at once and walks
            // from there.
            EXPECT_EQ(CreatureOf(0)->gameObject().transform().position(), (engine::Vector3{2, 3, 0}));
            Frames(36);  // 0.6 s: still walking
            EXPECT_EQ(tents.exits, 0);
            EXPECT_EQ(CreatureOf(0)->played, std::vector<std::string>{"0 run"});
            // At 48 frames, 0.8 s, the walk is over, so it ends somewhere between 0.6 s and 0.8 s.
            Frames(12);
            EXPECT_EQ(tents.exits, 1);
            EXPECT_FALSE(CutsceneManager::Instance()->IsCutSceneRunning());
            const engine::Vector3 p = CreatureOf(0)->gameObject().transform().position();
            EXPECT_NEAR(p.y, 3 - 2, 0.31f);  // two below the tent, give or take the spread
            // One move is sent for each player; the list of sent calls is cleared after each case
            // to keep this count exact.
            EXPECT_EQ(client->Count("RpcDOMove"), static_cast<int>(c.chosen.size()));
            if (two) {
                // Side by side, each at its own point.
                const engine::Vector3 q = CreatureOf(1)->gameObject().transform().position();
                // Both ends of the gap can be off by the spread, so the tolerance is about twice
                // the one used for y.
                EXPECT_GT(q.x - p.x, BasementScene::kExitTentSpacing - 0.61f);
            }
        }
        if (!c.walksOut) break;  // the hub's scene is on its way out
        world.Destroy(&hub->gameObject());
        logic->GameEnd();
        logic->ClearPlayer();
        tents.exits = tents.rooms = 0;
        client->sent.clear();
        Frames(1);
    }
}

TEST_F(HubTest, NPCsHideWhileTheirCharacterIsPlayedAndFollowAChange) {
    // Two players share alpha, so one of them can change while alpha's NPC still has to stay
    // hidden.
    logic->CreatePlayer(0, Character::player_alpha);
    logic->CreatePlayer(1, Character::player_alpha);
    Open(false, false);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));

    // Player 0 takes emy's character where it stands, facing the same way.
    HubCreature* before = CreatureOf(0);
    before->gameObject().transform().SetPosition({4, -1, 0});
    before->face = {-1, 0};
    hub->npcs[1]->GetComponent<NPC>()->ChangeCharacterInvoke(before);
    Frames(1);
    ASSERT_EQ(logic->GetPlayers().size(), 2u);
    // The changed player now stands last in the list. From here CreatureOf(1) is player 0's new
    // creature and CreatureOf(0) belongs to player 1.
    EXPECT_EQ(logic->GetPlayers()[1]->GetCharacter(), Character::player_emy);
    HubCreature* after = CreatureOf(1);
    EXPECT_EQ(after->gameObject().transform().position(), (engine::Vector3{4, -1, 0}));
    EXPECT_EQ(after->face, (engine::Vector2{-1, 0}));
    EXPECT_FALSE(Shown(0));  // player 1 still plays alpha
    EXPECT_FALSE(Shown(1));

    // Player 1 turns to emy as well: alpha's NPC comes back.
    hub->npcs[1]->GetComponent<NPC>()->ChangeCharacterInvoke(CreatureOf(0));
    Frames(1);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

TEST_F(HubTest, AChangeThatCannotBeMadeIsLoggedAndChangesNothing) {
    logic->CreatePlayer(0, Character::player_alpha);
    Open(false, false);
    NPC* stray = MakeNpc(Character::player_emy);   // not one of the hub's NPCs
    NPC* nobody = MakeNpc(Character::unknown);  // no player template
    // Listed with the hub on purpose, so this change fails for its character and not for a missing
    // entry. The stray is the reverse: a playable character that the hub does not list.
    hub->npcs.emplace_back(&nobody->gameObject());
    auto* loner = world.CreateGameObject("loner")->AddComponent<HubCreature>();
    struct Case {
        const char* what;
        INPCCharacter* npc;
        IPlayerObject* target;
    };
    IPlayerObject* player = CreatureOf(0);
    const std::vector<Case> cases = {
        {"a creature in no slot", hub->npcs[1]->GetComponent<NPC>(), loner},
        {"an NPC the hub does not list", stray, player},
        {"a character without a player", nobody, player},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a warning from one case cannot satisfy the next.
        engine::LogCapture log;
        hub->ChangeCharacter(c.npc, c.target);
        Frames(1);
        EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);
        ASSERT_EQ(logic->GetPlayers().size(), 1u);
        // Compares the creature itself: a replacement of the same character would be a change too.
        EXPECT_EQ(logic->GetPlayers()[0]->Creature(), player);
        EXPECT_EQ(logic->GetPlayers()[0]->GetCharacter(), Character::player_alpha);
        EXPECT_FALSE(Shown(0));
        EXPECT_TRUE(Shown(1));
    }
}

// A key or a click during the intro's glide ends it at once: the logo drops
// and the title menu opens on that frame (each once, also when the intro's
// own time comes), and the idle hold starts. Keys after the intro do nothing
// to the hub.
TEST_F(HubTest, AKeyOrAClickDuringTheIntroEndsItAtOnce) {
    auto& input = world.Singleton<engine::InputManager>();
    struct Case {
        const char* what;
        engine::Controller* device;
        int element;
    };
    const Case cases[] = {
        {"a key", &input.keyboard(), SDL_SCANCODE_SPACE},
        {"a click", &input.mouse(), engine::MouseElement::LeftButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hub of the case before has left its menu in the static list, and the counts below
        // start from zero.
        Windows::opened.clear();
        Open(true, false);
        // Replaces the 3 s intro with a 5 s one whose messages come at 2.2 s and 4.2 s. The key
        // falls at about 0.5 s, so a menu on that frame can only come from ending the intro early.
        // The binding is the name that Open gives the hub's object.
        ASSERT_TRUE(hub->intro->LoadFromText(R"({"duration": 5, "wrap": "Hold", "tracks": [
            {"name": "Logo", "kind": "SendMessageTrack", "binding": "Basement", "clips": [
                {"start": 2.2, "duration": 0.1, "params": {"message": "LogoDrop"}},
                {"start": 4.2, "duration": 0.1, "params": {"message": "ShowHomeMenu"}}]}]})", "intro"));
        hub->intro->Play();
        Frames(30);  // half a second into the glide
        ASSERT_TRUE(hub->IsIntroPlaying());
        EXPECT_EQ(Windows::Count("UIHomeMenu"), 0);
        // Pressed before the frame and let go after it, so exactly one frame sees the button down.
        c.device->SetButton(c.element, true);
        Frames(1);
        c.device->SetButton(c.element, false);
        EXPECT_EQ(Windows::Count("UIHomeMenu"), 1);
        EXPECT_FALSE(hub->IsIntroPlaying());
        EXPECT_TRUE(hub->holding->isPlaying());
        // Ending the intro moves its time to the very end instead of stopping it midway.
        EXPECT_EQ(hub->intro->time(), 5);
        // About 6.7 s, well past the message at 4.2 s and the end at 5 s: neither may open the
        // menu a second time.
        Frames(400);
        EXPECT_EQ(Windows::Count("UIHomeMenu"), 1);
        world.Destroy(&hub->gameObject());
        Frames(1);
    }
}

TEST_F(HubTest, TheLogoOfTheLanguageIsShownAndTheSequencesReachTheHubByName) {
    EXPECT_TRUE(engine::Messages::IsRegistered("LogoHide"));
    EXPECT_TRUE(engine::Messages::IsRegistered("LogoDrop"));
    Open(false, false);
    EXPECT_TRUE(hub->logoEN->activeSelf());
    EXPECT_FALSE(hub->logoCN->activeSelf());
    // The return value counts the receivers, so 1 means that the hub alone answered to the name.
    EXPECT_EQ(engine::Messages::Send(hub->gameObject(), "ShowHomeMenu"), 1);
    EXPECT_EQ(Windows::Count("UIHomeMenu"), 1);
}

}  // namespace
}  // namespace game
