// The scene fade: ten frames a ramp whatever the time scale, the pause key
// around the fade-out, the order of the covered-screen steps, the fade-in
// waiting for the peers while the players cannot be hurt, and a peer
// without a session lifting its own cover.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "frame/FrameFakes.h"
#include "frame/GameManager.h"
#include "frame/LogicManager.h"
#include "frame/services/EmptyBehaviour.h"
#include "frame/ports/ServiceSlot.h"
#include "frame/services/SceneTransition.h"
#include "support/DrawSupport.h"
#include "support/TestSupport.h"

namespace game {
namespace {

using Calls = std::vector<std::string>;

struct FadeTest : testing_support::WorldTest {
    FadeTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        fakes::RegisterClasses();
        world.scenes().Register("Next", [](engine::World&, const engine::Scene&) {});
        logic = GameManager::GetManager<LogicManager>();
        fade = SceneTransition::Instance();
    }
    // A player slot whose creature is kept across loads, as players are.
    fakes::Creature* AddPlayer() {
        fakes::Creature* c = fakes::MakeCreature(Faction::Player);
        world.DontDestroyOnLoad(&c->gameObject());
        logic->GetPlayers().push_back(std::make_shared<fakes::Slot>(0, Character::player_alpha, c, 0));
        return c;
    }
    // The cover's opacity after each of `n` frames.
    std::vector<float> Alphas(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            out.push_back(fade->Alpha());
        }
        return out;
    }
    // The ramp out, the covered frame, the frame of the load, and the ramp in.
    static std::vector<float> FullFade() {
        return {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1,
                1,    0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0};
    }

    LogicManager* logic = nullptr;
    SceneTransition* fade = nullptr;
};

struct SessionFadeTest : FadeTest {
    fakes::Session session;
};

void ExpectAlphas(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << "frame " << i + 1;
}

TEST_F(SessionFadeTest, TenFramesARampWhileTheFadeOutHoldsThePause) {
    for (bool otherPause : {false, true}) {
        SCOPED_TRACE(otherPause ? "time already stopped" : "time running");
        if (otherPause) logic->PauseGame("UIPause");
        fade->LoadScene("Next");
        EXPECT_TRUE(fade->IsFading());
        EXPECT_EQ(engine::Time::timeScale(), 0);
        std::vector<float> out = Alphas(10);
        EXPECT_TRUE(logic->IsPausing());
        // Covered: the scene change is asked for and the key released, so
        // only the other keys decide whether time runs.
        Frames(1);
        EXPECT_EQ(logic->IsPausing(), otherPause);
        EXPECT_EQ(engine::Time::timeScale(), otherPause ? 0 : 1);
        out.push_back(fade->Alpha());
        std::vector<float> in = Alphas(11);
        out.insert(out.end(), in.begin(), in.end());
        ExpectAlphas(out, FullFade());
        EXPECT_FALSE(fade->IsFading());
        EXPECT_EQ(world.scenes().GetActiveScene().name, "Next");
    }
}

TEST_F(SessionFadeTest, TheCallbackRunsOnTheCoveredScreenBeforeTheSceneChange) {
    Calls atCallback;
    size_t changesAtCallback = 1;
    fade->LoadScene("Next", [&] {
        atCallback = session.client->sent;
        changesAtCallback = session.network->sceneChanges.size();
        EXPECT_EQ(fade->Alpha(), 1);
    });
    Frames(11);
    EXPECT_EQ(atCallback, (Calls{"RpcFadeOut", "RpcCloseAllLootObject"}));
    EXPECT_EQ(changesAtCallback, 0u);
    EXPECT_EQ(session.network->sceneChanges, (Calls{"Next"}));
    Frames(1);
    EXPECT_EQ(session.client->sent, (Calls{"RpcFadeOut", "RpcCloseAllLootObject", "RpcFadeOutEnd", "RpcFadeIn"}));
}

TEST_F(SessionFadeTest, TheFadeInWaitsForThePeersWhileThePlayersCannotBeHurt) {
    fakes::Creature* player = AddPlayer();
    session.network->ready = false;
    fade->LoadScene("Next");
    Frames(11 + 30);  // covered, loaded, and the guest is still loading
    EXPECT_EQ(fade->Alpha(), 1);
    EXPECT_EQ(player->canNotHurt.list, (Calls{"FadeIn"}));
    EXPECT_EQ(session.client->Count("RpcFadeIn"), 0);

    session.network->ready = true;
    ExpectAlphas(Alphas(11), {1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0});
    EXPECT_EQ(session.client->Count("RpcFadeIn"), 1);
    EXPECT_TRUE(player->canNotHurt.list.empty());
}

TEST_F(SessionFadeTest, ALoadWithoutAFadeOutStartsNoFadeIn) {
    world.scenes().LoadScene("Next");
    Frames(3);
    EXPECT_EQ(fade->Alpha(), 0);
    EXPECT_FALSE(fade->IsFading());
    // (The room set-up after the load sends its own calls.)
    EXPECT_EQ(session.client->Count("RpcFadeOut") + session.client->Count("RpcFadeIn") +
                  session.client->Count("RpcFadeOutEnd"),
              0);
}

TEST_F(SessionFadeTest, ALoadDuringTheFadeInStopsItAndIsLogged) {
    fakes::Creature* player = AddPlayer();
    fade->LoadScene("Next");
    Frames(14);  // three frames into the fade-in
    engine::LogCapture logs;
    fade->LoadScene("Next");
    EXPECT_EQ(logs.Count(engine::LogLevel::Info, "多次加载场景"), 1);
    // The stopped fade-in leaves its key held; the next fade-in releases it.
    EXPECT_EQ(player->canNotHurt.list, (Calls{"FadeIn"}));
    ExpectAlphas(Alphas(22), FullFade());
    EXPECT_TRUE(player->canNotHurt.list.empty());
}

// A scene that does not exist: the cover comes back in the usual ten steps,
// both keys of the fade are released, the refusal is one logged line, and
// the scene that was there stays.
TEST_F(SessionFadeTest, AChangeToAMissingSceneFadesBackInAndReleasesItsKeys) {
    fakes::Creature* player = AddPlayer();
    const std::string before = world.scenes().GetActiveScene().name;
    engine::LogCapture logs;
    fade->LoadScene("NoSuchScene");
    std::vector<float> out = Alphas(11);
    ExpectAlphas(out, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1});
    EXPECT_FALSE(logic->IsPausing());
    // Back in ten steps of a tenth, at once: there is no load to wait for.
    ExpectAlphas(Alphas(10), {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0});
    EXPECT_FALSE(fade->IsFading());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(player->canNotHurt.list.empty());
    EXPECT_TRUE(session.network->sceneChanges.empty());
    EXPECT_EQ(session.client->Count("RpcFadeIn"), 1);  // the guest lifts its cover too
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "NoSuchScene"), 1);
    Frames(30);
    EXPECT_EQ(logs.Count("NoSuchScene"), 1);
    EXPECT_EQ(world.scenes().GetActiveScene().name, before);
}

// Without a session there is nobody to wait for and nobody to follow: the
// peer loads the scene itself and lifts its cover as a host does.
TEST_F(FadeTest, WithoutASessionThePeerLoadsTheSceneAndFadesIn) {
    // The game's session object, when its library is loaded, stands aside.
    if (INetworkManager* n = INetworkManager::Instance()) ServiceSlot<INetworkManager>::Reset(n);
    ASSERT_EQ(INetworkManager::Instance(), nullptr);
    fade->LoadScene("Next");
    ExpectAlphas(Alphas(22), FullFade());
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Next");
    EXPECT_FALSE(fade->IsFading());
}

// The guest's ramps, which its connection object runs on the host's word:
// out from where the cover stands (at once when already black), in from black.
TEST_F(FadeTest, TheGuestRampsStepATenthAFrame) {
    engine::GameObject* carrier = world.CreateGameObject("connection");
    auto* c = carrier->AddComponent<EmptyBehaviour>();
    fade->SetAlpha(0.5f);
    c->StartRoutine(fade->GuestFadeOut());
    EXPECT_TRUE(fade->IsFading());
    ExpectAlphas(Alphas(6), {0.6f, 0.7f, 0.8f, 0.9f, 1, 1});
    EXPECT_TRUE(fade->IsFading());
    EXPECT_FALSE(c->StartRoutine(fade->GuestFadeOut()).IsRunning());  // already black: ends at once

    c->StartRoutine(fade->GuestFadeIn());
    ExpectAlphas(Alphas(10), {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0});
    EXPECT_FALSE(fade->IsFading());
}

TEST_F(FadeTest, TheCoverDarkensTheFrameByHalfAtItsFifthFrameAndFullyAtItsTenth) {
    auto target = engine::RenderTarget::OpenOffscreen({64, 36});
    ASSERT_TRUE(target);
    engine::GameObject* cam = world.CreateGameObject("Main Camera");
    cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color::white();
    auto pixel = [&] {
        target->Draw(world);
        return target->PixelAt(32, 18);
    };
    EXPECT_TRUE(testing_support::Near(pixel(), engine::Color::white()));
    fade->LoadScene("Next");
    Frames(5);
    EXPECT_TRUE(testing_support::Near(pixel(), {0.5f, 0.5f, 0.5f, 1}));
    Frames(5);
    EXPECT_TRUE(testing_support::Near(pixel(), engine::Color::black()));
    EXPECT_TRUE(testing_support::Near(target->PixelAt(0, 0), engine::Color::black()));
    EXPECT_TRUE(testing_support::Near(target->PixelAt(63, 35), engine::Color::black()));
}

}  // namespace
}  // namespace game
