#pragma once
// A newcomer's first launch as a test world: the hub opens on its own local
// host, one player chooses a character without having passed the tutorial,
// and the level flow takes them left into the tutorial scene "Guide". A
// virtual controller drives the player; helpers stand the player in the
// tutorial's areas, press its actions and read the guide's bubble.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "creatures/CreatureObject.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputManager.h"
#include "engine/input/InputPlayer.h"
#include "engine/l10n/Localization.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/UIText.h"
#include "frame/DataManager.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/events/EventDispatcher.h"
#include "frame/events/GameEvents.h"
#include "frame/ports/IClientManager.h"
#include "frame/ports/INetworkManager.h"
#include "frame/ports/ISceneStorageManager.h"
#include "frame/services/BasementScene.h"
#include "frame/services/BeginnersGuideRoomTrigger.h"
#include "frame/services/CutsceneManager.h"
#include "hud/BeginnersGuide.h"
#include "hud/SpeechPanels.h"
#include "level/LevelManager.h"
#include "level/RoomExit.h"
#include "player/PlayerObject.h"
#include "support/TestSupport.h"

namespace guide_run {

namespace Pad = engine::JoystickElement;

class GuideRun : public testing_support::WorldTest {
protected:
    // The hub opens after launch; the newcomer chooses; the tutorial is in.
    void EnterTheTutorial() {
        engine::BuildPaths::UseDefaultResourcePaths();
        pad = &world.Singleton<engine::InputManager>().AddVirtualController();
        game::BasementScene::SetWillShowIntro(true);
        world.scenes().LoadScene("Basement");
        game::GameManager::Managers();
        level = game::LevelManager::Get();
        ASSERT_TRUE(level);
        game::GameManager::GetManager<game::DataManager>()->SetPassGuide(false);
        ASSERT_TRUE(RunUntil([] { return game::IClientManager::Instance() && game::IsClientsReady(); }))
            << "the hub's host never came up";
        Frames(10);
        game::EventDispatcher::Instance().Raise(game::PlayerSelectionFinishEvent({game::Character::player_alpha}));
        world.Singleton<engine::InputManager>().GetPlayer(0)->AddController(*pad, true);
        ASSERT_TRUE(RunUntil([&] { return Guide() && SceneIn("Guide"); })) << "the tutorial never loaded";
    }

    game::BeginnersGuide* Guide() const { return world.FindObjectOfType<game::BeginnersGuide>(); }
    game::PlayerObject* Player() const {
        auto* logic = game::GameManager::GetManager<game::LogicManager>();
        if (!logic || logic->GetPlayers().empty()) return nullptr;
        return dynamic_cast<game::PlayerObject*>(logic->GetPlayers().front()->Creature());
    }
    // The scene is the active one, loaded, with no entry walk running and a player.
    bool SceneIn(const std::string& name) {
        auto* store = game::ISceneStorageManager::SharedInstance();
        if (store && store->IsLoading()) return false;
        if (world.scenes().GetActiveScene().name != name) return false;
        if (auto* cut = game::CutsceneManager::Instance(); cut && cut->IsCutSceneRunning()) return false;
        return Player() != nullptr;
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 3600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Puts the player in the middle of an area of the scene.
    void StandIn(const engine::Ref<game::BeginnersGuideRoomTrigger>& area) {
        ASSERT_TRUE(area);
        PutAt(area->transform().position());
    }
    void PutAt(engine::Vector3 at) {
        Player()->transform().SetPosition(at);
        Frames(3);
    }
    // Walks the player left along the row of doorways with the stick until
    // `arrived` holds; false if it has not after `frames`.
    bool WalkLeftUntil(const std::function<bool()>& arrived, int frames = 900) {
        const bool ok = RunUntil(
            [&] {
                if (arrived()) return true;
                if (!Player()) return false;
                const float y = Player()->transform().position().y;
                pad->SetAxis(Pad::LeftStickX, -1);
                pad->SetAxis(Pad::LeftStickY, std::clamp((kLaneY - y) * 2, -1.0f, 1.0f));
                return false;
            },
            frames);
        pad->SetAxis(Pad::LeftStickX, 0);
        pad->SetAxis(Pad::LeftStickY, 0);
        Frames(2);
        return ok;
    }
    // A press of two frames, let go: the action's release comes in the next frame.
    void Tap(int button) {
        pad->SetButton(button, true);
        Frames(2);
        pad->SetButton(button, false);
        Frames(2);
    }
    void TapMainSkill() {
        pad->SetAxis(Pad::LeftTrigger, 1);
        Frames(2);
        pad->SetAxis(Pad::LeftTrigger, 0);
        Frames(2);
    }
    // What the guide's bubble says once its typing is done.
    std::string Said() {
        Frames(70);
        game::PanelChatByBeginnersGuide* bubble = Guide()->panelGuideBubble.get();
        if (!bubble || !bubble->gameObject().activeSelf()) return "";
        const bool glyphs = bubble->chats[0] && bubble->chats[0]->activeSelf();
        engine::UIText* text = glyphs ? bubble->msg.get() : bubble->msg2.get();
        return text ? text->text() : "";
    }
    std::string Line(int n) {
        return world.Singleton<engine::Localization>().GetTranslation("guide_dialogue_" + std::to_string(n));
    }
    void KillMonsters() {
        if (auto* logic = game::GameManager::GetManager<game::LogicManager>()) logic->KillAllMonsters();
    }
    // The player is struck down where it stands.
    void StrikeDown() {
        game::PlayerObject* p = Player();
        p->SetCurrentHp(0.5f);
        p->TryDead(true);
        Frames(3);
    }

    // The height the player walks at to pass through the doorways between rooms.
    static constexpr float kLaneY = -1.0f;

    game::LevelManager* level = nullptr;
    engine::Controller* pad = nullptr;
};

}  // namespace guide_run
