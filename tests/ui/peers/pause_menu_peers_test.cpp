// The pause menu in a two-player run, from the player's press through the
// host's answer to the window: it opens on the asking peer only, game time
// runs on both, only that peer is silenced, and the press that opened it
// (Escape is both "Menu" and "UICancel") does not close it again.

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Controller.h"
#include "engine/input/InputManager.h"
#include "frame/GlobalFunction.h"
#include "frame/services/SFXManager.h"
#include "net/ClientPeers.h"
#include "ui/UIManager.h"
#include "ui/UIPauseMenu.h"

namespace game::nettest {
namespace {

struct ShowNotes {
    std::vector<std::string> lines;
    void OnShow(const UIWindowShowEvent& e) { lines.push_back("show " + e.key); }
    void OnHide(const UIWindowHideEvent& e) { lines.push_back("hide " + e.key); }
};

struct PausePeers : ClientPeers {
    PausePeers() : ClientPeers(true) {}

    void SetUp() override {
        ASSERT_TRUE(Start());
        AddPlayer(0, 0);
        AddPlayer(1, 1, Character::player_emy);
        Host([] { GameManager::GetManager<LogicManager>()->PrepairGame(); });
        for (engine::World* w : {&peers.host, &peers.guest}) {
            engine::WorldScope scope(*w);
            SFXManager::SharedInstance();
            // Player 0 claims the keyboard, as the hub does.
            w->Singleton<engine::InputManager>().GetPlayer(0)->SetMapsEnabled(true, 0, engine::ControllerType::Keyboard);
            Notes(*w).show = EventDispatcher::Instance().AddListener(&Notes(*w).notes, &ShowNotes::OnShow);
            Notes(*w).hide = EventDispatcher::Instance().AddListener(&Notes(*w).notes, &ShowNotes::OnHide);
        }
        Step(3);
    }

    struct PeerNotes {
        ShowNotes notes;
        EventDispatcher::Subscription show, hide;
    };
    PeerNotes& Notes(engine::World& w) { return &w == &peers.host ? hostNotes : guestNotes; }
    std::vector<std::string>& Lines(engine::World& w) { return Notes(w).notes.lines; }

    // A press and release of one element of a controller of that world.
    void Tap(engine::World& w, engine::Controller& c, int element) {
        {
            engine::WorldScope scope(w);
            c.SetButton(element, true);
        }
        Step(1);
        {
            engine::WorldScope scope(w);
            c.SetButton(element, false);
        }
        Step(1);
    }
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }

    UIPauseMenu* Menu(engine::World& w) {
        engine::WorldScope scope(w);
        engine::GameObject* go = GameManager::GetManager<UIManager>()->FindWindow("UIPause");
        return go ? go->GetComponent<UIPauseMenu>() : nullptr;
    }
    bool Open(engine::World& w) { return Menu(w)->gameObject().activeSelf(); }
    bool Silenced(engine::World& w) {
        float db = 0;
        w.Singleton<engine::AudioSystem>().GetFloat("Effects", "VOLUME", db);
        return db == GlobalFunction::GetDbByRatio(0);
    }
    float TimeScale(engine::World& w) {
        engine::WorldScope scope(w);
        return engine::Time::timeScale();
    }
    static int Key(const char* name) { return SDL_GetScancodeFromName(name); }

    PeerNotes hostNotes, guestNotes;
};

TEST_F(PausePeers, EscapeOpensThePauseMenuOnTheAskingPeerOnlyAndOnce) {
    engine::World& host = peers.host;
    engine::World& guest = peers.guest;
    ASSERT_NE(Menu(host), nullptr);
    Tap(host, host.Singleton<engine::InputManager>().keyboard(), Key("Escape"));
    Seconds(0.8);  // longer than a slide-out
    EXPECT_TRUE(Open(host)) << "closed again by the press that opened it";
    EXPECT_TRUE(Menu(host)->Interactable());
    EXPECT_EQ(Lines(host), std::vector<std::string>{"show UIPause"});
    EXPECT_FALSE(Open(guest));
    // Two players: game time runs on both; only the asking peer is silent.
    EXPECT_EQ(TimeScale(host), 1);
    EXPECT_EQ(TimeScale(guest), 1);
    EXPECT_TRUE(Silenced(host));
    EXPECT_FALSE(Silenced(guest));

    // Escape again resumes; its "Menu" finds the menu still sliding out and asks nothing.
    Tap(host, host.Singleton<engine::InputManager>().keyboard(), Key("Escape"));
    Seconds(1);
    EXPECT_FALSE(Open(host));
    EXPECT_EQ(Lines(host), (std::vector<std::string>{"show UIPause", "hide UIPause"}));
    EXPECT_FALSE(Silenced(host));
}

TEST_F(PausePeers, StartOnTheGuestsPadOpensItThereAndBResumes) {
    engine::World& host = peers.host;
    engine::World& guest = peers.guest;
    engine::Controller* pad = nullptr;
    {
        engine::WorldScope scope(guest);
        pad = &guest.Singleton<engine::InputManager>().AddVirtualController(engine::ControllerType::Joystick, "Pad");
    }
    Tap(guest, *pad, engine::JoystickElement::Start);
    Seconds(0.5);
    EXPECT_TRUE(Open(guest));
    EXPECT_FALSE(Open(host));
    EXPECT_TRUE(Lines(host).empty());
    EXPECT_TRUE(Silenced(guest));
    EXPECT_FALSE(Silenced(host));
    EXPECT_EQ(TimeScale(guest), 1);

    Tap(guest, *pad, engine::JoystickElement::B);
    Seconds(1);
    EXPECT_FALSE(Open(guest));
    EXPECT_EQ(Lines(guest), (std::vector<std::string>{"show UIPause", "hide UIPause"}));
}

}  // namespace
}  // namespace game::nettest
