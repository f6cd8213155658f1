// The hub opened headless on a local host, with one player made as the
// character choice makes it and walked out of the tent, driven by a virtual
// controller: it walks to a character station and presses the use button,
// and the pictures show the station's bubble, its tips and, for a character
// for sale, the core counter; the second press (or the purchase) puts the new
// character's creature where the old one stood.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Look.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/INetworkManager.h"
#include "frame/services/BasementScene.h"
#include "frame/services/CutsceneManager.h"
#include "hud/UIPlayerHUD.h"
#include "net/KTNetworkManager.h"
#include "player/PlayerObject.h"
#include "props/NPCCharacter.h"
#include "support/TestSupport.h"
#include "ui/UIPopupWindow.h"
#include "WorldShot.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::Character;
using game::NPCCharacter;
using game::PlayerObject;

constexpr engine::Vector2Int kShot{1280, 720};
namespace Pad = engine::JoystickElement;

class HubStationTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::BuildPaths::UseDefaultResourcePaths();
        pad = &world.Singleton<engine::InputManager>().AddVirtualController();
        // As after the splash: the hub starts its own local host and plays its intro.
        game::BasementScene::SetWillShowIntro(true);
        world.scenes().LoadScene("Basement");
        game::GameManager::Managers();
        logic = game::GameManager::GetManager<game::LogicManager>();
        data = game::GameManager::GetManager<game::DataManager>();
        ASSERT_TRUE(logic && data);
        // The stations are listed by the hub once its session is ready.
        ASSERT_TRUE(RunUntil([&] { return game::IsNetworkServer() && !game::BasementScene::WillShowIntro(); }, 300));
        Frames(5);
        data->SetPassGuide(true);
        game::PlayerSelectionFinishEvent chosen({Character::player_alpha});
        game::EventDispatcher::Instance().Raise(chosen);
        ASSERT_TRUE(RunUntil([&] {
            auto* cut = game::CutsceneManager::Instance();
            return Player() && !(cut && cut->IsCutSceneRunning());
        }, 300)) << "the player walks out of the tent";
        world.Singleton<engine::InputManager>().GetPlayer(0)->AddController(*pad, true);
        Frames(10);
    }

    PlayerObject* Player() const {
        if (logic->GetPlayers().empty()) return nullptr;
        return dynamic_cast<PlayerObject*>(logic->GetPlayers().front()->Creature());
    }
    NPCCharacter* Station(Character c) const {
        for (NPCCharacter* s : world.FindObjectsOfType<NPCCharacter>(true))
            if (s->character == c) return s;
        return nullptr;
    }
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Walks the player up to the station from below with the stick until the
    // station is its target.
    bool WalkTo(NPCCharacter& station) {
        Player()->transform().SetPosition(station.transform().position() + Vector3{0, -2.2f, 0});
        pad->SetAxis(Pad::LeftStickY, 1);
        const bool reached = RunUntil([&] { return Player()->CurrentInteraction() == &station; }, 120);
        pad->SetAxis(Pad::LeftStickY, 0);
        Frames(5);
        // The camera follows the player with a lag: pictures compare once it is still.
        engine::Camera* cam = engine::Camera::main();
        Vector3 last = cam->transform().position();
        RunUntil([&] {
            const Vector3 now = cam->transform().position();
            const bool still = (now - last).magnitude() < 1e-4f;
            last = now;
            return still;
        }, 600);
        return reached && Player()->CurrentInteraction() == &station;
    }
    void Tap(int button) {
        pad->SetButton(button, true);
        Frames(2);
        pad->SetButton(button, false);
        Frames(1);
    }

    std::unique_ptr<engine::RenderTarget> Shoot(const std::string& name) {
        return world_shot::Shoot(world, kShot, BINARY_DIR, name);
    }
    static Vector2 Screen(Vector3 at) { return engine::Camera::main()->WorldToScreenPoint(at); }
    // Pixels that differ between two pictures within a screen rectangle.
    static int Changed(engine::RenderTarget& a, engine::RenderTarget& b, Vector2 from, Vector2 to) {
        int n = 0;
        for (int y = std::max(0, int(std::min(from.y, to.y))); y < std::min(kShot.y, int(std::max(from.y, to.y))); ++y)
            for (int x = std::max(0, int(std::min(from.x, to.x))); x < std::min(kShot.x, int(std::max(from.x, to.x))); ++x) {
                const engine::Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f;
            }
        return n;
    }
    // Near-white pixels within a screen rectangle (the speech bubble's paper).
    static int White(engine::RenderTarget& shot, Vector2 from, Vector2 to) {
        int n = 0;
        for (int y = std::max(0, int(std::min(from.y, to.y))); y < std::min(kShot.y, int(std::max(from.y, to.y))); ++y)
            for (int x = std::max(0, int(std::min(from.x, to.x))); x < std::min(kShot.x, int(std::max(from.x, to.x))); ++x) {
                const engine::Color p = shot.PixelAt(x, y);
                n += p.r > 0.93f && p.g > 0.93f && p.b > 0.9f;
            }
        return n;
    }
    // The pictures before and after a first press: the bubble's paper above
    // the station, and the unlock tip beside it, below to the left.
    static void ExpectBubbleAndTip(engine::RenderTarget& before, engine::RenderTarget& after, NPCCharacter& station) {
        const Vector3 info = station.InfoPosition();
        const Vector2 from = Screen(info + Vector3{-1.2f, 1.6f, 0}), to = Screen(info + Vector3{1.2f, 0.1f, 0});
        EXPECT_GT(White(after, from, to) - White(before, from, to), 1500) << "the bubble over the station";
        EXPECT_GT(Changed(before, after, Screen(info + Vector3{-2.6f, -0.4f, 0}), Screen(info + Vector3{-0.2f, -2.2f, 0})),
                  800)
            << "the unlock tip beside it";
    }
    // Pixels within 0.8 units of `at` drawn in the body colour of a look.
    int BodyPixels(engine::RenderTarget& shot, const std::string& look, Vector3 at) {
        std::shared_ptr<const engine::Look> l = world.Singleton<engine::LookLibrary>().Find(look);
        engine::Color body{};
        for (const engine::Shape& s : l ? l->shapes : std::vector<engine::Shape>{})
            if (s.name == "body") body = s.outline;
        const Vector2 c = Screen(at);
        const float reach = std::abs(Screen(at + Vector3{0.8f, 0, 0}).x - c.x);
        int n = 0;
        for (int y = std::max(0, int(c.y - reach)); y < std::min(kShot.y, int(c.y + reach)); ++y)
            for (int x = std::max(0, int(c.x - reach)); x < std::min(kShot.x, int(c.x + reach)); ++x) {
                const engine::Color p = shot.PixelAt(x, y);
                n += std::abs(p.r - body.r) <= 0.03f && std::abs(p.g - body.g) <= 0.03f && std::abs(p.b - body.b) <= 0.03f;
            }
        return n;
    }

    engine::Controller* pad = nullptr;
    game::LogicManager* logic = nullptr;
    game::DataManager* data = nullptr;
};

TEST_F(HubStationTest, AFreeStationSpeaksAtTheFirstPressAndTheSecondSwitchesWhereThePlayerStands) {
    NPCCharacter* ponpon = Station(Character::player_ponpon);
    ASSERT_TRUE(ponpon);
    EXPECT_FALSE(Station(Character::player_alpha)->gameObject().activeSelf()) << "alpha is played";
    ASSERT_TRUE(WalkTo(*ponpon));
    auto before = Shoot("hub_station_free_before");
    Tap(Pad::X);
    Frames(80);  // the line is typed
    EXPECT_TRUE(ponpon->isSaying);
    auto after = Shoot("hub_station_free_first_press");
    if (before && after) ExpectBubbleAndTip(*before, *after, *ponpon);

    const Vector3 stood = Player()->transform().position();
    Tap(Pad::X);
    ASSERT_TRUE(RunUntil([&] { return logic->GetPlayers().front()->GetCharacter() == Character::player_ponpon; }, 30));
    Frames(30);
    PlayerObject* fresh = Player();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Key(), "player_ponpon");
    EXPECT_LT((fresh->transform().position() - stood).magnitude(), 0.05f);
    EXPECT_FALSE(ponpon->gameObject().activeSelf()) << "ponpon's station goes";
    EXPECT_TRUE(Station(Character::player_alpha)->gameObject().activeSelf()) << "alpha's comes back";
    for (game::UIPlayerHUD* hud : world.FindObjectsOfType<game::UIPlayerHUD>())
        EXPECT_EQ(hud->screenSlot, 0) << "the one player's HUD stays on the left";
    if (auto shot = Shoot("hub_station_free_switched")) {
        EXPECT_GT(BodyPixels(*shot, "Textures/PlayerAvatar/player_ponpon", stood + Vector3{0, 0.5f, 0}), 60)
            << "ponpon stands where alpha stood";
        EXPECT_LT(BodyPixels(*shot, "Textures/PlayerAvatar/player_alpha", stood), 10) << "alpha is gone";
    }
}

TEST_F(HubStationTest, AStationForSaleShowsTheCoreCounterAndTheConfirmedPurchaseSwitches) {
    NPCCharacter* emy = Station(Character::player_emy);
    ASSERT_TRUE(emy);
    const int price = data->GetPlayerDefineByCharacter(Character::player_emy)->UnlockPrice;
    data->SetCore(price + 12);
    ASSERT_TRUE(WalkTo(*emy));
    auto before = Shoot("hub_station_sale_before");
    Tap(Pad::X);
    Frames(80);
    auto after = Shoot("hub_station_sale_first_press");
    if (before && after) {
        ExpectBubbleAndTip(*before, *after, *emy);
        EXPECT_GT(Changed(*before, *after, {0, 0}, {float(kShot.x), 110}) +
                      Changed(*before, *after, {0, float(kShot.y) - 110}, {float(kShot.x), float(kShot.y)}),
                  400)
            << "the core counter at an edge of the screen";
    }

    const Vector3 stood = Player()->transform().position();
    Tap(Pad::X);
    Frames(20);
    auto* popup = world.FindObjectOfType<game::UIPopupWindow>();
    ASSERT_TRUE(popup && popup->gameObject().activeInHierarchy()) << "the purchase is asked first";
    EXPECT_FALSE(emy->isSaying);
    // Yes is to the right of no, which is highlighted first.
    for (int button : {Pad::DPadRight, Pad::A}) {
        Tap(button);
        Frames(20);
    }
    ASSERT_TRUE(RunUntil([&] { return logic->GetPlayers().front()->GetCharacter() == Character::player_emy; }, 60))
        << "the popup was answered yes";
    EXPECT_EQ(data->Core(), 12);
    EXPECT_TRUE(data->IsCharacterUnlock(Character::player_emy));
    Frames(40);
    EXPECT_LT((Player()->transform().position() - stood).magnitude(), 0.05f);
    if (auto shot = Shoot("hub_station_sale_bought")) {
        EXPECT_GT(BodyPixels(*shot, "Textures/PlayerAvatar/player_emy", stood), 60) << "emy stands where alpha stood";
        EXPECT_LT(BodyPixels(*shot, "Textures/PlayerAvatar/player_alpha", stood), 10);
    }
}

}  // namespace
